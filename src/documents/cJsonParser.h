// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

class TJsonObject;

namespace JsonParser {

// Reads the pairs of a JSON object text into out, normalising keys; a later duplicate
// wins. Returns false, and leaves out as it was, unless the whole text is exactly one
// valid JSON object.
bool parseObject(const QString &text, TJsonObject &out);
// The same on the UTF-8 form, taken over so that a large text is not copied for the parser.
bool parseObject(QByteArray utf8, TJsonObject &out);

// For a damaged text worth saving from: out gets the pairs before the first fault (or before
// the cut of a cut-off text). True when the whole text was one valid JSON object.
bool parseReadablePairs(const QString &text, TJsonObject &out);

} // namespace JsonParser
