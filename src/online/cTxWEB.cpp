// SPDX-License-Identifier: GPL-3.0-or-later
#include "online/cTxWEB.h"

#include "core/cApp.h"
#include "core/cAppSettings.h"
#include "core/cMainThread.h"
#include "core/cTx.h"
#include "core/cTxMsgBox.h"
#include "localization/cLanguages.h"
#include "localization/cMessageIds.h"

#include <QFile>
#include <QHostAddress>
#include <QUrl>

#include <filesystem>

namespace TxWeb {

namespace {

// The settings answer: 5 s in all, 1 MiB.
constexpr THttp::Limits SettingsLimits { 5000, 1024 * 1024 };
// The MIME line length for base64, used by EncodeParam to wrap its output.
constexpr int MimeLineLength = 76;

// Transport failure, failed request or service error, answer without status.

bool reachable = false;
// The latest service settings. They are replaced by each answer that carries a 200 status, and are
// null before that and after ServiceSettingsClear.
std::unique_ptr<TJson> settings;
// settingsHook runs after each replacement of settings; errorHook receives the failure text when
// no local box is asked for.
std::function<void()> settingsHook;
std::function<void(const QString &)> errorHook;

// A loopback address, or the name that means one; any other name could resolve anywhere.
bool isLoopbackHost(const QString &host)
{
    if (host.compare(QStringLiteral("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

QString refusedUrlMessage(const QString &url)
{
    return QStringLiteral("refused service address (https is required off this machine) : ") + url;
}

// A failed request, with what the service said about it: text from the network, shown as text.
QString requestFailedText(const QString &aDetail)
{
    // Escaping keeps markup in the service's text from being rendered in the box.
    return App::msg(Msg::ServiceRequestFailed) + QStringLiteral("<br><br><b>")
        + aDetail.toHtmlEscaped() + QStringLiteral("</b>");
}

// A failure the service answered: shown in a box when asked for, else handed to the hook.
void feedback(bool LocalFeedback, const QString &aText)
{
    if (LocalFeedback)
        Tx::msgBox(aText);
    else if (errorHook)
        errorHook(aText);
}

// The variable when it is set, even empty (no service then); else the setting; else the
// address the build was given, none by default.
QString configuredUrl()
{
    const char *variable = "KEYLOFT_SERVICE_URL";
    // A variable that is set but empty yields empty, meaning no service, and the setting is not
    // consulted.
    if (qEnvironmentVariableIsSet(variable))
        return qEnvironmentVariable(variable).trimmed();
    const QString setting = App::IniRead(App::Setting::ServiceUrl);
    return setting.isEmpty() ? QStringLiteral(KEYLOFT_DEFAULT_SERVICE_URL).trimmed() : setting;
}

} // namespace

QString ProcName(Procs Proc)
{
    switch (Proc) {
    case Procs::ping:
        return QStringLiteral("ping");
    }
    // Reached only for a value outside the enumeration.
    return QString();
}

QString BaseUrl()
{
    QString url = configuredUrl();
    if (!url.isEmpty() && !url.endsWith(QLatin1Char('/')))
        url += QLatin1Char('/');
    return url;
}

bool ServiceConfigured() { return !BaseUrl().isEmpty(); }

// An empty base leaves a relative path with no host, which UrlAllowed refuses.
QString EndpointUrl() { return BaseUrl() + QStringLiteral("1/php/software-toolbox.php"); }

bool UrlAllowed(const QString &url) { return UrlAllowed(QUrl(url, QUrl::StrictMode)); }

bool UrlAllowed(const QUrl &url)
{
    if (!url.isValid() || url.host().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    return scheme == QStringLiteral("https")
        || (scheme == QStringLiteral("http") && isLoopbackHost(url.host()));
}

bool ServiceReachable() { return reachable; }

void setServiceReachable(bool value)
{
    // The write always happens on the main thread, whichever thread reports reachability.
    Tx::runOnMainThread([value] { reachable = value; });
}

const TJson *ServiceSettings() { return settings.get(); }

// Afterwards ProductNoticeCur returns None until a new answer arrives.
void ServiceSettingsClear() { settings.reset(); }

void setServiceSettingsHook(std::function<void()> aHook) { settingsHook = std::move(aHook); }

void setServiceErrorHook(std::function<void(const QString &)> aHook)
{
    errorHook = std::move(aHook);
}

// Wraps base64 into 76-character lines joined by CRLF. 200 base64 characters give 76, CRLF, 76,
// CRLF, 48, and the reserve adds 200/76*2 = 4 bytes for those breaks.
QByteArray EncodeParam(const QByteArray &json)
{
    const QByteArray base64 = json.toBase64();
    QByteArray out;
    out.reserve(base64.size() + base64.size() / MimeLineLength * 2);
    for (qsizetype i = 0; i < base64.size(); i += MimeLineLength) {
        if (i > 0)
            out += "\r\n";
        out += base64.mid(i, MimeLineLength);
    }
    return out;
}

namespace {

// The request as it goes out: the very address that was judged, and the form body.
struct Outgoing
{
    QUrl url;
    QByteArray body;
};

Outgoing prepare(Procs Proc, TJson *CurDataFile, const QString &URL)
{
    TJson ownRequest;
    // When CurDataFile is given, proc and os are written into the caller's record and remain
    // there.
    TJson &request = CurDataFile ? *CurDataFile : ownRequest;
    request.DataSet(QStringLiteral("proc"), ProcName(Proc));
    request.DataSet(QStringLiteral("os"), Tx::OSName());
    const QByteArray param = EncodeParam(request.JSonString().toUtf8());
    // Percent-encoding keeps the base64 '+', '/' and '=' and the CRLF breaks intact through form
    // decoding.
    return { QUrl(URL, QUrl::StrictMode),
             "param=" + QUrl::toPercentEncoding(QString::fromLatin1(param)) };
}

} // namespace

std::unique_ptr<TJson> ApplyAnswer(const THttp::Result &result, bool LocalFeedback,
                                   TransportError *aError)
{
    // No HTTP answer: the service is marked unreachable and null is returned, with a class name
    // the log uses to tell time-out, size cut and transport failure apart.
    if (!result.completed) {
        setServiceReachable(false);
        if (aError) {
            *aError = { result.error,
                        result.timedOut       ? QStringLiteral("ETimeout")
                            : result.tooLarge ? QStringLiteral("ETooLarge")
                                              : QStringLiteral("ETransport"),
                        result.timedOut };
        }
        return nullptr;
    }
    // Any HTTP answer, even one with a non-200 status, marks the service reachable.
    setServiceReachable(true);
    auto answer = std::make_unique<TJson>();

    // A non-200 status gives err "3" and leaves the stored settings as they were.
    if (result.status != 200) {
        Tx::logadd(QStringLiteral("[cTxWeb] Sync - StatusCode is wrong : ")
                   + QString::number(result.status));
        Tx::logadd(QStringLiteral("[cTxWeb] Sync - StatusCode is wrong - JSON : ")
                   + answer->JSonString());
        answer->DataSet(QStringLiteral("err"), QStringLiteral("3"));
        answer->DataSet(QStringLiteral("errmsgid"), QString::number(Msg::ServiceRequestFailed));
        feedback(LocalFeedback,
                 requestFailedText(QString::number(result.status) + QStringLiteral(" : ")
                                   + result.statusText));
        return answer;
    }

    QByteArray base64 = result.body;
    // Line breaks are stripped before strict decoding. Invalid base64 loads an empty string, which
    // leads to the err-missing branch below.
    base64.replace("\r", "").replace("\n", "");
    const auto decoded =
        QByteArray::fromBase64Encoding(base64, QByteArray::AbortOnBase64DecodingErrors);
    answer->LoadFromString(decoded ? QString::fromUtf8(*decoded) : QString());

    // Settings are replaced before err is examined, so an answer that reports an error still
    // updates them.
    settings = std::make_unique<TJson>(answer->DataGet(QStringLiteral("settings")));
    answer->DataRemove(QStringLiteral("settings"));
    if (settingsHook)
        settingsHook();

    const QString err = answer->DataGet(QStringLiteral("err"));
    // A missing err becomes -1, an incomplete answer marked "2". A present err goes through
    // Tx::intValue with 0 as the fallback: 0 keeps "0", and any other value becomes "4" with the
    // service's code in backerr.
    const int status = err.isEmpty() ? -1 : Tx::intValue(err, 0);
    if (status == -1) {
        answer->DataSet(QStringLiteral("err"), QStringLiteral("2"));
        answer->DataSet(QStringLiteral("errmsgid"), QString::number(Msg::ServiceAnswerIncomplete));
        feedback(LocalFeedback, App::msg(Msg::ServiceAnswerIncomplete));
    } else if (status == 0) {
        answer->DataSet(QStringLiteral("err"), QStringLiteral("0"));
    } else {
        answer->DataSet(QStringLiteral("err"), QStringLiteral("4"));
        answer->DataSet(QStringLiteral("backerr"), QString::number(status));
        answer->DataSet(QStringLiteral("errmsgid"), QString::number(Msg::ServiceRequestFailed));
        feedback(LocalFeedback, requestFailedText(answer->DataGet(QStringLiteral("errtext"))));
    }
    return answer;
}

namespace {

// Sync's answer to a transport failure: the log, then none after a time-out, else a record
// that says so.
std::unique_ptr<TJson> transportFailure(Procs Proc, const TransportError &error)
{
    Tx::logadd(QStringLiteral("***"));
    Tx::logadd(QStringLiteral("[cTxWeb] Sync - error :  proc : ") + ProcName(Proc));
    Tx::logadd(QStringLiteral("[cTxWeb] Sync - ") + error.message);
    Tx::logadd(QStringLiteral("[cTxWeb] Sync - Error ClassName : ") + error.className);
    Tx::logadd(QString());
    // After a time-out Sync returns null, which callers can tell apart from the err "1" record
    // given for other transport failures.
    if (error.timedOut)
        return nullptr;
    auto answer = std::make_unique<TJson>();
    answer->DataSet(QStringLiteral("err"), QStringLiteral("1"));
    answer->DataSet(QStringLiteral("errmsgid"), QString::number(Msg::ServiceUnreachable));
    return answer;
}

const TransportError refused(const QUrl &url)
{
    return { refusedUrlMessage(url.toString()), QStringLiteral("EInsecureUrl"), false };
}

} // namespace

std::unique_ptr<TJson> SyncLocal(Procs Proc, TJson *CurDataFile, bool LocalFeedback,
                                 const QString &URL, TransportError *aError)
{
    const Outgoing outgoing = prepare(Proc, CurDataFile, URL);
    // The check is made on the same QUrl that is sent, so the address judged and the address used
    // cannot differ.
    if (!UrlAllowed(outgoing.url)) {
        setServiceReachable(false);
        if (aError)
            *aError = refused(outgoing.url);
        return nullptr;
    }
    // Blocks the calling thread for up to 5 s, plus waitFor's margin.
    return ApplyAnswer(THttp::post(outgoing.url, outgoing.body, SettingsLimits), LocalFeedback,
                       aError);
}

std::unique_ptr<TJson> Sync(Procs Proc, TJson *CurDataFile, bool LocalFeedback)
{
    TransportError error;
    std::unique_ptr<TJson> answer =
        SyncLocal(Proc, CurDataFile, LocalFeedback, EndpointUrl(), &error);
    // ApplyAnswer returns a record for success and for every answered error. Only its null result
    // goes to transportFailure.
    return answer ? std::move(answer) : transportFailure(Proc, error);
}

void SyncAsync(Procs Proc, QObject *aContext, std::function<void(std::unique_ptr<TJson>)> aDone)
{
    const Outgoing outgoing = prepare(Proc, nullptr, EndpointUrl());
    if (!UrlAllowed(outgoing.url)) {
        setServiceReachable(false);
        // On a refused address, aDone runs right away on the caller's thread, before SyncAsync
        // returns; otherwise it runs later, on the application's thread.
        aDone(transportFailure(Proc, refused(outgoing.url)));
        return;
    }
    THttp::postAsync(outgoing.url, outgoing.body, SettingsLimits, aContext,
                     [Proc, done = std::move(aDone)](const THttp::Result &result) {
                         TransportError error;
                         std::unique_ptr<TJson> answer = ApplyAnswer(result, false, &error);
                         done(answer ? std::move(answer) : transportFailure(Proc, error));
                     });
}

namespace {

// The file is replaced only by a whole, successful download; the old one stays otherwise.
bool downloaded(const THttp::Result &result, const QString &part, const QString &target,
                const QUrl &url)
{
    // Only a 2xx status counts, so a redirect, which is not followed, fails here.
    const bool ok = result.completed && result.status >= 200 && result.status <= 299;
    if (!result.completed)
        Tx::logadd(QStringLiteral("[cTxWeb] Download - ") + result.error + QStringLiteral(" : ")
                   + url.toString());
    else if (!ok)
        Tx::logadd(QStringLiteral("[cTxWeb] Download - status ") + QString::number(result.status)
                   + QStringLiteral(" : ") + url.toString());
    std::error_code error;
    // The part file lies beside the target, so the rename replaces the target in a single step.
    if (ok)
        std::filesystem::rename(QFile::encodeName(part).toStdString(),
                                QFile::encodeName(target).toStdString(), error);
    if (!ok || error) {
        QFile::remove(part);
        if (error)
            Tx::logadd(QStringLiteral("[cTxWeb] Download - cannot replace ") + target);
        return false;
    }
    return true;
}

// "/x/map.db" becomes "/x/map.db.part".
QString partFile(const QString &target) { return target + QStringLiteral(".part"); }

} // namespace

bool Download(const QString &UrlToDownload, const QString &TargetFullFilePath,
              const THttp::Limits &aLimits)
{
    // reachable starts false, so nothing is downloaded before an exchange with the service has
    // succeeded.
    if (!ServiceReachable())
        return false;
    const QUrl url(UrlToDownload, QUrl::StrictMode);
    if (!UrlAllowed(url)) {
        Tx::logadd(QStringLiteral("[cTxWeb] Download - ") + refusedUrlMessage(UrlToDownload));
        return false;
    }
    const QString part = partFile(TargetFullFilePath);
    // THttp::get removes any leftover part file and creates a new one.
    return downloaded(THttp::get(url, aLimits, part), part, TargetFullFilePath, url);
}

void DownloadAsync(const QString &UrlToDownload, const QString &TargetFullFilePath,
                   const THttp::Limits &aLimits, QObject *aContext, std::function<void(bool)> aDone)
{
    const QUrl url(UrlToDownload, QUrl::StrictMode);
    // The refused address is logged only when the service is reachable. In both refusals aDone
    // runs right away, before DownloadAsync returns.
    if (!ServiceReachable() || !UrlAllowed(url)) {
        if (ServiceReachable())
            Tx::logadd(QStringLiteral("[cTxWeb] Download - ") + refusedUrlMessage(UrlToDownload));
        aDone(false);
        return;
    }
    const QString part = partFile(TargetFullFilePath);
    // The handle is not kept, so this download cannot be cancelled; done is dropped only when
    // aContext is destroyed.
    THttp::getAsync(url, aLimits, part, aContext,
                    [part, target = TargetFullFilePath, url,
                     done = std::move(aDone)](const THttp::Result &result) {
                        done(downloaded(result, part, target, url));
                    });
}

} // namespace TxWeb
