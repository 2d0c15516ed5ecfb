// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>

class QNetworkRequest;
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
        int idleMs = 0; // the longest silence; 0 for none but the total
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
        qint64 contentLength = -1; // as the header announced; -1 without one
        qint64 received = 0;
        QByteArray sha256; // of the bytes received
    };

    using Done = std::function<void(const Result &)>;
    // Bytes received so far, on the caller's thread; later reports may be folded into one.
    using Progress = std::function<void(qint64 received)>;
    // An exchange under way. Once cancelled, it stops and hands nothing more back.
    class Transfer;
    using Handle = std::shared_ptr<Transfer>;

    // The request sent for aUrl, with a form body or without one.
    static QNetworkRequest request(const QUrl &aUrl, bool aForm);

    // A form-encoded POST; the answer body in the result.
    static Result post(const QUrl &aUrl, const QByteArray &aFormBody, const Limits &aLimits);
    static void postAsync(const QUrl &aUrl, const QByteArray &aFormBody, const Limits &aLimits,
                          QObject *aContext, Done aDone);

    // A GET whose body goes to aTargetFile (created new, 0600, in place of whatever stood
    // there), or to the result without one.
    static Result get(const QUrl &aUrl, const Limits &aLimits, const QString &aTargetFile);
    static Handle getAsync(const QUrl &aUrl, const Limits &aLimits, const QString &aTargetFile,
                           QObject *aContext, Done aDone, Progress aProgress = {});
    // The headers only: status and announced length.
    static Handle headAsync(const QUrl &aUrl, const Limits &aLimits, QObject *aContext, Done aDone);
    static void cancel(const Handle &aTransfer);
};
