#include "mainwindow/mainform.h"
#include "toolkit/cPlatformMsgBox.h"
#include "toolkit/cTank.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Keyloft"));
    Tx::installPlatformMsgBox();

    // The image bank comes first: the window draws from it while it is created.
    TTank tank;
    TFmainform window(QApplication::arguments().mid(1));
    if (window.StartFailed())
        return 1;
    return application.exec();
}
