// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringView>

#include <functional>

class TJsonObject;

namespace JsonWriter {

// The compact text form: pairs in order, joined by separator ("," or ",\n" for files).
QString objectText(const TJsonObject &object, QStringView separator);

// The same text handed to sink in pieces of whole pairs, for writing large records.
void writeObject(const TJsonObject &object, QStringView separator,
                 const std::function<void(QStringView)> &sink);

// Writes each character outside the basic plane as its two \u escapes, so that a
// scrambler working on UTF-16 units can never split one.
QString escapeAstral(QStringView text);

} // namespace JsonWriter
