/*
 * Performs one blocking HTTP POST or GET through libcurl's easy interface and reports the outcome
 * in a TCurlTransfer::Result instead of throwing. Each public call gets a fresh handle from
 * newHandle, which first runs the library's global setup once per process, then sets its own
 * method-specific options and hands an Exchange to perform. perform connects receiveBody and
 * receiveHeader to that Exchange, runs the transfer, and turns either the curl error code or the
 * response code and captured status line into the result. CurlDeleter frees the handle when the
 * public call returns.
 */
#include "online/cCurlTransfer.h"

#include <QList>

#include <curl/curl.h>

#include <memory>
#include <mutex>

namespace {

// call_once runs curl_global_init a single time even when several threads reach their first
// transfer together; the others wait until it has finished.
void ensureGlobalInit()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Lets unique_ptr free an easy handle with curl_easy_cleanup, so every return path in post and get
// releases it.
struct CurlDeleter
{
    void operator()(CURL *curl) const { curl_easy_cleanup(curl); }
};

// Both callbacks reach this through their user pointer: sink takes the body bytes, statusLine
// keeps the latest status line. It lives on the caller's stack only while perform runs.
struct Exchange
{
    const std::function<bool(QByteArrayView)> *sink = nullptr;
    QByteArray statusLine;
};

// If the sink returns false, 0 is returned instead of the byte count, which makes libcurl abort
// with a write error; perform then reports the transfer as not completed.
size_t receiveBody(char *data, size_t size, size_t count, void *user)
{
    auto *exchange = static_cast<Exchange *>(user);
    const size_t bytes = size * count;
    return (*exchange->sink)(QByteArrayView(data, qsizetype(bytes))) ? bytes : 0;
}

// Called once per header line, so a later status line (for example after an interim 100 response)
// replaces an earlier one. Returning the full size keeps the transfer going.
size_t receiveHeader(char *data, size_t size, size_t count, void *user)
{
    auto *exchange = static_cast<Exchange *>(user);
    const QByteArrayView line(data, qsizetype(size * count));
    if (line.startsWith("HTTP/"))
        exchange->statusLine = line.trimmed().toByteArray();
    return size * count;
}

TCurlTransfer::Result perform(CURL *curl, Exchange &exchange)
{
    char errorBuffer[CURL_ERROR_SIZE] = {};
    // NOSIGNAL keeps libcurl from using signals, which it needs when transfers run outside the
    // main thread; the protocol list makes any URL other than http or https fail.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, receiveBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &exchange);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, receiveHeader);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &exchange);

    TCurlTransfer::Result result;
    const CURLcode code = curl_easy_perform(curl);
    if (code != CURLE_OK) {
        // Only CURLE_OPERATION_TIMEDOUT sets timedOut. The error is the code's generic text,
        // followed by the handle's more specific message when libcurl wrote one.
        result.timedOut = code == CURLE_OPERATION_TIMEDOUT;
        result.error = QString::fromUtf8(curl_easy_strerror(code));
        if (errorBuffer[0])
            result.error += QStringLiteral(": ") + QString::fromUtf8(errorBuffer).trimmed();
        return result;
    }
    // Completed means an HTTP answer arrived, 4xx and 5xx included; callers judge the status
    // themselves.
    result.completed = true;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &result.status);
    // "HTTP/1.1 404 Not Found": the reason phrase follows the second blank.
    const QList<QByteArray> parts = exchange.statusLine.split(' ');
    // Trace: "HTTP/1.1 404 Not Found" splits into four parts, and the offset 8+3+2 = 13 leaves
    // "Not Found". "HTTP/2 200" has only two parts and leaves statusText empty.
    if (parts.size() > 2)
        result.statusText =
            QString::fromLatin1(exchange.statusLine.mid(parts[0].size() + parts[1].size() + 2));
    return result;
}

using CurlHandle = std::unique_ptr<CURL, CurlDeleter>;

CurlHandle newHandle(const QByteArray &url)
{
    ensureGlobalInit();
    CurlHandle curl(curl_easy_init());
    if (curl)
        curl_easy_setopt(curl.get(), CURLOPT_URL, url.constData());
    return curl;
}

TCurlTransfer::Result noClient()
{
    return TCurlTransfer::Result {
        false, false, QStringLiteral("cannot start an HTTP client"), 0, {}
    };
}

} // namespace

TCurlTransfer::Result TCurlTransfer::post(const QString &url, const QByteArray &formBody,
                                          int timeoutMs, QByteArray *answer)
{
    const QByteArray address = url.toUtf8();
    const CurlHandle curl = newHandle(address);
    if (!curl)
        return noClient();
    // libcurl does not copy POSTFIELDS data; formBody is a parameter, so it outlives perform.
    curl_easy_setopt(curl.get(), CURLOPT_POSTFIELDS, formBody.constData());
    curl_easy_setopt(curl.get(), CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(formBody.size()));
    curl_easy_setopt(curl.get(), CURLOPT_TIMEOUT_MS, long(timeoutMs));

    // collect never refuses, so a POST ends only by finishing, failing or reaching timeoutMs.
    // answer must not be null; pieces are appended to whatever it already holds.
    const std::function<bool(QByteArrayView)> collect = [answer](QByteArrayView piece) {
        answer->append(piece);
        return true;
    };
    Exchange exchange { &collect, {} };
    return perform(curl.get(), exchange);
}

TCurlTransfer::Result TCurlTransfer::get(const QString &url,
                                         const std::function<bool(QByteArrayView)> &sink)
{
    const QByteArray address = url.toUtf8();
    const CurlHandle curl = newHandle(address);
    if (!curl)
        return noClient();
    // A stalled download gives up instead of blocking the interface for good.
    curl_easy_setopt(curl.get(), CURLOPT_CONNECTTIMEOUT_MS, 5000L);
    // The GET has no total limit. With a limit of 1 byte/s over 30 s, about 30 s of silence aborts
    // it with CURLE_OPERATION_TIMEDOUT, so timedOut is set.
    curl_easy_setopt(curl.get(), CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl.get(), CURLOPT_LOW_SPEED_TIME, 30L);

    Exchange exchange { &sink, {} };
    return perform(curl.get(), exchange);
}
