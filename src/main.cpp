#include "core/cApp.h"
#include "core/cTx.h"

#include <QApplication>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(App::ProductName);

    if (App::boot() != 0)
        return 1;

    QTextStream out(stdout);
    out << "Application data folder: " << Tx::getPath(Tx::getPath_::getPath_docs) << '\n'
        << "Resources folder:        " << Tx::getPath(Tx::getPath_::getPath_resources) << '\n'
        << "Temporary folder:        " << App::TempPath() << '\n'
        << "Default maps folder:     " << App::IniRead(QStringLiteral("defaultpath")) << '\n'
        << "Settings file:           " << App::SettingsFilePath() << '\n'
        << "Log file:                " << Tx::logFilePath() << '\n'
        << "Start map:               " << App::StartMapChoice(QApplication::arguments().mid(1))
        << '\n';
    return 0;
}
