// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/HostileValues.h"

namespace HostileValues {

const Rows &targets()
{
    static const Rows rows = {
        { "blanks", QStringLiteral("/tmp/a file with blanks.txt") },
        { "quotes", QStringLiteral("/tmp/it's \"quoted\".txt") },
        { "command separators", QStringLiteral("/tmp/x; touch /tmp/pwned && echo | cat") },
        { "expansions", QStringLiteral("$(touch /tmp/pwned)`id`${HOME}") },
        { "line break", QStringLiteral("https://example.org/\nrm -rf ~") },
    };
    return rows;
}

const Rows &extensions()
{
    static const Rows rows = {
        { "climbs out", QStringLiteral("/../../victim") },
        { "climbs out after a name", QStringLiteral(".txt/../../victim") },
        { "two dots", QStringLiteral("..sh") },
        { "lone dot", QStringLiteral(".") },
        { "leading dash", QStringLiteral("-sh") },
        { "blank", QStringLiteral("s h") },
        { "line break", QStringLiteral("sh\nx") },
        { "accented letter", QStringLiteral("caf\u00e9") },
        { "markup", QStringLiteral("<b>sh</b>") },
        { "17 characters", QStringLiteral("abcdefghijklmnopq") },
    };
    return rows;
}

} // namespace HostileValues
