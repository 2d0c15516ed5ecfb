// SPDX-License-Identifier: GPL-3.0-or-later
// The JSON reader: any text, valid or not, of the settings, records and answers.
#include "FuzzSupport.h"

#include "documents/cJson.h"
#include "documents/cJsonObject.h"
#include "documents/cJsonParser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzzHome();
    const QByteArray bytes = fuzzBytes(data, size);
    const QString text = QString::fromUtf8(bytes);

    TJson record;
    const bool valid = record.LoadFromStringChecked(text);
    // Maps are read from the UTF-8 form: both readers must agree on what a text holds.
    TJsonObject fromUtf8;
    FUZZ_CHECK(JsonParser::parseObject(text.toUtf8(), fromUtf8) == valid);
    if (valid) {
        TJson same;
        same.LoadFromJSONValue(fromUtf8);
        FUZZ_CHECK(same.JSonString() == record.JSonString());

        // What was read is written back in a form that reads back the same.
        const QString written = record.JSonString();
        TJson again;
        FUZZ_CHECK(again.LoadFromStringChecked(written));
        FUZZ_CHECK(again.JSonString() == written);
    }

    // A damaged settings file keeps the pairs before its first fault; a whole one keeps all.
    TJson readable;
    FUZZ_CHECK(readable.LoadReadablePairs(text) == valid);
    if (valid)
        FUZZ_CHECK(readable.JSonString() == record.JSonString());

    // Records handed round in brackets, as the clipboard and old maps carry them.
    TJson bracketed(text);
    bracketed.JSonString();
    return 0;
}
