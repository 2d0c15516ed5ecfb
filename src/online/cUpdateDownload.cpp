// SPDX-License-Identifier: GPL-3.0-or-later
#include "online/cUpdateDownload.h"

#include "core/cApp.h"
#include "core/cTx.h"
#include "execution/u_urlOpen.h"
#include "online/cTxWEB.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

#include <filesystem>

namespace {

constexpr THttp::Limits HeadLimits { 60 * 1000, 64 * 1024, 60 * 1000 };

QString serviceValue(const char *key)
{
    return TJson::DataGet(TxWeb::ServiceSettings(), QString::fromLatin1(key)).trimmed();
}

} // namespace

TUpdateDownload::TUpdateDownload(QObject *aParent)
    : QObject(aParent)
{ }

TUpdateDownload::~TUpdateDownload()
{
    if (FTransfer) {
        THttp::cancel(FTransfer);
        // Gone from the folder at once; the network thread's last writes reach no name.
        QFile::remove(FPartPath);
    }
}

QString TUpdateDownload::PackageFileName(const QUrl &aUrl)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_][A-Za-z0-9._-]*$"));
    const QString name = aUrl.fileName(QUrl::FullyEncoded);
    return plain.match(name).hasMatch() ? name : QStringLiteral("keyloft-update");
}

bool TUpdateDownload::StartPackage(const QString &aPath)
{
    if (QFileInfo(aPath).suffix().compare(QLatin1String("AppImage"), Qt::CaseInsensitive) != 0) {
        if (urlOpen(aPath))
            return true;
        Tx::logadd(QStringLiteral("[DownloadSetup] Exception : not opened : ") + aPath);
        return false;
    }
    // The desktop's handler would show an AppImage, not run it: it is its own installer.
    if (!QFile::setPermissions(aPath, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner)) {
        Tx::logadd(QStringLiteral("[DownloadSetup] Exception : cannot make executable : ") + aPath);
        return false;
    }
    if (!QProcess::startDetached(aPath, {})) {
        Tx::logadd(QStringLiteral("[DownloadSetup] Exception : did not start : ") + aPath);
        return false;
    }
    return true;
}

void TUpdateDownload::start()
{
    FFetchWhenMeasured = true;
    measure();
}

void TUpdateDownload::measure()
{
    FUrl = QUrl(serviceValue("linuxsetupurl"), QUrl::StrictMode);
    if (!TxWeb::UrlAllowed(FUrl)) {
        // Queued, so that the caller always hears back after start returns.
        QMetaObject::invokeMethod(
            this,
            [this] {
                fail(Outcome::NotStarted,
                     QStringLiteral("no https or loopback address for the package : ")
                         + FUrl.toString());
            },
            Qt::QueuedConnection);
        return;
    }
    const QString folder = App::TempPath();
    Tx::mkpathPrivate(folder);
    FPackagePath = Tx::checkPath(folder) + PackageFileName(FUrl);
    FPartPath = FPackagePath + QStringLiteral(".part");
    FTransfer = THttp::headAsync(FUrl, HeadLimits, this,
                                 [this](const THttp::Result &result) { headDone(result); });
}

void TUpdateDownload::headDone(const THttp::Result &aResult)
{
    FTransfer.reset();
    if (!aResult.completed || aResult.status != 200) {
        fail(Outcome::NotStarted,
             aResult.completed ? QStringLiteral("HEAD answered ") + QString::number(aResult.status)
                               : aResult.error);
        return;
    }
    const qint64 total = aResult.contentLength;
    if (total < 0) {
        fail(Outcome::NotStarted, QStringLiteral("no content length announced"));
        return;
    }
    if (total > MaxBytes) {
        fail(Outcome::NotStarted,
             QStringLiteral("package beyond its size limit : ") + QString::number(total));
        return;
    }
    FSize = total;
    emit measured(total);
    if (FFetchWhenMeasured)
        fetch();
}

void TUpdateDownload::fetch()
{
    if (FSize < 0 || FTransfer)
        return;
    // This attempt replaces whatever an earlier one left, whatever it brings.
    QFile::remove(FPackagePath);
    emit started(FSize);
    FTransfer = THttp::getAsync(
        FUrl, { TotalMs, FSize, IdleMs }, FPartPath, this,
        [this](const THttp::Result &result) { getDone(result); },
        [this](qint64 received) { emit progress(received); });
}

void TUpdateDownload::getDone(const THttp::Result &aResult)
{
    FTransfer.reset();
    if (!aResult.completed || aResult.status != 200) {
        QFile::remove(FPartPath);
        fail(Outcome::Failed,
             aResult.completed ? QStringLiteral("GET answered ") + QString::number(aResult.status)
                               : aResult.error);
        return;
    }
    const QString announced = serviceValue("linuxsetupsha256").toLower();
    const QString got = QString::fromLatin1(aResult.sha256.toHex());
    if (announced != got) {
        QFile::remove(FPartPath);
        fail(Outcome::DigestMismatch,
             QStringLiteral("the package's SHA-256 is ") + got + QStringLiteral(", not ")
                 + (announced.isEmpty() ? QStringLiteral("(none announced)") : announced)
                 + QStringLiteral("; deleted"));
        return;
    }
    std::error_code error;
    std::filesystem::rename(QFile::encodeName(FPartPath).toStdString(),
                            QFile::encodeName(FPackagePath).toStdString(), error);
    if (error) {
        QFile::remove(FPartPath);
        fail(Outcome::Failed, QStringLiteral("cannot replace ") + FPackagePath);
        return;
    }
    emit finished(Outcome::Ready);
}

void TUpdateDownload::fail(Outcome aOutcome, const QString &aError)
{
    FError = aError;
    Tx::logadd(QStringLiteral("[DownloadSetup] Exception : ") + aError);
    emit finished(aOutcome);
}
