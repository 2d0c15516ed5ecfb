// SPDX-License-Identifier: GPL-3.0-or-later
#include "documents/cTxCrypt.h"

#include "documents/cScrambler.h"

#include <algorithm>
#include <cstring>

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

// Outside the basic plane: the lead byte of a four-byte sequence.
bool isAstralLead(char byte) { return uchar(byte) >= 0xF0; }

// The length of the sequence a lead byte of valid UTF-8 without four-byte sequences starts.
int sequenceLength(char lead)
{
    const uchar byte = uchar(lead);
    return byte < 0x80 ? 1 : byte < 0xE0 ? 2 : 3;
}

// One block of characters of UTF-8, each of its own length, rearranged as the UTF-16 form is.
class Utf8Block
{
public:
    bool full() const { return FFilled == BlockSize; }
    void add(const char *ch, int length)
    {
        std::memcpy(FBytes + FStarts[FFilled], ch, size_t(length));
        FStarts[FFilled + 1] = FStarts[FFilled] + length;
        ++FFilled;
    }
    // Writes the block unscrambled, or a last block that is not full as it is, and empties it.
    char *writeTo(char *dst)
    {
        for (int i = 0; i < FFilled; ++i) {
            const int k = full() ? InversePermutation[size_t(i)] : i;
            const int length = FStarts[k + 1] - FStarts[k];
            std::memcpy(dst, FBytes + FStarts[k], size_t(length));
            dst += length;
        }
        FFilled = 0;
        return dst;
    }

private:
    static constexpr int LongestSequence = 3;
    char FBytes[BlockSize * LongestSequence] {};
    int FStarts[BlockSize + 1] {};
    int FFilled = 0;
};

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

bool UnCryptUtf8(QByteArray &bytes)
{
    if (!bytes.isValidUtf8() || std::any_of(bytes.cbegin(), bytes.cend(), isAstralLead))
        return false;
    // A block is written only once its filler has been read: the output stays behind the input.
    char *const begin = bytes.data();
    const char *in = begin;
    const char *const end = begin + bytes.size();
    char *dst = begin;
    Utf8Block block;
    while (in < end) {
        const int length = sequenceLength(*in);
        if (length == 1 && isLineBreak(QLatin1Char(*in))) {
            ++in;
            continue;
        }
        if (!block.full())
            block.add(in, length);
        else
            dst = block.writeTo(dst);
        in += length;
    }
    dst = block.writeTo(dst);
    bytes.truncate(dst - begin);
    return true;
}

} // namespace Tx
