#include "localization/cResources.h"

#include "core/cApp.h"
#include "core/cTx.h"
#include "core/cTxMsgBox.h"
#include "localization/cLanguages.h"
#include "localization/cTxZip.h"
#include "online/cTxWEB.h"

#include <QDir>

namespace App {

bool ResourcesUpdated()
{
    const QString folder = Tx::getPath(Tx::getPath_::getPath_resources);
    if (!Tx::dirExists(folder))
        QDir().mkpath(folder);
    const QString pack = folder + QStringLiteral("resources.zip");
    if (!TxWeb::Download(TxWeb::BaseUrl() + QStringLiteral("resources.zip"), pack))
        return false;

    Tx::logadd(QStringLiteral("Update resources"));
    Tx::ZipExtractAllZipFile(pack, folder);
    const int version = Tx::intValue(
        TJson::DataGet(TxWeb::ServiceSettings(), QStringLiteral("resources_version")), 0);
    IniWrite(QStringLiteral("resources_version"), QString::number(version));
    LanguagesRefreshAll();
    return true;
}

bool ResourcesCheck()
{
    const std::unique_ptr<TJson> answer = TxWeb::Sync(TxWeb::Procs::ping, nullptr, true);
    // A failed request counts as no answer: the installed pack is used as it is.
    const bool answered = answer && answer->DataGet(QStringLiteral("err")) == QStringLiteral("0");

    const QString reference = Tx::getPath(Tx::getPath_::getPath_resources)
        + QStringLiteral("english.") + MessageExtension;
    const TJson *service = TxWeb::ServiceSettings();
    const bool fetch = !Tx::fileExists(reference)
        || (answered && service
            && IniRead(QStringLiteral("resources_version"))
                != service->DataGet(QStringLiteral("resources_version")));
    if (fetch && !ResourcesUpdated()) {
        Tx::msgBox(QStringLiteral("Internet connexion needed. Enable to go on"));
        return false;
    }
    return true;
}

} // namespace App
