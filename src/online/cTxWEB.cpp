#include "online/cTxWEB.h"

#include "core/cApp.h"
#include "core/cMainThread.h"
#include "core/cTx.h"
#include "core/cTxMsgBox.h"
#include "localization/cLanguages.h"
#include "online/cCurlTransfer.h"

#include <QFile>
#include <QThread>
#include <QUrl>

namespace TxWeb {

namespace {

constexpr int RequestTimeoutMs = 5000;
constexpr int MimeLineLength = 76;

// Transport failure, failed request or service error, answer without status.
constexpr int MsgTransportError = 140;
constexpr int MsgRequestFailed = 141;
constexpr int MsgNoStatus = 142;

bool reachable = false;
std::unique_ptr<TJson> settings;

bool isLoopbackHost(const QString &host)
{
    if (host.compare(QStringLiteral("localhost"), Qt::CaseInsensitive) == 0
        || host == QStringLiteral("::1"))
        return true;
    const QStringList parts = host.split(QLatin1Char('.'));
    if (parts.size() != 4 || parts.first() != QStringLiteral("127"))
        return false;
    return std::all_of(parts.cbegin(), parts.cend(), [](const QString &part) {
        bool ok = false;
        const int value = part.toInt(&ok);
        return ok && value >= 0 && value <= 255;
    });
}

QString refusedUrlMessage(const QString &url)
{
    return QStringLiteral("refused service address (https is required off this machine) : ") + url;
}

} // namespace

QString ProcName(Procs Proc)
{
    switch (Proc) {
    case Procs::ping:
        return QStringLiteral("ping");
    }
    return QString();
}

QString BaseUrl()
{
    QString url = qEnvironmentVariable("KEYLOFT_SERVICE_URL").trimmed();
    if (url.isEmpty())
        url = App::IniRead(QStringLiteral("serviceurl"));
    if (url.isEmpty())
        url = QStringLiteral("http://127.0.0.1:8470/1x/");
    if (!url.endsWith(QLatin1Char('/')))
        url += QLatin1Char('/');
    return url;
}

QString EndpointUrl() { return BaseUrl() + QStringLiteral("1/php/software-toolbox.php"); }

bool UrlAllowed(const QString &url)
{
    const QUrl parsed(url, QUrl::StrictMode);
    if (!parsed.isValid() || parsed.host().isEmpty())
        return false;
    const QString scheme = parsed.scheme().toLower();
    return scheme == QStringLiteral("https")
        || (scheme == QStringLiteral("http") && isLoopbackHost(parsed.host()));
}

bool ServiceReachable() { return reachable; }

void setServiceReachable(bool value)
{
    Tx::runOnMainThread([value] { reachable = value; });
}

const TJson *ServiceSettings() { return settings.get(); }

void ServiceSettingsClear() { settings.reset(); }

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

std::unique_ptr<TJson> SyncLocal(Procs Proc, TJson *CurDataFile, bool LocalFeedback,
                                 const QString &URL, TransportError *aError)
{
    TJson ownRequest;
    TJson &request = CurDataFile ? *CurDataFile : ownRequest;
    request.DataSet(QStringLiteral("proc"), ProcName(Proc));
    request.DataSet(QStringLiteral("os"), Tx::OSName());
    auto answer = std::make_unique<TJson>();

    const auto transportFailed = [&](TransportError error) {
        QThread::msleep(100);
        setServiceReachable(false);
        if (aError)
            *aError = std::move(error);
        return nullptr;
    };
    if (!UrlAllowed(URL))
        return transportFailed({ refusedUrlMessage(URL), QStringLiteral("EInsecureUrl"), false });

    const QByteArray param = EncodeParam(request.JSonString().toUtf8());
    const QByteArray body = "param=" + QUrl::toPercentEncoding(QString::fromLatin1(param));
    QByteArray answerBody;
    const TCurlTransfer::Result result =
        TCurlTransfer::post(URL, body, RequestTimeoutMs, &answerBody);
    if (!result.completed) {
        return transportFailed(
            { result.error,
              result.timedOut ? QStringLiteral("ETimeout") : QStringLiteral("ETransport"),
              result.timedOut });
    }
    setServiceReachable(true);

    if (result.status != 200) {
        Tx::logadd(QStringLiteral("[cTxWeb] Sync - StatusCode is wrong : ")
                   + QString::number(result.status));
        Tx::logadd(QStringLiteral("[cTxWeb] Sync - StatusCode is wrong - JSON : ")
                   + answer->JSonString());
        answer->DataSet(QStringLiteral("err"), QStringLiteral("3"));
        answer->DataSet(QStringLiteral("errmsgid"), QString::number(MsgRequestFailed));
        if (LocalFeedback) {
            Tx::msgBox(App::msg(MsgRequestFailed) + QStringLiteral("<br><br><b>")
                       + QString::number(result.status) + QStringLiteral(" : ") + result.statusText
                       + QStringLiteral("</b>"));
        }
        return answer;
    }

    QByteArray base64 = answerBody;
    base64.replace("\r", "").replace("\n", "");
    const auto decoded =
        QByteArray::fromBase64Encoding(base64, QByteArray::AbortOnBase64DecodingErrors);
    answer->LoadFromString(decoded ? QString::fromUtf8(*decoded) : QString());

    settings = std::make_unique<TJson>(answer->DataGet(QStringLiteral("settings")));
    answer->DataRemove(QStringLiteral("settings"));

    const QString err = answer->DataGet(QStringLiteral("err"));
    const int status = err.isEmpty() ? -1 : Tx::intValue(err, 0);
    if (status == -1) {
        answer->DataSet(QStringLiteral("err"), QStringLiteral("2"));
        answer->DataSet(QStringLiteral("errmsgid"), QString::number(MsgNoStatus));
        if (LocalFeedback)
            Tx::msgBox(App::msg(MsgNoStatus));
    } else if (status == 0) {
        answer->DataSet(QStringLiteral("err"), QStringLiteral("0"));
    } else {
        answer->DataSet(QStringLiteral("err"), QStringLiteral("4"));
        answer->DataSet(QStringLiteral("backerr"), QString::number(status));
        answer->DataSet(QStringLiteral("errmsgid"), QString::number(MsgRequestFailed));
        if (LocalFeedback) {
            Tx::msgBox(App::msg(MsgRequestFailed) + QStringLiteral("<br><br><b>")
                       + answer->DataGet(QStringLiteral("errtext")) + QStringLiteral("</b>"));
        }
    }
    return answer;
}

std::unique_ptr<TJson> Sync(Procs Proc, TJson *CurDataFile, bool LocalFeedback)
{
    TransportError error;
    std::unique_ptr<TJson> answer =
        SyncLocal(Proc, CurDataFile, LocalFeedback, EndpointUrl(), &error);
    if (answer)
        return answer;

    Tx::logadd(QStringLiteral("***"));
    Tx::logadd(QStringLiteral("[cTxWeb] Sync - error :  proc : ") + ProcName(Proc));
    Tx::logadd(QStringLiteral("[cTxWeb] Sync - ") + error.message);
    Tx::logadd(QStringLiteral("[cTxWeb] Sync - Error ClassName : ") + error.className);
    Tx::logadd(QString());
    if (error.timedOut)
        return nullptr;
    answer = std::make_unique<TJson>();
    answer->DataSet(QStringLiteral("err"), QStringLiteral("1"));
    answer->DataSet(QStringLiteral("errmsgid"), QString::number(MsgTransportError));
    return answer;
}

bool Download(const QString &UrlToDownload, const QString &TargetFullFilePath)
{
    if (!ServiceReachable())
        return false;
    if (!UrlAllowed(UrlToDownload)) {
        Tx::logadd(QStringLiteral("[cTxWeb] Download - ") + refusedUrlMessage(UrlToDownload));
        return false;
    }
    Tx::fileDelete(TargetFullFilePath);
    QFile file(TargetFullFilePath);
    if (!file.open(QIODevice::WriteOnly)) {
        Tx::logadd(QStringLiteral("[cTxWeb] Download - ") + file.errorString()
                   + QStringLiteral(" : ") + TargetFullFilePath);
        return false;
    }
    const TCurlTransfer::Result result =
        TCurlTransfer::get(UrlToDownload, [&file](QByteArrayView piece) {
            return file.write(piece.constData(), piece.size()) == piece.size();
        });
    file.close();
    if (!result.completed) {
        Tx::logadd(QStringLiteral("[cTxWeb] Download - ") + result.error + QStringLiteral(" : ")
                   + UrlToDownload);
        return false;
    }
    return result.status >= 200 && result.status <= 299;
}

} // namespace TxWeb
