// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringView>

// Texts from a map are shown cut: a hostile title of millions of characters would otherwise
// stall every label, tile and box that lays it out.
namespace DisplayText {

// A value: a title, a target, a text to copy.
inline constexpr int Chars = 300;
inline constexpr int Lines = 20;
// A local file's content, shown by its first lines.
inline constexpr int ContentChars = 2000;

struct Cut
{
    // What is shown of the text.
    QString head;
    // "… and N more", on a line of its own when the text was cut at a line's end (N counts
    // lines), right after the head otherwise (N counts characters); empty when nothing was
    // left out.
    QString more;
};

// The first aChars characters of aText, within its first aLines lines. Only the part shown
// is looked at, apart from counting what is left out.
Cut cut(QStringView aText, int aChars = Chars, int aLines = Lines);
// The head followed by its note.
QString shown(QStringView aText, int aChars = Chars, int aLines = Lines);
// "… and N more".
QString more(qsizetype aCount);

} // namespace DisplayText
