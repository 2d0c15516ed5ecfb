// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// What a text handed to Keyloft from outside asks for: a command-line argument, or what a
// second start passed on. Every such text is untrusted; a path is only ever opened as a map.
class TExternalArgument
{
public:
    enum class Kind {
        // An existing file (links followed): Data is its absolute path.
        OpenFile,
        // A keyloft:// link: Data is the whole text.
        DeepLink,
        // A path, or a file:// URL, to no file: Data is the absolute path.
        MissingFile,
        // Any other text: other schemes, web links, nothing.
        Ignored,
    };

    // Relative paths are taken from aWorkingFolder; without one they are ignored.
    static TExternalArgument read(const QString &aText, const QString &aWorkingFolder);

    Kind FKind = Kind::Ignored;
    QString FData;
};
