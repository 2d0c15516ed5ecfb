#include "localization/cResources.h"

#include "core/cApp.h"
#include "core/cAppSettings.h"
#include "core/cTx.h"
#include "core/cTxMsgBox.h"
#include "localization/cLanguages.h"
#include "localization/cTxZip.h"
#include "online/cTxWEB.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <filesystem>
#include <system_error>

namespace App {

namespace {

QString folder()
{
    const QString resources = Tx::getPath(Tx::getPath_::getPath_resources);
    if (!Tx::dirExists(resources))
        Tx::mkpathPrivate(resources);
    return resources;
}

QString reference() { return folder() + QStringLiteral("english.") + MessageExtension; }
QString packFile() { return folder() + QStringLiteral("resources.zip"); }
// A pack is fetched under another name, so that a failed one never replaces the last.
QString fetchedFile() { return folder() + QStringLiteral("resources.zip.new"); }
QString packUrl() { return TxWeb::BaseUrl() + QStringLiteral("resources.zip"); }

// Unpacks a fetched pack beside the texts and moves it in only when it is a readable archive
// that brought the English texts; then records its version. Single refused entries do not
// stop it. Anything else leaves the installed texts as they were, and no trace.
bool install()
{
    Tx::logadd(QStringLiteral("Update resources"));
    const QString staging = folder() + QStringLiteral("staging/");
    QDir(staging).removeRecursively();
    Tx::ZipExtraction extraction;
    Tx::ZipExtractAllZipFile(fetchedFile(), staging, &extraction);
    const QString english = QStringLiteral("english.") + MessageExtension;
    const bool usable = extraction.readable && extraction.extracted.contains(english);
    if (usable) {
        for (const QString &name : std::as_const(extraction.extracted)) {
            if (name.endsWith(QLatin1Char('/')))
                continue;
            QDir().mkpath(QFileInfo(folder() + name).path());
            std::error_code error;
            std::filesystem::rename(QFile::encodeName(staging + name).toStdString(),
                                    QFile::encodeName(folder() + name).toStdString(), error);
        }
    }
    QDir(staging).removeRecursively();
    if (!usable) {
        Tx::logadd(
            QStringLiteral("[cResources] the pack brought no texts, the installed ones stay"));
        QFile::remove(fetchedFile());
        return false;
    }
    std::error_code error;
    std::filesystem::rename(QFile::encodeName(fetchedFile()).toStdString(),
                            QFile::encodeName(packFile()).toStdString(), error);
    const int version = Tx::intValue(
        TJson::DataGet(TxWeb::ServiceSettings(), QStringLiteral("resources_version")), 0);
    IniWrite(Setting::ResourcesVersion, QString::number(version));
    return true;
}

bool newerPackOffered(const TJson *answer)
{
    const TJson *service = TxWeb::ServiceSettings();
    return answer && answer->DataGet(QStringLiteral("err")) == QStringLiteral("0") && service
        && IniRead(Setting::ResourcesVersion)
        != service->DataGet(QStringLiteral("resources_version"));
}

} // namespace

bool ResourcesUpdated()
{
    if (!TxWeb::Download(packUrl(), fetchedFile()) || !install())
        return false;
    LanguagesRefreshAll();
    return true;
}

bool ResourcesCheck(QObject *aContext, std::function<void()> aFinished)
{
    if (Tx::fileExists(reference())) {
        QObject *context = aContext ? aContext : QCoreApplication::instance();
        const auto finished = [aFinished] {
            if (aFinished)
                aFinished();
        };
        TxWeb::SyncAsync(TxWeb::Procs::ping, context,
                         [context, finished](std::unique_ptr<TJson> answer) {
                             if (!newerPackOffered(answer.get())) {
                                 finished();
                                 return;
                             }
                             TxWeb::DownloadAsync(packUrl(), fetchedFile(), TxWeb::PackLimits,
                                                  context, [finished](bool fetched) {
                                                      if (fetched)
                                                          install();
                                                      finished();
                                                  });
                         });
        return true;
    }
    // The first start has no texts to show anything with: it waits for the service.
    TxWeb::Sync(TxWeb::Procs::ping, nullptr, true);
    if (!ResourcesUpdated()) {
        Tx::msgBox(QStringLiteral("Internet connexion needed. Enable to go on"));
        return false;
    }
    return true;
}

} // namespace App
