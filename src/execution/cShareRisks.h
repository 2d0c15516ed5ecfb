// SPDX-License-Identifier: GPL-3.0-or-later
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
        // As the preview shows it: cut for display, hidden characters made visible.
        QString value;
        Risks risks;
    };

    explicit TShareRisks(const QString &aRecord);

    const QList<Action> &Actions() const { return FActions; }
    Risks AllRisks() const;
    QString Title() const { return FTitle; }

    // Each hidden character as <U+XXXX>.
    static QString Visible(QStringView aText);
    // Cut for display (DisplayText), then made visible: a hidden character past the cut is
    // counted among those left out, never spelled out.
    static QString Shown(QStringView aText, int aChars, int aLines);
    static QString Shown(QStringView aText);
    // Looks at the whole text, shown or not.
    static bool HasHiddenCharacters(QStringView aText);

private:
    // A value shown in part: the local file's content.
    void add(Kind aKind, const QString &aShown, Risks aRisks, const QString &aWhole);
    void add(Kind aKind, const QString &aValue, Risks aRisks = {});

    QList<Action> FActions;
    QString FTitle;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(TShareRisks::Risks)
