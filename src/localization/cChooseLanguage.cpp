// SPDX-License-Identifier: GPL-3.0-or-later
#include "localization/cChooseLanguage.h"

#include "core/cApp.h"
#include "core/cAppWindow.h"
#include "core/cTx.h"
#include "documents/cJson.h"
#include "execution/cTxKeyName.h"
#include "localization/cLanguages.h"
#include "localization/cMessageIds.h"
#include "toolkit/cMenuCombo.h"
#include "toolkit/cProcNames.h"
#include "toolkit/cTxCommand.h"

#include <QDir>
#include <QFileInfo>
#include <QWidget>

namespace Tx {

TMenuCombo *ChooseLanguage(const QString &aCommand, const QString &aOptions)
{
    auto *owner = qobject_cast<QWidget *>(App::MainForm());
    if (!owner)
        return nullptr;
    const QString receiver =
        TJson(TJson(aCommand).DataGet(QStringLiteral("0"))).DataGet(QStringLiteral("targetname"));
    const QString procName = Proc::ChooseLanguage;

    TJson list;
    // Case-sensitive like the loader, which could not open "x.KEYLOFT-GUI".
    const QDir folder(getPath(getPath_::getPath_resources));
    const QStringList files = folder.entryList({ QStringLiteral("*.") + App::MessageExtension },
                                               QDir::Files | QDir::CaseSensitive, QDir::Name);
    for (const QString &file : files) {
        const QString language = QFileInfo(file).completeBaseName();
        addcommand(list, receiver, procName, language, language, QString());
    }
    addcommand(list, QString(), QString(), QString(), QString(), QString());
    QString quit = App::msg(Msg::Quit);
    if (quit.isEmpty())
        quit = QStringLiteral("Quit");
    addcommand(list, receiver, procName, quit, QString(), KeyName::Escape);

    auto *menu = new TMenuCombo(owner, list.JSonString(), false, aOptions);
    menu->setAccessibleName(App::msg(Msg::Language));
    return menu;
}

} // namespace Tx
