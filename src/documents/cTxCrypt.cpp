// SPDX-License-Identifier: GPL-3.0-or-later
#include "documents/cTxCrypt.h"

#include "documents/cScrambler.h"

#include <algorithm>

namespace Tx {

namespace {

constexpr int BlockSize = ScrambleBlockSize;

constexpr std::array<int, BlockSize> inversePermutation()
{
    std::array<int, BlockSize> inverse {};
    for (int k = 0; k < BlockSize; ++k)
        inverse[size_t(ScramblePermutation[size_t(k)])] = k;
    return inverse;
}

constexpr std::array<int, BlockSize> InversePermutation = inversePermutation();

bool isLineBreak(QChar ch) { return ch == QLatin1Char('\r') || ch == QLatin1Char('\n'); }

void unscrambleBlock(const QChar *block, QChar *dst)
{
    QChar copy[BlockSize];
    std::copy_n(block, BlockSize, copy);
    for (int i = 0; i < BlockSize; ++i)
        dst[i] = copy[InversePermutation[size_t(i)]];
}

} // namespace

QString Crypt(const QString &source)
{
    TScrambler scrambler;
    QString out = scrambler.feed(source);
    return out + scrambler.finish();
}

QString UnCrypt(QString strcrypted)
{
    // The output never runs ahead of the input, so it is written over the text as it is read.
    QChar *const begin = strcrypted.data();
    const QChar *in = begin;
    const QChar *const end = begin + strcrypted.size();
    QChar *dst = begin;
    QChar block[BlockSize];
    int filled = 0;
    while (in < end) {
        if (filled == 0 && end - in > BlockSize
            && std::none_of(in, in + BlockSize + 1, isLineBreak)) {
            unscrambleBlock(in, dst);
            dst += BlockSize;
            in += BlockSize + 1;
            continue;
        }
        const QChar ch = *in++;
        if (isLineBreak(ch))
            continue;
        if (filled < BlockSize) {
            block[filled++] = ch;
            continue;
        }
        // A full block is followed by its filler, dropped here.
        unscrambleBlock(block, dst);
        dst += BlockSize;
        filled = 0;
    }
    // A last block of eight without its filler is still a block.
    if (filled == BlockSize)
        unscrambleBlock(block, dst);
    else
        std::copy_n(block, filled, dst);
    strcrypted.truncate(dst + filled - begin);
    return strcrypted;
}

} // namespace Tx
