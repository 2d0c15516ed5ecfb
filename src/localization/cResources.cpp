#include "localization/cResources.h"

#include "core/cApp.h"
#include "core/cTx.h"
#include "core/cTxMsgBox.h"
#include "localization/cLanguages.h"
#include "localization/cTxZip.h"
#include "online/cTxWEB.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

namespace App {

namespace {

QString folder()
{
    const QString resources = Tx::getPath(Tx::getPath_::getPath_resources);
    if (!Tx::dirExists(resources))
        QDir().mkpath(resources);
    return resources;
}

QString reference() { return folder() + QStringLiteral("english.") + MessageExtension; }
QString packFile() { return folder() + QStringLiteral("resources.zip"); }
// A pack is fetched under another name, so that a failed one never replaces the last.
QString fetchedFile() { return folder() + QStringLiteral("resources.zip.new"); }
QString packUrl() { return TxWeb::BaseUrl() + QStringLiteral("resources.zip"); }

// Unpacks a fetched pack and records its version; false, with the fetched file gone, when it
// is no readable archive or brought no English texts. Single refused entries do not stop it.
bool install()
{
    Tx::logadd(QStringLiteral("Update resources"));
    Tx::ZipExtraction extraction;
    Tx::ZipExtractAllZipFile(fetchedFile(), folder(), &extraction);
    const QString english = QStringLiteral("english.") + MessageExtension;
    if (!extraction.readable || !extraction.extracted.contains(english)) {
        Tx::logadd(QStringLiteral("[cResources] the pack brought no texts, the installed ones stay"));
        QFile::remove(fetchedFile());
        return false;
    }
    QFile::remove(packFile());
    QFile::rename(fetchedFile(), packFile());
    const int version = Tx::intValue(
        TJson::DataGet(TxWeb::ServiceSettings(), QStringLiteral("resources_version")), 0);
    IniWrite(QStringLiteral("resources_version"), QString::number(version));
    return true;
}

bool newerPackOffered(const TJson *answer)
{
    const TJson *service = TxWeb::ServiceSettings();
    return answer && answer->DataGet(QStringLiteral("err")) == QStringLiteral("0") && service
        && IniRead(QStringLiteral("resources_version"))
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
