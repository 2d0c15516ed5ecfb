#include "documents/cJsonWriter.h"

#include "documents/cJsonObject.h"

#include <algorithm>

namespace JsonWriter {

namespace {

void appendHex4(QString &out, char16_t unit)
{
    static constexpr char digits[] = "0123456789abcdef";
    out += QLatin1String("\\u");
    for (int shift = 12; shift >= 0; shift -= 4)
        out += QLatin1Char(digits[(unit >> shift) & 0xF]);
}

bool needsEscape(char16_t unit)
{
    return unit < 0x20 || unit == u'"' || unit == u'\\' || unit == u'/';
}

void appendEscape(QString &out, char16_t unit)
{
    switch (unit) {
    case u'"':
        out += QLatin1String("\\\"");
        break;
    case u'\\':
        out += QLatin1String("\\\\");
        break;
    case u'/':
        out += QLatin1String("\\/");
        break;
    case u'\b':
        out += QLatin1String("\\b");
        break;
    case u'\t':
        out += QLatin1String("\\t");
        break;
    case u'\n':
        out += QLatin1String("\\n");
        break;
    case u'\f':
        out += QLatin1String("\\f");
        break;
    case u'\r':
        out += QLatin1String("\\r");
        break;
    default:
        appendHex4(out, unit);
    }
}

void appendString(QString &out, const QString &text)
{
    out += QLatin1Char('"');
    // Copies the runs between escapes in one go; most characters need none.
    const QChar *run = text.constData();
    const QChar *const end = run + text.size();
    for (const QChar *p = run; p < end; ++p) {
        if (!needsEscape(p->unicode()))
            continue;
        out.append(run, p - run);
        appendEscape(out, p->unicode());
        run = p + 1;
    }
    out.append(run, end - run);
    out += QLatin1Char('"');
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
    const auto isSurrogate = [](QChar ch) { return ch.isSurrogate(); };
    if (std::none_of(text.cbegin(), text.cend(), isSurrogate))
        return text.toString();

    QString out;
    out.reserve(text.size() + 32);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text.at(i);
        if (ch.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            appendHex4(out, ch.unicode());
            appendHex4(out, text.at(++i).unicode());
        } else {
            out += ch;
        }
    }
    return out;
}

} // namespace JsonWriter
