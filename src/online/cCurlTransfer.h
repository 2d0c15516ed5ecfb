#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

// One blocking HTTP transfer through libcurl. Errors are reported, never thrown.
class TCurlTransfer
{
public:
    struct Result
    {
        bool completed = false; // the exchange finished at the HTTP level
        bool timedOut = false;
        QString error; // the transport error when not completed
        long status = 0;
        QString statusText; // the reason phrase of the status line
    };

    // POSTs a form-encoded body and collects the answer body.
    static Result post(const QString &url, const QByteArray &formBody, int timeoutMs,
                       QByteArray *answer);
    // GETs url, handing the body to sink piece by piece; sink returns false to abort.
    static Result get(const QString &url, const std::function<bool(QByteArrayView)> &sink);
};
