// SPDX-License-Identifier: GPL-3.0-or-later
#include "localization/cResources.h"

#include "core/cApp.h"
#include "core/cAppSettings.h"
#include "core/cFileUTF8.h"
#include "core/cTx.h"
#include "core/cTxMsgBox.h"
#include "localization/cLanguages.h"
#include "localization/cTxZip.h"
#include "online/cTxWEB.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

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

const QString BuiltInPack = QStringLiteral(":/pack/resources.zip");
constexpr int BuiltInPackVersion = KEYLOFT_RESOURCES_VERSION;

// Unpacks a fetched pack beside the texts and moves it in only when it is a readable archive
// that brought the English texts; then records aVersion. Single refused entries do not stop
// it. Anything else leaves the installed texts as they were, and no trace.
bool install(int aVersion)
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
    IniWrite(Setting::ResourcesVersion, QString::number(aVersion));
    return true;
}

int offeredVersion()
{
    return Tx::intValue(
        TJson::DataGet(TxWeb::ServiceSettings(), QStringLiteral("resources_version")), 0);
}

// The pack built into Keyloft, installed as a fetched one is.
bool installBuiltIn()
{
    QFile::remove(fetchedFile());
    if (!QFile::copy(BuiltInPack, fetchedFile())
        || !QFile::setPermissions(fetchedFile(), QFile::ReadOwner | QFile::WriteOwner)
        || !install(BuiltInPackVersion)) {
        QFile::remove(fetchedFile());
        return false;
    }
    Tx::logadd(QStringLiteral("[cResources] built-in texts installed, version ")
               + QString::number(BuiltInPackVersion));
    return true;
}

// Texts that can be shown: the English file reads as text and names its language (message 3),
// as every message file does.
bool textsReadable()
{
    QString text;
    static const QRegularExpression language(QStringLiteral("^[ \\t]*3[ \\t]*=[ \\t]*\\S"),
                                             QRegularExpression::MultilineOption);
    return FileUTF8::loadFromFile(reference(), text) == FileUTF8::LoadFromFile_OK
        && language.match(text).hasMatch();
}

bool newerPackOffered(const TJson *answer)
{
    const TJson *service = TxWeb::ServiceSettings();
    return answer && answer->DataGet(QStringLiteral("err")) == QStringLiteral("0") && service
        && IniRead(Setting::ResourcesVersion)
        != service->DataGet(QStringLiteral("resources_version"));
}

// With texts and a service: the ping and a newer pack in the background, for the next start.
void checkInBackground(QObject *aContext, const std::function<void()> &aFinished)
{
    QObject *context = aContext ? aContext : QCoreApplication::instance();
    TxWeb::SyncAsync(TxWeb::Procs::ping, context,
                     [context, aFinished](std::unique_ptr<TJson> answer) {
                         if (!newerPackOffered(answer.get())) {
                             aFinished();
                             return;
                         }
                         TxWeb::DownloadAsync(packUrl(), fetchedFile(), TxWeb::PackLimits, context,
                                              [aFinished](bool fetched) {
                                                  if (fetched)
                                                      install(offeredVersion());
                                                  aFinished();
                                              });
                     });
}

} // namespace

bool ResourcesUpdated()
{
    if (!TxWeb::Download(packUrl(), fetchedFile()) || !install(offeredVersion()))
        return false;
    LanguagesRefreshAll();
    return true;
}

bool ResourcesCheck(QObject *aContext, std::function<void()> aFinished)
{
    const auto finished = [aFinished] {
        if (aFinished)
            aFinished();
    };
    const bool service = TxWeb::ServiceConfigured();
    if (textsReadable()) {
        if (service) {
            checkInBackground(aContext, finished);
            return true;
        }
        // Without a service the texts built in are the newest there are.
        if (Tx::intValue(IniRead(Setting::ResourcesVersion), 0) < BuiltInPackVersion)
            installBuiltIn();
        finished();
        return true;
    }
    // No texts to show anything with, or damaged ones: the service, when there is one, is
    // waited for; else, or when it fails, the texts built in serve.
    if (service) {
        TxWeb::Sync(TxWeb::Procs::ping, nullptr, true);
        if (ResourcesUpdated())
            return true;
    }
    if (installBuiltIn())
        return true;
    Tx::msgBox(QStringLiteral("Internet connexion needed. Enable to go on"));
    return false;
}

} // namespace App
