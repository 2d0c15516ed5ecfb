#include "online/cHttp.h"

#include "online/cNetworkThread.h"

#include <QCoreApplication>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>

#include <chrono>
#include <future>
#include <memory>

namespace {

struct Exchange
{
    QUrl url;
    bool isPost = false;
    QByteArray body;
    THttp::Limits limits;
    QString targetFile;
};

// An HTTP status arrived and the transfer was not cut: the exchange completed, whatever
// the status says.
bool completedAtHttpLevel(const QNetworkReply *reply, const THttp::Result &result)
{
    if (result.status <= 0 || result.timedOut || result.tooLarge)
        return false;
    const QNetworkReply::NetworkError error = reply->error();
    return error == QNetworkReply::NoError || error >= QNetworkReply::ContentAccessDenied;
}

// Runs on the network thread; finish is called there once, with the result.
void start(QNetworkAccessManager &manager, const Exchange &exchange,
           std::function<void(const THttp::Result &)> finish)
{
    QNetworkRequest request(exchange.url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::ManualRedirectPolicy);
    if (exchange.isPost)
        request.setHeader(QNetworkRequest::ContentTypeHeader,
                          QByteArrayLiteral("application/x-www-form-urlencoded"));

    auto result = std::make_shared<THttp::Result>();
    std::shared_ptr<QFile> file;
    if (!exchange.targetFile.isEmpty()) {
        file = std::make_shared<QFile>(exchange.targetFile);
        if (!file->open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            result->error = file->errorString() + QStringLiteral(" : ") + exchange.targetFile;
            finish(*result);
            return;
        }
    }

    QNetworkReply *reply =
        exchange.isPost ? manager.post(request, exchange.body) : manager.get(request);
    auto *deadline = new QTimer(reply);
    deadline->setSingleShot(true);
    QObject::connect(deadline, &QTimer::timeout, reply, [reply, result] {
        result->timedOut = true;
        reply->abort();
    });
    deadline->start(exchange.limits.totalMs);

    // Taken as it comes, so that an endless answer stops at the cap.
    auto received = std::make_shared<qint64>(0);
    const auto take = [reply, result, file, received, max = exchange.limits.maxBytes] {
        const QByteArray piece = reply->readAll();
        *received += piece.size();
        if (*received > max) {
            result->tooLarge = true;
            reply->abort();
            return;
        }
        if (file) {
            if (file->write(piece) != piece.size()) {
                result->error = file->errorString();
                reply->abort();
            }
        } else {
            result->body += piece;
        }
    };
    QObject::connect(reply, &QNetworkReply::readyRead, reply, take);
    QObject::connect(reply, &QNetworkReply::finished, reply, [reply, result, file, take, finish] {
        if (!result->tooLarge && result->error.isEmpty() && reply->bytesAvailable() > 0)
            take();
        if (file)
            file->close();
        result->status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        result->statusText =
            reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
        const bool writeFailed = !result->error.isEmpty();
        result->completed = !writeFailed && completedAtHttpLevel(reply, *result);
        if (!result->completed && result->error.isEmpty())
            result->error = result->tooLarge ? QStringLiteral("answer beyond its size limit")
                : result->timedOut ? QStringLiteral("no whole answer within its time limit")
                                   : reply->errorString();
        reply->deleteLater();
        finish(*result);
    });
}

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

// The result reaches done on the application's thread, unless the context is gone by then.
void handOver(Exchange exchange, QObject *aContext, THttp::Done aDone)
{
    QPointer<QObject> context(aContext);
    TNetworkThread::instance().post([exchange = std::move(exchange), context,
                                     done = std::move(aDone)](QNetworkAccessManager &manager) {
        start(manager, exchange, [context, done](const THttp::Result &result) {
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [context, done, result] {
                    if (context)
                        done(result);
                },
                Qt::QueuedConnection);
        });
    });
}

} // namespace

THttp::Result THttp::post(const QUrl &aUrl, const QByteArray &aFormBody, const Limits &aLimits)
{
    return waitFor({ aUrl, true, aFormBody, aLimits, QString() });
}

void THttp::postAsync(const QUrl &aUrl, const QByteArray &aFormBody, const Limits &aLimits,
                      QObject *aContext, Done aDone)
{
    handOver({ aUrl, true, aFormBody, aLimits, QString() }, aContext, std::move(aDone));
}

THttp::Result THttp::get(const QUrl &aUrl, const Limits &aLimits, const QString &aTargetFile)
{
    return waitFor({ aUrl, false, QByteArray(), aLimits, aTargetFile });
}

void THttp::getAsync(const QUrl &aUrl, const Limits &aLimits, const QString &aTargetFile,
                     QObject *aContext, Done aDone)
{
    handOver({ aUrl, false, QByteArray(), aLimits, aTargetFile }, aContext, std::move(aDone));
}
