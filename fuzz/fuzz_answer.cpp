// SPDX-License-Identifier: GPL-3.0-or-later
// A service answer body as the web layer takes it: MIME Base64 of a JSON record whose
// "settings" the product tile, the update and the resource pack read.
#include "FuzzSupport.h"

#include "online/cProductNotice.h"
#include "online/cTxWEB.h"
#include "online/cUpdateDownload.h"

#include <QUrl>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzzHome();
    THttp::Result result;
    result.completed = true;
    result.status = 200;
    result.body = fuzzBytes(data, size);

    TxWeb::TransportError error;
    const std::unique_ptr<TJson> answer = TxWeb::ApplyAnswer(result, false, &error);
    FUZZ_CHECK(answer);
    // Whatever came, the caller is handed one of the known outcomes.
    const QString err = answer->DataGet(QStringLiteral("err"));
    FUZZ_CHECK(err == QStringLiteral("0") || err == QStringLiteral("2")
               || err == QStringLiteral("4"));
    FUZZ_CHECK(TxWeb::ServiceSettings());
    FUZZ_CHECK(answer->DataGet(QStringLiteral("settings")).isEmpty());

    App::ProductNoticeCur();
    App::LastVersionAvailable();
    App::ServiceNewsId();
    App::ServiceNewsUrl();
    // The installer's file name comes from the announced address: it stays in its folder.
    const QString setup = TxWeb::ServiceSettings()->DataGet(QStringLiteral("linuxsetupurl"));
    const QString name = TUpdateDownload::PackageFileName(QUrl(setup, QUrl::StrictMode));
    FUZZ_CHECK(!name.isEmpty() && !name.contains(QLatin1Char('/'))
               && !name.startsWith(QLatin1Char('.')));
    return 0;
}
