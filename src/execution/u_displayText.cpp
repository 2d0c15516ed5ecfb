// SPDX-License-Identifier: GPL-3.0-or-later
#include "execution/u_displayText.h"

#include "localization/cLanguages.h"
#include "localization/cMessageIds.h"

namespace {

// A surrogate pair starts at i only when a high surrogate is followed by a low one; a lone
// surrogate counts as one character.
bool pairAt(QStringView text, qsizetype i)
{
    return text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate();
}

qsizetype characters(QStringView text)
{
    // Counts code points rather than UTF-16 units, one less per pair: "a" followed by an emoji is
    // 3 units and counts 2.
    qsizetype count = text.size();
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (pairAt(text, i))
            --count;
    }
    return count;
}

} // namespace

namespace DisplayText {

QString more(qsizetype aCount)
{
    return App::msg(Msg::AndMore).replace(QStringLiteral("[p1]"), QString::number(aCount));
}

Cut cut(QStringView aText, int aChars, int aLines)
{
    // What comes before i; a line break is never split, carriage return and all.
    const auto head = [aText](qsizetype i) {
        const bool split =
            i > 0 && aText.at(i - 1) == QLatin1Char('\r') && aText.at(i) == QLatin1Char('\n');
        return aText.left(split ? i - 1 : i).toString();
    };
    int count = 0;
    int line = 1;
    // A pair is stepped over whole, so neither the count nor a cut ever splits it.
    for (qsizetype i = 0; i < aText.size(); i += pairAt(aText, i) ? 2 : 1) {
        // line is the line i is on, and the aLines-th break ends the shown part: with aLines 2,
        // "a\nb\nc" shows "a\nb" and notes 1 more line.
        if (aText.at(i) == QLatin1Char('\n') && line++ == aLines) {
            const QStringView rest = aText.mid(i + 1);
            if (rest.isEmpty())
                break;
            // The breaks left, plus one for a last line that has no break of its own.
            const qsizetype lines =
                rest.count(QLatin1Char('\n')) + (rest.endsWith(QLatin1Char('\n')) ? 0 : 1);
            return { head(i), QLatin1Char('\n') + more(lines) };
        }
        // Line breaks count as characters too: with aChars 3, "abcdef" shows "abc" and notes 3
        // more.
        if (count++ == aChars)
            return { head(i), more(characters(aText.mid(i))) };
    }
    return { aText.toString(), QString() };
}

QString shown(QStringView aText, int aChars, int aLines)
{
    const Cut part = cut(aText, aChars, aLines);
    return part.head + part.more;
}

} // namespace DisplayText
