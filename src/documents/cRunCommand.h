// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class TMap;

// The command line that runs one shortcut of a map from anywhere, for the desktop's own
// keyboard settings: keyloft --run MAP TITLE. Positions change when tiles move, so the
// command names a shortcut by its title, which must be held by exactly one shortcut.
class TRunCommand
{
public:
    enum class Match { One, None, Several };
    struct Found
    {
        Match match = Match::None;
        // The shortcut's position in the map when match is One, else -1.
        int position = -1;
    };

    static Found Find(const TMap &aMap, const QString &aTitle);
    // The command for a shell (quoted as a POSIX shell and desktop launchers read it),
    // naming the keyloft program beside aProgramDir when there is one there, else on PATH;
    // "--" comes before a title beginning with "-".
    static QString CommandLine(const QString &aProgramDir, const QString &aMapPath,
                               const QString &aTitle);

private:
    static QString ShellQuoted(const QString &aText);
};
