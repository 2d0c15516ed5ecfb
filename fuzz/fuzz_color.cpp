// SPDX-License-Identifier: GPL-3.0-or-later
// A tile colour as a map stores it.
#include "FuzzSupport.h"

#include "core/cTxColor.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzzHome();
    const QString text = QString::fromUtf8(fuzzBytes(data, size));
    uint32_t color = 0;
    if (!Tx::ColorFromText(text, &color))
        return 0;
    // A colour read is written as a text that reads back as the same colour.
    const QString written = Tx::ColorToText(color);
    uint32_t again = 0;
    FUZZ_CHECK(Tx::ColorFromText(written, &again));
    FUZZ_CHECK(again == color);
    return 0;
}
