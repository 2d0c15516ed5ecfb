// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/cTxColor.h"

#include <QColor>

#include <algorithm>
#include <cctype>
#include <cmath>

namespace Tx {

namespace {

// The text for the value 0, written by ColorToText and read back in any case by ColorFromText.
const QString NullName = QStringLiteral("Null");

// Only the first character is raised: "aliceblue" becomes "Aliceblue"; an empty name stays empty.
QString capitalised(const QString &name) { return name.left(1).toUpper() + name.mid(1); }

// Of an sRGB channel, 0 to 255, made linear.
double linear(uint32_t channel)
{
    const double value = channel / 255.0;
    // The sRGB transfer curve: channel 255 gives 1.0 and then pow(1.0, 2.4) = 1, channel 0 gives
    // 0, and channels up to about 10 take the straight part.
    return value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
}

double luminance(uint32_t aColor)
{
    // The weights add up to 1, so white gives 1 and black 0; the top byte, the alpha, is not read.
    return 0.2126 * linear((aColor >> 16) & 0xFF) + 0.7152 * linear((aColor >> 8) & 0xFF)
        + 0.0722 * linear(aColor & 0xFF);
}

} // namespace

const QList<std::pair<QString, uint32_t>> &NamedColors()
{
    // Built once, on the first call. Names are sorted before they are capitalised, and transparent
    // is left out so that 0 is named only as Null.
    static const QList<std::pair<QString, uint32_t>> colors = [] {
        QStringList names = QColor::colorNames();
        names.removeAll(QStringLiteral("transparent"));
        names.sort();
        QList<std::pair<QString, uint32_t>> list;
        for (const QString &name : std::as_const(names))
            list.append({ capitalised(name), QColor::fromString(name).rgba() });
        return list;
    }();
    return colors;
}

QString ColorToText(uint32_t aColor)
{
    if (aColor == 0)
        return NullName;
    // The first match wins, and the list is alphabetical, so of two names sharing a value the
    // earlier one is returned.
    for (const auto &[name, value] : NamedColors()) {
        if (value == aColor)
            return name;
    }
    // Eight upper-case digits, zero-padded: 0x80FF0000 matches no name, since named values all
    // have alpha FF, and gives "#80FF0000".
    return QLatin1Char('#') + QStringLiteral("%1").arg(aColor, 8, 16, QLatin1Char('0')).toUpper();
}

bool ColorFromText(const QString &aText, uint32_t *aColor)
{
    QString text = aText.trimmed();
    if (text.isEmpty() || text == QStringLiteral("0"))
        return false;
    if (text.compare(NullName, Qt::CaseInsensitive) == 0) {
        *aColor = 0;
        return true;
    }
    if (text.startsWith(QLatin1Char('#'))
        || text.startsWith(QLatin1Char('x'), Qt::CaseInsensitive)) {
        const QString digits = text.mid(1);
        const bool hex = std::all_of(digits.cbegin(), digits.cend(), [](QChar ch) {
            return ch.unicode() < 0x80 && std::isxdigit(ch.toLatin1());
        });
        // Only ASCII hexadecimal digits pass; a full-width digit does not.
        if (!hex || (digits.size() != 6 && digits.size() != 8))
            return false;
        const uint32_t value = digits.toUInt(nullptr, 16);
        *aColor = digits.size() == 6 ? (0xFF000000 | value) : value;
        return true;
    }
    if (text.startsWith(QStringLiteral("cla"), Qt::CaseInsensitive))
        text = text.mid(3);
    for (const auto &[name, value] : NamedColors()) {
        if (name.compare(text, Qt::CaseInsensitive) == 0) {
            *aColor = value;
            return true;
        }
    }
    return false;
}

double ContrastRatio(uint32_t aColor, uint32_t aOther)
{
    const double one = luminance(aColor);
    const double other = luminance(aOther);
    // The argument order does not matter: white on black gives (1 + 0.05) / (0 + 0.05) = 21.
    return (std::max(one, other) + 0.05) / (std::min(one, other) + 0.05);
}

} // namespace Tx
