// SPDX-License-Identifier: GPL-3.0-or-later
#include "documents/cScrambler.h"

#include "documents/cTxCrypt.h"

TScrambler::TScrambler()
    : m_random(QRandomGenerator::global()->generate())
{ }

QString TScrambler::feed(QStringView text)
{
    constexpr int BlockSize = Tx::ScrambleBlockSize;
    QString out;
    out.resize((m_pending.size() + text.size()) / BlockSize * (BlockSize + 1));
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
        *dst++ = QChar(u'A' + char16_t(m_random.bounded(24)));
        filled = 0;
    };
    for (const QChar ch : std::as_const(m_pending))
        take(ch);
    for (const QChar ch : text)
        take(ch);
    out.truncate(dst - out.constData());
    m_pending = QString(block, filled);
    return out;
}

QString TScrambler::finish() { return std::exchange(m_pending, QString()); }
