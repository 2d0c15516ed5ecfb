// SPDX-License-Identifier: GPL-3.0-or-later
#include "documents/cJsonWriter.h"

#include "documents/cJsonObject.h"

#include <algorithm>

namespace JsonWriter {

namespace {

// \uXXXX, the longest escape.
constexpr qsizetype LongestEscape = 6;

QChar *writeHex4(QChar *dst, char16_t unit)
{
    static constexpr char16_t digits[] = u"0123456789abcdef";
    *dst++ = u'\\';
    *dst++ = u'u';
    for (int shift = 12; shift >= 0; shift -= 4)
        *dst++ = digits[(unit >> shift) & 0xF];
    return dst;
}

bool needsEscape(char16_t unit)
{
    return unit < 0x20 || unit == u'"' || unit == u'\\' || unit == u'/';
}

QChar *writeEscape(QChar *dst, char16_t unit)
{
    char16_t letter = unit;
    switch (unit) {
    case u'"':
    case u'\\':
    case u'/':
        break;
    case u'\b':
        letter = u'b';
        break;
    case u'\t':
        letter = u't';
        break;
    case u'\n':
        letter = u'n';
        break;
    case u'\f':
        letter = u'f';
        break;
    case u'\r':
        letter = u'r';
        break;
    default:
        return writeHex4(dst, unit);
    }
    *dst++ = u'\\';
    *dst++ = letter;
    return dst;
}

// One pass over the text, written in place: room for the quotes and every character is made
// at once, with a margin for escapes, and made again only when the escapes use it up.
void appendString(QString &out, const QString &text)
{
    const QChar *p = text.constData();
    const QChar *const end = p + text.size();
    const qsizetype margin = text.size() / 8;
    qsizetype at = out.size();
    out.resize(at + text.size() + 2 + margin);
    QChar *dst = out.data() + at;
    *dst++ = u'"';
    for (; p < end; ++p) {
        const char16_t unit = p->unicode();
        if (!needsEscape(unit)) {
            *dst++ = *p;
            continue;
        }
        // The escape, the characters after it and the closing quote.
        const qsizetype needed = LongestEscape + (end - p);
        if (out.constData() + out.size() - dst < needed) {
            at = dst - out.constData();
            out.resize(at + needed + margin);
            dst = out.data() + at;
        }
        dst = writeEscape(dst, unit);
    }
    *dst++ = u'"';
    out.truncate(dst - out.constData());
}

void appendObject(const TJsonObject &object, QStringView separator, QString &out,
                  const std::function<void(QStringView)> *sink)
{
    constexpr qsizetype chunkSize = 64 * 1024;
    out += QLatin1Char('{');
    bool first = true;
    object.forEach([&](const QString &key, const TJsonValue &value) {
        if (!first)
            out += separator;
        first = false;
        appendString(out, key);
        out += QLatin1Char(':');
        if (value.kind == TJsonValue::String)
            appendString(out, value.text);
        else
            out += value.text;
        if (sink && out.size() >= chunkSize) {
            (*sink)(out);
            out.resize(0);
        }
    });
    out += QLatin1Char('}');
    if (sink)
        (*sink)(out);
}

} // namespace

QString objectText(const TJsonObject &object, QStringView separator)
{
    // Reserving about what the escaped text needs saves regrowing a large buffer.
    qsizetype estimate = 2;
    object.forEach([&](const QString &key, const TJsonValue &value) {
        estimate += key.size() + value.text.size() + 8;
    });
    QString out;
    out.reserve(estimate + estimate / 8);
    appendObject(object, separator, out, nullptr);
    return out;
}

void writeObject(const TJsonObject &object, QStringView separator,
                 const std::function<void(QStringView)> &sink)
{
    QString buffer;
    appendObject(object, separator, buffer, &sink);
}

QString escapeAstral(QStringView text)
{
    const auto highs =
        std::count_if(text.cbegin(), text.cend(), [](QChar ch) { return ch.isHighSurrogate(); });
    if (highs == 0)
        return text.toString();

    // A pair of units becomes two escapes of six.
    QString out(text.size() + highs * (2 * LongestEscape - 2), Qt::Uninitialized);
    QChar *dst = out.data();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text.at(i);
        if (ch.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            dst = writeHex4(dst, ch.unicode());
            dst = writeHex4(dst, text.at(++i).unicode());
        } else {
            *dst++ = ch;
        }
    }
    out.truncate(dst - out.constData());
    return out;
}

} // namespace JsonWriter
