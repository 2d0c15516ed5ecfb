#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <functional>

class QObject;

// HTTP exchanges on Keyloft's own network thread. A caller either waits for the result
// without an event loop of its own, or is handed it later on its thread; the network thread
// only moves bytes and never logs or touches the interface. Every exchange has a total time
// limit and a size cap, and redirects are not followed.
class THttp
{
public:
    struct Limits
    {
        int totalMs = 5000;
        qint64 maxBytes = 1024 * 1024;
    };

    struct Result
    {
        bool completed = false; // the exchange finished at the HTTP level
        bool timedOut = false;
        bool tooLarge = false;
        QString error; // why it did not complete
        int status = 0;
        QString statusText;
        QByteArray body; // empty when the body went to a file
    };

    using Done = std::function<void(const Result &)>;

    // A form-encoded POST; the answer body in the result.
    static Result post(const QUrl &aUrl, const QByteArray &aFormBody, const Limits &aLimits);
    static void postAsync(const QUrl &aUrl, const QByteArray &aFormBody, const Limits &aLimits,
                          QObject *aContext, Done aDone);

    // A GET whose body goes to aTargetFile (created anew), or to the result without one.
    static Result get(const QUrl &aUrl, const Limits &aLimits, const QString &aTargetFile);
    static void getAsync(const QUrl &aUrl, const Limits &aLimits, const QString &aTargetFile,
                         QObject *aContext, Done aDone);
};
