// SPDX-License-Identifier: GPL-3.0-or-later
#include "documents/cScrambler.h"

#include "documents/cTxCrypt.h"

TScrambler::TScrambler()
    : FRandom(QRandomGenerator::global()->generate())
{ }

QString TScrambler::feed(QStringView text)
{
    constexpr int BlockSize = Tx::ScrambleBlockSize;
    QString out;
    // An upper bound: line breaks are counted but dropped, so the unused tail is cut at the end.
    // For example, 3 pending and 14 new give 2 blocks, room for 18.
    out.resize((FPending.size() + text.size()) / BlockSize * (BlockSize + 1));
    QChar *dst = out.data();
    QChar block[BlockSize];
    int filled = 0;
    const auto take = [&](QChar ch) {
        if (ch == QLatin1Char('\r') || ch == QLatin1Char('\n'))
            return;
        block[filled++] = ch;
        if (filled < BlockSize)
            return;
        for (int k = 0; k < BlockSize; ++k)
            *dst++ = block[Tx::ScramblePermutation[size_t(k)]];
        *dst++ = QChar(u'A' + char16_t(FRandom.bounded(24)));
        filled = 0;
    };
    for (const QChar ch : std::as_const(FPending))
        take(ch);
    for (const QChar ch : text)
        take(ch);
    out.truncate(dst - out.constData());
    // Fewer than eight leftover characters wait for the next piece.
    FPending = QString(block, filled);
    return out;
}

QString TScrambler::finish() { return std::exchange(FPending, QString()); }
