// SPDX-License-Identifier: GPL-3.0-or-later
#include "documents/cJsonParser.h"

#include "core/cTx.h"
#include "documents/cJsonObject.h"

#include <simdjson.h>

#include <string>
#include <string_view>

namespace JsonParser {

namespace {

using namespace simdjson;

QString fromView(std::string_view view)
{
    return Tx::fromUtf8Exact(QByteArrayView(view.data(), qsizetype(view.size())));
}

std::string_view trimmed(std::string_view view)
{
    while (!view.empty()
           && (view.back() == ' ' || view.back() == '\t' || view.back() == '\n'
               || view.back() == '\r'))
        view.remove_suffix(1);
    return view;
}

// Nested values are taken as text, unread: check them whole, so that a fault anywhere in
// the document makes it invalid.
bool minified(std::string_view raw, QString &out)
{
    thread_local dom::parser checker;
    const padded_string nested(raw);
    if (checker.parse(nested).error())
        return false;
    std::string buffer(raw.size(), '\0');
    size_t length = 0;
    if (minify(raw.data(), raw.size(), buffer.data(), length) != SUCCESS)
        return false;
    buffer.resize(length);
    out = fromView(buffer);
    return true;
}

// The parser would unescape every string into one buffer the size of the document, kept until
// the end; each value is unescaped into a buffer of its own size instead, used again for the next.
bool readString(const ondemand::parser &parser, ondemand::value &value, QString &out)
{
    thread_local std::string buffer;
    const std::string_view token = value.raw_json_token();
    ondemand::raw_json_string raw;
    if (value.get_raw_json_string().get(raw))
        return false;
    // The text unescaped is never longer than its token.
    if (buffer.size() < token.size() + SIMDJSON_PADDING)
        buffer.resize(token.size() + SIMDJSON_PADDING);
    auto *end = reinterpret_cast<uint8_t *>(buffer.data());
    std::string_view text;
    if (parser.unescape(raw, end).get(text))
        return false;
    out = fromView(text);
    return true;
}

bool readValue(const ondemand::parser &parser, ondemand::value &value, TJsonValue &out)
{
    ondemand::json_type type;
    if (value.type().get(type))
        return false;
    switch (type) {
    case ondemand::json_type::string:
        out.kind = TJsonValue::String;
        return readString(parser, value, out.text);
    case ondemand::json_type::number: {
        // Validates the literal; its text is what the store hands out.
        double number = 0;
        if (value.get_double().get(number))
            return false;
        out = { TJsonValue::Number, fromView(trimmed(value.raw_json_token())) };
        return true;
    }
    case ondemand::json_type::boolean: {
        bool flag = false;
        if (value.get_bool().get(flag))
            return false;
        out = { flag ? TJsonValue::True : TJsonValue::False,
                flag ? QStringLiteral("true") : QStringLiteral("false") };
        return true;
    }
    case ondemand::json_type::null: {
        // "n" or "nul" also starts like null: only the whole literal is one.
        bool isNull = false;
        if (value.is_null().get(isNull) || !isNull)
            return false;
        out = { TJsonValue::Null, QStringLiteral("null") };
        return true;
    }
    case ondemand::json_type::object: {
        ondemand::object object;
        std::string_view raw;
        if (value.get_object().get(object) || object.raw_json().get(raw))
            return false;
        out.kind = TJsonValue::Object;
        return minified(raw, out.text);
    }
    case ondemand::json_type::array: {
        ondemand::array array;
        std::string_view raw;
        if (value.get_array().get(array) || array.raw_json().get(raw))
            return false;
        out.kind = TJsonValue::Array;
        return minified(raw, out.text);
    }
    }
    return false;
}

bool readObject(QByteArray utf8, TJsonObject &out)
{
    // The parser reads past the end: the padding is added where the text lies, not to a copy.
    const qsizetype length = utf8.size();
    utf8.resize(length + qsizetype(SIMDJSON_PADDING), '\0');
    const padded_string_view padded(utf8.constData(), size_t(length), size_t(utf8.size()));
    thread_local ondemand::parser parser;

    ondemand::document document;
    if (parser.iterate(padded).get(document))
        return false;
    ondemand::object object;
    if (document.get_object().get(object))
        return false;
    for (auto fieldResult : object) {
        ondemand::field field;
        std::string_view key;
        TJsonValue parsed;
        if (std::move(fieldResult).get(field) || field.unescaped_key().get(key)
            || !readValue(parser, field.value(), parsed))
            return false;
        out.set(TJsonObject::normaliseKey(fromView(key)), std::move(parsed));
    }
    // Anything after the closing brace makes the text more than one object.
    return document.current_location().error() == OUT_OF_BOUNDS;
}

// A fault the checks missed is still just a text that is no JSON: no exception leaves here.
bool readObjectSafely(QByteArray utf8, TJsonObject &out)
{
    try {
        return readObject(std::move(utf8), out);
    } catch (const simdjson::simdjson_error &) {
        return false;
    }
}

} // namespace

bool parseObject(const QString &text, TJsonObject &out) { return parseObject(text.toUtf8(), out); }

bool parseObject(QByteArray utf8, TJsonObject &out)
{
    // All or nothing: a damaged text yields no pairs rather than an arbitrary part of them.
    TJsonObject parsed;
    if (!readObjectSafely(std::move(utf8), parsed))
        return false;
    out = std::move(parsed);
    return true;
}

bool parseReadablePairs(const QString &text, TJsonObject &out)
{
    out.clear();
    if (readObjectSafely(text.toUtf8(), out))
        return true;
    // A cut-off text is no document at all: close it after the last pair that reads whole,
    // trying a bounded number of cuts so that a large damaged text costs little.
    constexpr int MaxCuts = 64;
    qsizetype comma = text.lastIndexOf(QLatin1Char(','));
    for (int cut = 0; comma > 0 && cut < MaxCuts;
         ++cut, comma = text.lastIndexOf(QLatin1Char(','), comma - 1)) {
        TJsonObject closed;
        if (readObjectSafely((text.left(comma) + QLatin1Char('}')).toUtf8(), closed)) {
            if (closed.count() > out.count())
                out = std::move(closed);
            break;
        }
    }
    return false;
}

} // namespace JsonParser
