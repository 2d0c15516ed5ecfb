// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>

#include <cstdint>
#include <utility>

// Colours of shortcuts as a map stores them: a capitalised web colour name ("Aliceblue"),
// "Null" for transparent, or "#AARRGGBB".
namespace Tx {

// Every web colour keyword, capitalised, in alphabetical order, with its value (AARRGGBB).
// Names sharing a value are all listed.
const QList<std::pair<QString, uint32_t>> &NamedColors();

// The text for a value: its name when it has one (the alphabetically first of names
// sharing it), else "#AARRGGBB".
QString ColorToText(uint32_t aColor);

// Reads a name (also with "cla" in front, any case), "Null", or "#" / "x" followed by six
// or eight hexadecimal digits. False for anything else, an empty text and "0".
bool ColorFromText(const QString &aText, uint32_t *aColor);

// How well two opaque colours read on each other, from 1 (the same) to 21 (black on white):
// the ratio of their relative luminances, each plus 0.05. Text wants 4.5 at least.
double ContrastRatio(uint32_t aColor, uint32_t aOther);
inline constexpr double TextContrastMin = 4.5;

} // namespace Tx
