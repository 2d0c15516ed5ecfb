// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/cTxCommand.h"

#include "core/cAppWindow.h"
#include "documents/cJson.h"
#include "toolkit/ICommandExecute.h"

#include <QObject>

namespace Tx {

void addcommand(TJson &aJsonContainer, const QString &aTargetName, const QString &aProcName,
                const QString &aTitle, const QString &aParam, const QString &aShortcut)
{
    TJson command;
    command.DataSet(QStringLiteral("targetname"), aTargetName);
    command.DataSet(QStringLiteral("procname"), aProcName);
    command.DataSet(QStringLiteral("title"), aTitle);
    command.DataSet(QStringLiteral("param"), aParam);
    command.DataSet(QStringLiteral("shortcut"), aShortcut);
    aJsonContainer.DataSet(QString::number(aJsonContainer.Count()), command.JSonString());
}

void CommandExecute(const QString &aTargetName, const QString &aProcName, const QString &aParam,
                    const QString &)
{
    QObject *mainForm = App::MainForm();
    // Every receiver has a name; unnamed helper objects must never answer.
    if (!mainForm || aTargetName.isEmpty())
        return;
    QObject *candidate =
        aTargetName == mainForm->objectName() ? mainForm : FmxObjectByName(aTargetName, mainForm);
    if (auto *receiver = dynamic_cast<TiCommandExecute *>(candidate))
        receiver->CommandExecute(aTargetName, aProcName, aParam);
}

QObject *FmxObjectByName(const QString &aName, const QObject *aFmxObject)
{
    if (!aFmxObject)
        return nullptr;
    for (QObject *child : aFmxObject->children()) {
        if (child->objectName() == aName)
            return child;
        if (QObject *found = FmxObjectByName(aName, child))
            return found;
    }
    return nullptr;
}

} // namespace Tx
