// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "documents/cJson.h"
#include "online/cHttp.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>

class QObject;
class QUrl;

// Requests to the publisher's web service, its settings and whether it can be reached.
namespace TxWeb {

enum class Procs { ping };

QString ProcName(Procs Proc);

// The service base URL, ending in "/": $KEYLOFT_SERVICE_URL when it is set (set empty, there
// is no service), else setting serviceurl, else the address the build was given; empty when
// there is none.
QString BaseUrl();
// Without a service Keyloft makes no request at all.
bool ServiceConfigured();
QString EndpointUrl();
// Only https may leave the machine; plain http is accepted for a loopback host. Requests
// are sent to the very QUrl that was judged.
bool UrlAllowed(const QString &url);
bool UrlAllowed(const QUrl &url);

bool ServiceReachable();
void setServiceReachable(bool reachable);
// The settings of the last answer with status 200; null before one arrived.
const TJson *ServiceSettings();
void ServiceSettingsClear();
// Called each time an answer brought the service's settings, on the thread that asked.
void setServiceSettingsHook(std::function<void()> aHook);
// Called, on the thread that asked, with the text of the box that an answer telling of a
// failure shows when it was asked for without boxes (LocalFeedback false).
void setServiceErrorHook(std::function<void(const QString &)> aHook);

// The value of the "param" field: Base64 in lines of 76 characters joined by CR LF.
QByteArray EncodeParam(const QByteArray &json);

struct TransportError
{
    QString message;
    QString className;
    bool timedOut = false;
};

// What a finished exchange means, on the caller's thread: the reachable flag, the service
// settings, the log and, with LocalFeedback, the boxes. Null after a transport failure, told
// in aError.
std::unique_ptr<TJson> ApplyAnswer(const THttp::Result &result, bool LocalFeedback,
                                   TransportError *aError);

// Sends Proc to URL. Null when the transport failed, with the reason in aError.
std::unique_ptr<TJson> SyncLocal(Procs Proc, TJson *CurDataFile, bool LocalFeedback,
                                 const QString &URL, TransportError *aError);
// Sends Proc to the service and waits, 5 s at most, without an event loop; logs transport
// failures. Null after a time-out.
std::unique_ptr<TJson> Sync(Procs Proc, TJson *CurDataFile, bool LocalFeedback);
// The same without waiting and without boxes: done gets Sync's result later, on the
// interface thread, unless aContext is gone by then.
void SyncAsync(Procs Proc, QObject *aContext, std::function<void(std::unique_ptr<TJson>)> aDone);

// What the resource pack may take: 60 s in all, 50 MiB.
inline constexpr THttp::Limits PackLimits { 60000, 50 * 1024 * 1024 };
// True when the whole file arrived with a success status within the limits; only then is
// the target replaced, so a failed download keeps the file there was.
bool Download(const QString &UrlToDownload, const QString &TargetFullFilePath,
              const THttp::Limits &aLimits = PackLimits);
// The same without waiting; done gets the outcome later on the interface thread.
void DownloadAsync(const QString &UrlToDownload, const QString &TargetFullFilePath,
                   const THttp::Limits &aLimits, QObject *aContext,
                   std::function<void(bool)> aDone);

} // namespace TxWeb
