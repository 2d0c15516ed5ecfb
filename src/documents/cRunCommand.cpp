// SPDX-License-Identifier: GPL-3.0-or-later
#include "documents/cRunCommand.h"

#include "core/cTx.h"
#include "documents/cMap.h"
#include "documents/cRecordKeys.h"

#include <QDir>
#include <QFileInfo>

TRunCommand::Found TRunCommand::Find(const TMap &aMap, const QString &aTitle)
{
    Found found;
    if (aTitle.isEmpty())
        return found;
    const int count = aMap.ShortcutCount();
    for (int i = 0; i < count; ++i) {
        const QString text = aMap.ShortcutText(i);
        // Blank records are skipped, and the title must match exactly, case included.
        if (text.trimmed().isEmpty() || TJson(text).DataGet(ShortcutKey::Title) != aTitle)
            continue;
        // A second holder of the title ends the search: for titles "Mail", "Web", "Mail", i=2
        // returns Several with -1.
        if (found.match == Match::One)
            return { Match::Several, -1 };
        found = { Match::One, i };
    }
    return found;
}

QString TRunCommand::CommandLine(const QString &aProgramDir, const QString &aMapPath,
                                 const QString &aTitle)
{
    const QFileInfo beside(QDir(aProgramDir), QStringLiteral("keyloft"));
    // The name keyloft, when unquoted, is looked up on PATH by the shell.
    const QString program = beside.isExecutable() && beside.isFile()
        ? ShellQuoted(beside.absoluteFilePath())
        : QStringLiteral("keyloft");
    // A title beginning with "-" would read as an option; the map's absolute path never does.
    const QString optionsEnd =
        aTitle.startsWith(QLatin1Char('-')) ? QStringLiteral(" --") : QString();
    // For title "-x": keyloft --run '/home/m.map' -- '-x'.
    return program + QStringLiteral(" --run ") + ShellQuoted(QFileInfo(aMapPath).absoluteFilePath())
        + optionsEnd + QLatin1Char(' ') + ShellQuoted(aTitle);
}

QString TRunCommand::ShellQuoted(const QString &aText)
{
    QString quoted = aText;
    // Each quote closes the quoted text, adds an escaped quote and reopens it: it's becomes
    // 'it'\''s'.
    quoted.replace(QLatin1Char('\''), QStringLiteral("'\\''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}
