// SPDX-License-Identifier: GPL-3.0-or-later
#include "execution/cShareRisks.h"

#include "core/cApp.h"
#include "documents/cJson.h"
#include "documents/cRecordKeys.h"
#include "execution/cParameters.h"
#include "execution/u_displayText.h"
#include "execution/u_shortcutRecord.h"

#include <QDir>
#include <QFileInfo>

namespace {

using ShortcutRecord::flag;
using ShortcutRecord::text;

// Stands in the shown path for the part of the local file's name that is only known once the
// effects write it.
const QChar ellipsis(0x2026);

// Tab and line feed are never hidden. A carriage return is, and hiddenAt excuses it only when a
// line feed follows.
bool hidden(char16_t c)
{
    if (c == u'\t' || c == u'\n')
        return false;
    if (c < 0x20 || (c >= 0x7F && c <= 0x9F))
        return true;
    return (c >= 0x200B && c <= 0x200F) || (c >= 0x202A && c <= 0x202E)
        || (c >= 0x2060 && c <= 0x2064) || (c >= 0x2066 && c <= 0x2069) || c == 0xFEFF;
}

// Whether the character at i is hidden; a carriage return that ends a line is not. Every
// hidden character is in the first plane, so the text is looked at unit by unit.
bool hiddenAt(QStringView text, qsizetype i)
{
    const char16_t c = text.at(i).unicode();
    // In "a\r\nb" the \r at index 1 is not hidden, while in "a\rb" it is, and so is a \r at the
    // very end.
    return hidden(c) && !(c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n');
}

// Where a path leads once the links and ".." of the part that exists are followed.
QString resolved(const QString &path)
{
    // The path is made absolute and stripped of "." and ".." as text. It is then walked up until a
    // name that exists is found, and the missing names gather in rest.
    QString existing = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    QString rest;
    while (!QFileInfo::exists(existing) && existing != QStringLiteral("/")) {
        rest.prepend(QLatin1Char('/') + QFileInfo(existing).fileName());
        existing = QFileInfo(existing).path();
    }
    const QString canonical = QFileInfo(existing).canonicalFilePath();
    // For "/home/u/new/a.txt" where only "/home/u" exists, this gives the canonical "/home/u"
    // followed by "/new/a.txt". When only the root exists, rest alone is returned so the result
    // does not start with "//".
    return canonical == QStringLiteral("/") && !rest.isEmpty() ? rest : canonical + rest;
}

bool insideHome(const QString &path)
{
    const QString home = resolved(QDir::homePath());
    const QString target = resolved(path);
    // The added slash keeps "/home/user2" from passing as inside "/home/user". The home folder
    // itself counts as inside.
    return target == home || target.startsWith(home + QLatin1Char('/'));
}

// A target is opened as a file or folder unless it has a scheme: by its path as written, or
// relative to the working folder, as the opener takes it.
TShareRisks::Risks targetRisks(const QString &target)
{
    TShareRisks::Risks risks;
    const QString scheme = ShortcutRecord::targetScheme(target);
    if (!scheme.isEmpty() && scheme != QStringLiteral("http") && scheme != QStringLiteral("https")
        && scheme != QStringLiteral("mailto"))
        risks |= TShareRisks::UnusualScheme;
    // Schemes other than file name nothing on disk, so only schemeless and file targets get the
    // path checks.
    if (!scheme.isEmpty() && scheme != QStringLiteral("file"))
        return risks;
    const QString path = ShortcutRecord::targetPath(target);
    // A target whose path comes out empty counts as outside the home folder.
    if (path.isEmpty() || !insideHome(path))
        risks |= TShareRisks::OutsideHome;
    if (ShortcutRecord::targetIsProgram(target))
        risks |= TShareRisks::RunsCode;
    return risks;
}

} // namespace

TShareRisks::TShareRisks(const QString &aRecord)
{
    TJson record;
    // A text that does not parse leaves no actions and an empty title, so AllRisks is empty.
    if (!record.LoadFromStringChecked(aRecord))
        return;
    const auto applied = [&record](const QString &key) {
        return App::ParametersApply(text(record, key));
    };
    FTitle = applied(ShortcutKey::Title);
    // The title is always the first action, even when empty; details are added only when not
    // empty.
    add(Kind::Title, FTitle);
    const QString details = applied(ShortcutKey::Details);
    if (!details.isEmpty())
        add(Kind::Details, details);
    if (flag(record, ShortcutKey::ShowInfo))
        add(Kind::Info, applied(ShortcutKey::ShowInfoContent));
    if (flag(record, ShortcutKey::ClipboardPasteDo))
        add(Kind::Clipboard, applied(ShortcutKey::ClipboardPasteText));
    if (flag(record, ShortcutKey::OpenDo)) {
        for (const QString &target : ShortcutRecord::openTargets(record)) {
            // Blank targets are left out, as the engine's question leaves them out.
            if (!target.trimmed().isEmpty())
                add(Kind::Open, target, targetRisks(target));
        }
        // Left empty, the desktop's opener opens them.
        const QString app = flag(record, ShortcutKey::OpenAppOpening)
            ? applied(ShortcutKey::OpenAppFullFilePath)
            : QString();
        if (!app.isEmpty())
            add(Kind::OpenWith, app, RunsCode);
    }
    if (flag(record, ShortcutKey::LocalFileExecuteInBash)) {
        const QString extension = text(record, ShortcutKey::LocalFileExtension).trimmed();
        // The extension gets its dot when it lacks one: "sh" and ".sh" both show ".sh", and an
        // empty one shows nothing after the ellipsis.
        add(Kind::LocalFile,
            App::TempPath() + ShortcutRecord::localFileStem() + ellipsis
                + (extension.isEmpty() || extension.startsWith(QLatin1Char('.'))
                       ? extension
                       : QLatin1Char('.') + extension),
            RunsCode);
        const QString content = applied(ShortcutKey::LocalFileContent);
        // The content is cut to the longer content limit, but the whole of it is searched for
        // hidden characters. It has no risk of its own because the file entry above already
        // carries RunsCode.
        add(Kind::LocalFileContent, Shown(content, DisplayText::ContentChars, DisplayText::Lines),
            {}, content);
        const QString app = flag(record, ShortcutKey::LocalFileAppOpening)
            ? applied(ShortcutKey::LocalFileAppFullFilePath)
            : QString();
        if (!app.isEmpty())
            add(Kind::LocalFileWith, app, RunsCode);
    }
    if (flag(record, ShortcutKey::AfterActionMinimize))
        add(Kind::Minimise, QString());
    if (flag(record, ShortcutKey::AfterActionClose))
        add(Kind::Quit, QString());
}

// The union of every action's risks; empty when there are no actions.
TShareRisks::Risks TShareRisks::AllRisks() const
{
    Risks all;
    for (const Action &action : FActions)
        all |= action.risks;
    return all;
}

void TShareRisks::add(Kind aKind, const QString &aShown, Risks aRisks, const QString &aWhole)
{
    // aWhole is checked, not aShown, so a hidden character past the display cut still marks the
    // action.
    if (HasHiddenCharacters(aWhole))
        aRisks |= HiddenCharacters;
    FActions.append({ aKind, aShown, aRisks });
}

void TShareRisks::add(Kind aKind, const QString &aValue, Risks aRisks)
{
    add(aKind, Shown(aValue), aRisks, aValue);
}

QString TShareRisks::Visible(QStringView aText)
{
    QString shown;
    shown.reserve(aText.size());
    for (qsizetype i = 0; i < aText.size(); ++i) {
        const QChar c = aText.at(i);
        // A hidden unit becomes its four-digit upper-case hex code, so U+200B reads "<U+200B>". A
        // carriage return before a line feed is dropped, so CRLF shows as one break.
        if (hiddenAt(aText, i))
            shown += QStringLiteral("<U+%1>").arg(c.unicode(), 4, 16, QLatin1Char('0')).toUpper();
        else if (c != QLatin1Char('\r'))
            shown += c;
    }
    return shown;
}

QString TShareRisks::Shown(QStringView aText, int aChars, int aLines)
{
    // The text is cut first, so spelled-out codes do not count toward the limits.
    const DisplayText::Cut cut = DisplayText::cut(aText, aChars, aLines);
    return Visible(cut.head) + cut.more;
}

QString TShareRisks::Shown(QStringView aText)
{
    return Shown(aText, DisplayText::Chars, DisplayText::Lines);
}

bool TShareRisks::HasHiddenCharacters(QStringView aText)
{
    for (qsizetype i = 0; i < aText.size(); ++i) {
        if (hiddenAt(aText, i))
            return true;
    }
    return false;
}
