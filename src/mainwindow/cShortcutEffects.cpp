// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/cShortcutEffects.h"

#include "core/cAppWindow.h"
#include "documents/cJson.h"
#include "execution/cTxClipboard.h"
#include "execution/u_localFile.h"
#include "execution/u_urlOpen.h"
#include "mainwindow/cMapTrust.h"
#include "toolkit/cTxBox.h"
#include "toolkit/cTxCommand.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

void TShortcutEffects::ClipboardSet(const QString &aText) { Tx::copyString(aText); }

// Hands the target to the desktop's default opener; nothing is returned, so the caller cannot tell
// whether it opened.
void TShortcutEffects::Open(const QString &aTarget) { urlOpen(aTarget); }

bool TShortcutEffects::OpenWithApp(const QString &aAppFullPath, const QString &aTarget)
{
    return urlOpenWithApp(aAppFullPath, aTarget);
}

QString TShortcutEffects::LocalFileWrite(const QString &aFolder, const QString &aStem,
                                         const QString &aSuffix, const QByteArray &aContent)
{
    // An empty path means no file was made; it is returned as is, and only a file that exists is
    // made executable.
    const QString path = localFileCreate(aFolder, aStem, aSuffix, aContent);
    if (!path.isEmpty())
        fileMakeExecutable(path);
    return path;
}

void TShortcutEffects::InfoShow(const QString &aText) { Tx::boxInfo(aText); }

void TShortcutEffects::QuestionAsk(const QString &aText, const QString &aCommands)
{
    Tx::boxQuestion(aText, aCommands);
}

void TShortcutEffects::AlertShow(const QString &aText) { Tx::boxAlert(aText); }

void TShortcutEffects::PreviewShow(const QString &aRecord, const QString &aAccepted)
{
    // With no main window there is nothing to anchor the preview on, so it is dropped together
    // with its accepted command.
    auto *window = qobject_cast<QWidget *>(App::MainForm());
    if (!window)
        return;
    // aAccepted is JSON whose element "0" is the command to run once the preview is accepted. Its
    // targetname and procname are copied into the lambda now, so the callback does not depend on
    // aAccepted still existing when it runs.
    const TJson command(TJson(aAccepted).DataGet(QStringLiteral("0")));
    TMapTrust::Run(window, aRecord,
                   [target = command.DataGet(QStringLiteral("targetname")),
                    step = command.DataGet(QStringLiteral("procname"))] {
                       Tx::CommandExecute(target, step, QString(), QString());
                   });
}

void TShortcutEffects::Minimise()
{
    // Minimises only when the main form is a QWidget; otherwise nothing happens.
    if (auto *window = qobject_cast<QWidget *>(App::MainForm()))
        window->showMinimized();
}

void TShortcutEffects::Quit()
{
    // Whatever was put on the clipboard must outlive Keyloft.
    Tx::ClipboardHandOver();
    // Posted, so that the current event ends before the event loop does.
    QCoreApplication::postEvent(QCoreApplication::instance(), new QEvent(QEvent::Quit));
}
