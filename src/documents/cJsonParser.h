#pragma once

#include <QString>

class TJsonObject;

namespace JsonParser {

// Reads the pairs of a JSON object text into out, normalising keys; a later duplicate
// wins. Returns false, and leaves out as it was, unless the whole text is exactly one
// valid JSON object.
bool parseObject(const QString &text, TJsonObject &out);

} // namespace JsonParser
