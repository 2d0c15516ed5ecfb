// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

#include <array>

// The scrambled file form of records: a fixed rearrangement of each block of eight
// characters plus one filler letter. It is a storage format, not encryption.
namespace Tx {

inline constexpr int ScrambleBlockSize = 8;

// Entry k names the input position whose character becomes output position k. Part of
// the map file format: files scrambled with one table read back only with the same table.
inline constexpr std::array<int, ScrambleBlockSize> ScramblePermutation = {
    5, 2, 7, 0, 3, 6, 1, 4
};

QString Crypt(const QString &source);
// Taken by value: a text handed over is unscrambled where it lies.
QString UnCrypt(QString strcrypted);
// The same on the UTF-8 form, where it lies. False, and the bytes untouched, when they are not
// valid UTF-8 or hold a character outside the basic plane: only the UTF-16 form unscrambles
// those as they were written.
bool UnCryptUtf8(QByteArray &bytes);

} // namespace Tx
