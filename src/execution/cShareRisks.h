#pragma once

#include <QFlags>
#include <QList>
#include <QString>

// What a shortcut record from elsewhere would do when it runs, step by step in the engine's
// order, and what in each step can do harm. Placeholders take the values they would have
// when it runs, those of App::CurrentMap(). A text that is no record does nothing.
class TShareRisks
{
public:
    enum Risk {
        // A script, a program of the record's choosing, or a target that is a program.
        RunsCode = 0x1,
        OutsideHome = 0x2,
        // An address other than a web page (http, https) or an e-mail address (mailto).
        UnusualScheme = 0x4,
        // Control characters other than tab and line breaks, direction overrides and
        // isolates, zero-width characters.
        HiddenCharacters = 0x8,
    };
    Q_DECLARE_FLAGS(Risks, Risk)

    enum class Kind {
        Title,
        Details,
        Info,
        Clipboard,
        Open,
        OpenWith,
        LocalFile,
        LocalFileContent,
        LocalFileWith,
        Minimise,
        Quit
    };

    struct Action
    {
        Kind kind;
        // As the preview shows it: hidden characters made visible.
        QString value;
        Risks risks;
    };

    // The local file's content is shown by its first lines; hidden characters count in all.
    static constexpr int ContentLines = 5;

    explicit TShareRisks(const QString &aRecord);

    const QList<Action> &Actions() const { return FActions; }
    Risks AllRisks() const;
    QString Title() const { return FTitle; }

    // Each hidden character as <U+XXXX>.
    static QString Visible(const QString &aText);
    static bool HasHiddenCharacters(const QString &aText);

private:
    // aChecked is what is searched for hidden characters: the whole of a value shown in part.
    void add(Kind aKind, const QString &aValue, Risks aRisks, const QString &aChecked);
    void add(Kind aKind, const QString &aValue, Risks aRisks = {});

    QList<Action> FActions;
    QString FTitle;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(TShareRisks::Risks)
