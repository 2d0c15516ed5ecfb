#include "documents/cTxCrypt.h"

#include "documents/cScrambler.h"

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

QString withoutLineBreaks(const QString &text)
{
    if (!text.contains(QLatin1Char('\r')) && !text.contains(QLatin1Char('\n')))
        return text;
    QString out = text;
    out.remove(QLatin1Char('\r'));
    out.remove(QLatin1Char('\n'));
    return out;
}

} // namespace

QString Crypt(const QString &source)
{
    TScrambler scrambler;
    QString out = scrambler.feed(source);
    return out + scrambler.finish();
}

QString UnCrypt(const QString &strcrypted)
{
    const QString text = withoutLineBreaks(strcrypted);

    QString gathered;
    gathered.reserve(text.size());
    qsizetype pos = 0;
    for (; pos + BlockSize + 1 <= text.size(); pos += BlockSize + 1)
        gathered.append(QStringView(text).sliced(pos, BlockSize));
    gathered.append(QStringView(text).sliced(pos));

    QString out;
    out.resize(gathered.size());
    const qsizetype blocks = gathered.size() / BlockSize;
    const QChar *in = gathered.constData();
    QChar *dst = out.data();
    for (qsizetype b = 0; b < blocks; ++b, in += BlockSize, dst += BlockSize) {
        for (int i = 0; i < BlockSize; ++i)
            dst[i] = in[InversePermutation[size_t(i)]];
    }
    for (const QChar *end = gathered.constData() + gathered.size(); in < end; ++in)
        *dst++ = *in;
    return out;
}

} // namespace Tx
