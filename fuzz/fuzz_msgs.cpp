// SPDX-License-Identifier: GPL-3.0-or-later
// A message file, as a resource pack brings it.
#include "FuzzSupport.h"

#include "common/TestFiles.h"
#include "common/TestHome.h"
#include "localization/cMsgs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const TestHome &home = fuzzHome();
    const QString path = home.file(QStringLiteral("messages.keyloft-gui"));
    FUZZ_CHECK(writeBytes(path, fuzzBytes(data, size)));

    QString error;
    const std::unique_ptr<TMsgs> msgs = TMsgs::Create(path, &error);
    // Either a table or the reason there is none.
    FUZZ_CHECK(bool(msgs) == error.isEmpty());
    if (msgs) {
        FUZZ_CHECK(msgs->LanguageId() == msgs->Msg(3));
        FUZZ_CHECK(msgs->Msg(-1).isEmpty() && msgs->Msg(TMsgs::MaxMessageNumber + 1).isEmpty());
    }
    return 0;
}
