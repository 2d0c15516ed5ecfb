// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/cTxBox.h"

#include "core/cAppWindow.h"
#include "core/cMainThread.h"
#include "documents/cJson.h"
#include "execution/cTxKeyName.h"
#include "localization/cLanguages.h"
#include "localization/cMessageIds.h"
#include "toolkit/cDialogBox.h"
#include "toolkit/cTxCommand.h"

#include <QWidget>

namespace Tx {

namespace {

QWidget *mainWindow() { return qobject_cast<QWidget *>(App::MainForm()); }

void oneButtonBox(const QString &aMsgToShow, const QString &caption, TDialogBox::BoxType_ type)
{
    runOnMainThread([&] {
        QWidget *window = mainWindow();
        if (!window)
            return;
        TJson commands;
        addcommand(commands, window->objectName(), QString(), caption, QString(), KeyName::Return);
        new TDialogBox(window, window, commands.JSonString(), QString(), aMsgToShow, type);
    });
}

} // namespace

void boxAlert(const QString &aMsgToShow)
{
    oneButtonBox(aMsgToShow, App::msg(Msg::Ok), TDialogBox::exclamation);
}

void boxInfo(const QString &aMsgToShow)
{
    oneButtonBox(aMsgToShow, App::msg(Msg::Ok), TDialogBox::info);
}

void boxQuestion(const QString &aMsgToShow, const QString &aCommands)
{
    if (QWidget *window = mainWindow())
        new TDialogBox(window, window, aCommands, QString(), aMsgToShow, TDialogBox::question);
}

} // namespace Tx
