#pragma once

#include "documents/cJson.h"

#include <QByteArray>
#include <QString>

#include <memory>

// Requests to the publisher's web service, its settings and whether it can be reached.
namespace TxWeb {

enum class Procs { ping };

QString ProcName(Procs Proc);

// The service base URL, ending in "/": $KEYLOFT_SERVICE_URL, else setting serviceurl,
// else the local service.
QString BaseUrl();
QString EndpointUrl();
// Only https may leave the machine; plain http is accepted for a loopback host.
bool UrlAllowed(const QString &url);

bool ServiceReachable();
void setServiceReachable(bool reachable);
// The settings of the last answer with status 200; null before one arrived.
const TJson *ServiceSettings();
void ServiceSettingsClear();

// The value of the "param" field: Base64 in lines of 76 characters joined by CR LF.
QByteArray EncodeParam(const QByteArray &json);

struct TransportError
{
    QString message;
    QString className;
    bool timedOut = false;
};

// Sends Proc to URL. Null when the transport failed, with the reason in aError.
std::unique_ptr<TJson> SyncLocal(Procs Proc, TJson *CurDataFile, bool LocalFeedback,
                                 const QString &URL, TransportError *aError);
// Sends Proc to the service; logs transport failures. Null after a time-out.
std::unique_ptr<TJson> Sync(Procs Proc, TJson *CurDataFile, bool LocalFeedback);
// True when the whole file arrived with a success status.
bool Download(const QString &UrlToDownload, const QString &TargetFullFilePath);

} // namespace TxWeb
