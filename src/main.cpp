#include "core/cApp.h"
#include "core/cTx.h"
#include "localization/cLanguages.h"
#include "toolkit/cPlatformMsgBox.h"

#include <QApplication>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(App::ProductName);
    Tx::installPlatformMsgBox();

    if (App::boot() != 0)
        return 1;
    Tx::LanguageManagement();

    QTextStream out(stdout);
    out << "Application data folder: " << Tx::getPath(Tx::getPath_::getPath_docs) << '\n'
        << "Resources folder:        " << Tx::getPath(Tx::getPath_::getPath_resources) << '\n'
        << "Temporary folder:        " << App::TempPath() << '\n'
        << "Default maps folder:     " << App::IniRead(QStringLiteral("defaultpath")) << '\n'
        << "Settings file:           " << App::SettingsFilePath() << '\n'
        << "Log file:                " << Tx::logFilePath() << '\n'
        << "Interface language:      " << App::msg(3) << '\n'
        << "Start map:               " << App::StartMapChoice(QApplication::arguments().mid(1))
        << '\n';
    return 0;
}
