// SPDX-License-Identifier: GPL-3.0-or-later
#include "online/cHttp.h"

#include "online/cNetworkThread.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>

// Shared between the caller's handle and the lambdas on the network thread. cancelled may be set
// from any thread. reply is written in start and read in cancel's posted task, both on the network
// thread, and it becomes null once the finished reply is deleted, so a late cancel aborts nothing.
class THttp::Transfer
{
public:
    std::atomic<bool> cancelled { false };
    // Network thread only.
    QPointer<QNetworkReply> reply;
};

namespace {

enum class Method { Get, Post, Head };

// Everything start needs, moved into the task posted to the network thread. transfer stays null
// for the blocking calls, which cannot be cancelled.
struct Exchange
{
    QUrl url;
    Method method = Method::Get;
    QByteArray body;
    THttp::Limits limits;
    QString targetFile;
    // Called on the network thread.
    std::function<void(qint64)> progress;
    THttp::Handle transfer;
};

QNetworkReply *send(QNetworkAccessManager &manager, const QNetworkRequest &request,
                    const Exchange &exchange)
{
    switch (exchange.method) {
    case Method::Post:
        return manager.post(request, exchange.body);
    case Method::Head:
        return manager.head(request);
    case Method::Get:
        break;
    }
    return manager.get(request);
}

// An HTTP status arrived and the transfer was not cut: the exchange completed, whatever
// the status says.
bool completedAtHttpLevel(const QNetworkReply *reply, const THttp::Result &result)
{
    // A status of 0 means no HTTP answer arrived. A time-out or a size cut aborts the reply even
    // after its status, and both count as incomplete.
    if (result.status <= 0 || result.timedOut || result.tooLarge)
        return false;
    const QNetworkReply::NetworkError error = reply->error();
    // Codes below ContentAccessDenied are connection and proxy failures. From it on come the
    // content, protocol and server errors Qt raises for HTTP error statuses, so a 404 answer with
    // its body still counts as completed.
    return error == QNetworkReply::NoError || error >= QNetworkReply::ContentAccessDenied;
}

// The file the body goes to, or null with the reason in the result.
std::shared_ptr<QFile> targetOpen(const Exchange &exchange, THttp::Result &result)
{
    // A new file of the user's alone: whatever stands at the name goes first, a link
    // included (never what it points to), and NewOnly neither follows one nor truncates.
    QFile::remove(exchange.targetFile);
    // Shared so that the readyRead and finished lambdas write to and close the same file.
    auto file = std::make_shared<QFile>(exchange.targetFile);
    if (!file->open(QIODevice::WriteOnly | QIODevice::NewOnly,
                    QFile::ReadOwner | QFile::WriteOwner)) {
        result.error = file->errorString() + QStringLiteral(" : ") + exchange.targetFile;
        return nullptr;
    }
    return file;
}

// Starts the exchange's clocks on reply: the total limit, and the idle one when it has one,
// which is returned for the reads to restart.
QTimer *limitsStart(QNetworkReply *reply, const Exchange &exchange,
                    const std::shared_ptr<THttp::Result> &result)
{
    // Both timers run expire. reply is their parent, so they are destroyed with it and never fire
    // after it is gone.
    const auto expire = [reply, result] {
        result->timedOut = true;
        reply->abort();
    };
    auto *deadline = new QTimer(reply);
    deadline->setSingleShot(true);
    QObject::connect(deadline, &QTimer::timeout, reply, expire);
    deadline->start(exchange.limits.totalMs);
    QTimer *idle = nullptr;
    if (exchange.limits.idleMs > 0) {
        idle = new QTimer(reply);
        idle->setSingleShot(true);
        QObject::connect(idle, &QTimer::timeout, reply, expire);
        // take restarts the idle timer on each readyRead, so it fires only after idleMs with no
        // data. The deadline counts from the send, whatever arrives.
        idle->start(exchange.limits.idleMs);
    }
    return idle;
}

// What the finished reply tells: length, status, and whether and why it did not complete.
void resultFill(const QNetworkReply *reply, const std::shared_ptr<THttp::Result> &result)
{
    bool announced = false;
    // Without a Content-Length header, toLongLong leaves announced false and the length becomes
    // -1.
    const qint64 length =
        reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&announced);
    result->contentLength = announced ? length : -1;
    result->status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    result->statusText = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
    // By now error can only have been set by a short write in take, because a cancelled exchange
    // or a target file that fails to open returns before the reply is sent.
    const bool writeFailed = !result->error.isEmpty();
    result->completed = !writeFailed && completedAtHttpLevel(reply, *result);
    // The size cut and the time-out both aborted the reply, so they are named first; the reply's
    // own errorString would only report the abort.
    if (!result->completed && result->error.isEmpty())
        result->error = result->tooLarge ? QStringLiteral("answer beyond its size limit")
            : result->timedOut           ? QStringLiteral("no whole answer within its time limit")
                                         : reply->errorString();
}

// Runs on the network thread; finish is called there once, with the result.
void start(QNetworkAccessManager &manager, const Exchange &exchange,
           std::function<void(const THttp::Result &)> finish)
{
    const QNetworkRequest request = THttp::request(exchange.url, exchange.method == Method::Post);

    auto result = std::make_shared<THttp::Result>();
    // A cancel can arrive between posting and running. Then nothing is sent, and handOver drops
    // the result anyway because cancelled is set.
    if (exchange.transfer && exchange.transfer->cancelled) {
        result->error = QStringLiteral("cancelled");
        finish(*result);
        return;
    }
    std::shared_ptr<QFile> file;
    if (!exchange.targetFile.isEmpty()) {
        file = targetOpen(exchange, *result);
        if (!file) {
            finish(*result);
            return;
        }
    }

    QNetworkReply *reply = send(manager, request, exchange);
    // Recorded so that a cancel posted later can abort this reply.
    if (exchange.transfer)
        exchange.transfer->reply = reply;
    QTimer *idle = limitsStart(reply, exchange, result);

    // Taken as it comes, so that an endless answer stops at the cap.
    auto hash = std::make_shared<QCryptographicHash>(QCryptographicHash::Sha256);
    // The cap is checked after counting and before hashing or storing, so a piece that crosses it
    // is dropped whole. With maxBytes 1048576, 1000000 received and a 100000-byte piece, received
    // becomes 1100000 and tooLarge is set, and nothing of that piece is kept.
    const auto take = [reply, result, file, hash, idle, progress = exchange.progress,
                       max = exchange.limits.maxBytes] {
        if (idle)
            idle->start();
        const QByteArray piece = reply->readAll();
        result->received += piece.size();
        if (result->received > max) {
            result->tooLarge = true;
            reply->abort();
            return;
        }
        hash->addData(piece);
        if (progress)
            progress(result->received);
        if (file) {
            // A short write records the file's error and aborts, so resultFill reports the
            // exchange as not completed.
            if (file->write(piece) != piece.size()) {
                result->error = file->errorString();
                reply->abort();
            }
        } else {
            result->body += piece;
        }
    };
    // Using reply as the context keeps the lambdas on the network thread and disconnects them when
    // the reply is deleted.
    QObject::connect(reply, &QNetworkReply::readyRead, reply, take);
    QObject::connect(
        reply, &QNetworkReply::finished, reply, [reply, result, file, hash, take, finish] {
            // Bytes still buffered at finish are taken, unless the exchange was already cut for
            // size or by a write error.
            if (!result->tooLarge && result->error.isEmpty() && reply->bytesAvailable() > 0)
                take();
            if (file)
                file->close();
            result->sha256 = hash->result();
            resultFill(reply, result);
            // deleteLater, because the reply is emitting the signal being handled; its timers go
            // with it.
            reply->deleteLater();
            finish(*result);
        });
}

// Blocks the calling thread on a future, so no event loop is needed. Called on the network thread
// itself, it would wait behind its own queued task and return the stuck result.
THttp::Result waitFor(Exchange exchange)
{
    auto promise = std::make_shared<std::promise<THttp::Result>>();
    std::future<THttp::Result> future = promise->get_future();
    const int totalMs = exchange.limits.totalMs;
    TNetworkThread::instance().post(
        [exchange = std::move(exchange), promise](QNetworkAccessManager &manager) {
            start(manager, exchange,
                  [promise](const THttp::Result &result) { promise->set_value(result); });
        });
    // The exchange ends itself at its limit; the margin only guards against a stuck thread.
    if (future.wait_for(std::chrono::milliseconds(totalMs + 5000)) != std::future_status::ready) {
        THttp::Result stuck;
        stuck.timedOut = true;
        stuck.error = QStringLiteral("the network thread did not answer");
        return stuck;
    }
    return future.get();
}

// The result reaches done on the application's thread, unless the context is gone or the
// transfer was cancelled by then; progress reports likewise.
THttp::Handle handOver(Exchange exchange, QObject *aContext, THttp::Done aDone,
                       THttp::Progress aProgress = {})
{
    auto transfer = std::make_shared<THttp::Transfer>();
    // The QPointer becomes null when the context object is destroyed, which drops both done and
    // progress reports.
    QPointer<QObject> context(aContext);
    if (aProgress) {
        // One report waits on the caller's thread at most; it carries the latest count.
        auto latest = std::make_shared<std::atomic<qint64>>(0);
        auto waiting = std::make_shared<std::atomic<bool>>(false);
        // Runs on the network thread for each piece. It always stores the latest count but queues
        // a report only when none is pending, so counts of 10, 20 and 30 KB arriving before the
        // application thread runs give one report of 30 KB.
        exchange.progress = [transfer, context, latest, waiting,
                             progress = std::move(aProgress)](qint64 received) {
            latest->store(received);
            if (waiting->exchange(true))
                return;
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [transfer, context, latest, waiting, progress] {
                    // Cleared before the count is read, so a count stored after this point queues
                    // a new report instead of being lost.
                    waiting->store(false);
                    if (context && !transfer->cancelled)
                        progress(latest->load());
                },
                Qt::QueuedConnection);
        };
    }
    exchange.transfer = transfer;
    TNetworkThread::instance().post([exchange = std::move(exchange), context, transfer,
                                     done = std::move(aDone)](QNetworkAccessManager &manager) {
        start(manager, exchange, [context, transfer, done](const THttp::Result &result) {
            // Queued to the application object, so done runs on that object's thread, whichever
            // thread started the transfer.
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [context, transfer, done, result] {
                    // Checked at delivery, so a cancel or a lost context after the network has
                    // finished still keeps done from running.
                    if (context && !transfer->cancelled)
                        done(result);
                },
                Qt::QueuedConnection);
        });
    });
    return transfer;
}

} // namespace

// With the manual policy, a 3xx answer comes back as it is, with its own status, and is not
// followed.
QNetworkRequest THttp::request(const QUrl &aUrl, bool aForm)
{
    QNetworkRequest request(aUrl);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::ManualRedirectPolicy);
    if (aForm)
        request.setHeader(QNetworkRequest::ContentTypeHeader,
                          QByteArrayLiteral("application/x-www-form-urlencoded"));
    return request;
}

THttp::Result THttp::post(const QUrl &aUrl, const QByteArray &aFormBody, const Limits &aLimits)
{
    // progress and transfer stay empty: no reports and nothing to cancel.
    return waitFor({ aUrl, Method::Post, aFormBody, aLimits, QString(), {}, {} });
}

void THttp::postAsync(const QUrl &aUrl, const QByteArray &aFormBody, const Limits &aLimits,
                      QObject *aContext, Done aDone)
{
    handOver({ aUrl, Method::Post, aFormBody, aLimits, QString(), {}, {} }, aContext,
             std::move(aDone));
}

THttp::Result THttp::get(const QUrl &aUrl, const Limits &aLimits, const QString &aTargetFile)
{
    return waitFor({ aUrl, Method::Get, QByteArray(), aLimits, aTargetFile, {}, {} });
}

THttp::Handle THttp::getAsync(const QUrl &aUrl, const Limits &aLimits, const QString &aTargetFile,
                              QObject *aContext, Done aDone, Progress aProgress)
{
    return handOver({ aUrl, Method::Get, QByteArray(), aLimits, aTargetFile, {}, {} }, aContext,
                    std::move(aDone), std::move(aProgress));
}

THttp::Handle THttp::headAsync(const QUrl &aUrl, const Limits &aLimits, QObject *aContext,
                               Done aDone)
{
    return handOver({ aUrl, Method::Head, QByteArray(), aLimits, QString(), {}, {} }, aContext,
                    std::move(aDone));
}

// exchange(true) lets only the first cancel post an abort, and a null handle is ignored. The abort
// runs on the network thread, where reply may be touched; an exchange that has not started yet
// sees cancelled in start and sends nothing.
void THttp::cancel(const Handle &aTransfer)
{
    if (!aTransfer || aTransfer->cancelled.exchange(true))
        return;
    TNetworkThread::instance().post([aTransfer](QNetworkAccessManager &) {
        if (aTransfer->reply)
            aTransfer->reply->abort();
    });
}
