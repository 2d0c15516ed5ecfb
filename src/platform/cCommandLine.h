// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// What keyloft's command line asks for: a map or a link to open, a shortcut to run, the help
// or the version. "--" ends the options, so that a map or a title may begin with "-".
class TCommandLine
{
public:
    enum class Kind {
        // Target: the map (a path or a file:// URL) or the keyloft:// link; empty for none.
        Start,
        // --run MAP TITLE: Target is the map as given, Title the shortcut's title.
        Run,
        Help,
        Version,
        // Error says why, in one line.
        Refused,
    };

    static const QString RunOption;

    // aArguments: without the program name, and without Qt's own options (-platform NAME...)
    // but for a reading that looks only for the help or the version.
    static TCommandLine read(const QStringList &aArguments);
    // The arguments after the program name, as the user gave them.
    static QStringList given(int argc, char **argv);
    // How many of the given arguments come before "--": Qt may take its options from those only.
    static qsizetype optionsCount(const QStringList &aGiven);

    // The help or the version on standard output (0, or 1 when it could not be written), or
    // the refusal on standard error (2); nothing for a start or a run.
    std::optional<int> Answer() const;

    Kind FKind = Kind::Start;
    QString FTarget;
    QString FTitle;
    QString FError;
};
