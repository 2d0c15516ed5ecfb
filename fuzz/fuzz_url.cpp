// SPDX-License-Identifier: GPL-3.0-or-later
// The service address check against what the network layer then requests: an address the
// check lets through goes out over https, or to a loopback host, and to the host judged.
#include "FuzzSupport.h"

#include "online/cHttp.h"
#include "online/cTxWEB.h"

#include <QHostAddress>
#include <QNetworkRequest>
#include <QUrl>

namespace {

bool loopback(const QString &host)
{
    if (host.compare(QStringLiteral("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzzHome();
    const QString text = QString::fromUtf8(fuzzBytes(data, size));
    // Every caller judges and sends the same strictly parsed address.
    const QUrl judged(text, QUrl::StrictMode);
    const bool allowed = TxWeb::UrlAllowed(judged);
    FUZZ_CHECK(allowed == TxWeb::UrlAllowed(text));
    if (!allowed)
        return 0;

    for (const bool form : { true, false }) {
        // What goes on the wire is the request's encoded address, read again by the stack.
        const QUrl sent = QUrl::fromEncoded(THttp::request(judged, form).url().toEncoded());
        const QString scheme = sent.scheme();
        const QString host = sent.host(QUrl::FullyEncoded);
        FUZZ_CHECK(scheme == QStringLiteral("https")
                   || (scheme == QStringLiteral("http") && loopback(host)));
        if (host != judged.host(QUrl::FullyEncoded))
            fuzzFail("host changed",
                     judged.host(QUrl::FullyEncoded) + QStringLiteral(" -> ") + host);
    }
    return 0;
}
