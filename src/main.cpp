#include "mainwindow/mainform.h"
#include "platform/cSingleInstance.h"
#include "platform/cWindowActivation.h"
#include "toolkit/cPlatformMsgBox.h"
#include "toolkit/cTank.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    // Read first: the X11 platform takes its token out of the environment as it starts.
    const WindowActivation::LaunchTokens tokens = WindowActivation::launchTokens();
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Keyloft"));
    QGuiApplication::setDesktopFileName(QStringLiteral(KEYLOFT_APP_ID));
    const QStringList arguments = QApplication::arguments().mid(1);
    if (const std::optional<int> handedOver = SingleInstance::handOver(arguments, tokens))
        return *handedOver;
    Tx::installPlatformMsgBox();

    // The image bank comes first: the window draws from it while it is created.
    TTank tank;
    TFmainform window(SingleInstance::startArguments(arguments));
    if (window.StartFailed())
        return 1;
    return application.exec();
}
