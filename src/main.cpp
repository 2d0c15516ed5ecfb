// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/mainform.h"
#include "platform/cCommandLine.h"
#include "platform/cSingleInstance.h"
#include "platform/cWindowActivation.h"
#include "toolkit/cPlatformMsgBox.h"
#include "toolkit/cTank.h"

#include <QApplication>

#include <utility>

int main(int argc, char *argv[])
{
    const QStringList given = TCommandLine::given(argc, argv);
    // The help and the version need no display: answered before the application exists.
    const TCommandLine asked = TCommandLine::read(given);
    if (asked.FKind == TCommandLine::Kind::Help || asked.FKind == TCommandLine::Kind::Version)
        return *asked.Answer();

    // Read first: the X11 platform takes its token out of the environment as it starts.
    const WindowActivation::LaunchTokens tokens = WindowActivation::launchTokens();
    // A run is handed over before the application object where it can be: that object and its
    // display cost more than the rest of the hand-over. A run has no Qt option before "--", as
    // the reading above would have refused it, so it reads the same after.
    std::optional<SingleInstance::EarlyRun> early = SingleInstance::handOverEarly(asked, tokens);
    if (early && early->exitCode)
        return *early->exitCode;
    // Qt takes its own options from before "--" only: a title such as "-reverse" stays ours.
    const qsizetype options = TCommandLine::optionsCount(given);
    int qtArgc = int(1 + options);
    QApplication application(qtArgc, argv);
    QApplication::setApplicationName(QStringLiteral("Keyloft"));
    QGuiApplication::setDesktopFileName(QStringLiteral(KEYLOFT_APP_ID));
    const TCommandLine line =
        TCommandLine::read(QApplication::arguments().mid(1) + given.mid(options));
    if (const std::optional<int> refused = line.Answer())
        return *refused;
    if (const std::optional<int> handedOver = early
            ? SingleInstance::finishHandOver(std::move(*early))
            : SingleInstance::handOver(line, tokens))
        return *handedOver;
    Tx::installPlatformMsgBox();

    // The image bank comes first: the window draws from it while it is created.
    TTank tank;
    TFmainform window(SingleInstance::startArguments(line));
    if (window.StartFailed())
        return 1;
    if (const std::optional<SingleInstance::RunRequest> run = SingleInstance::runRequest(line))
        window.RunShortcut(run->path, run->title);
    return application.exec();
}
