// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/cMyButtonStd.h"

#include "core/cApp.h"
#include "core/cTx.h"
#include "documents/cJson.h"

TMyButtonStd::TMyButtonStd(QWidget *aOwner)
    : QPushButton(aOwner)
{
    setFixedSize(App::BtnStdWidth, App::BtnStdHeight);
    setFocusPolicy(Qt::NoFocus);
    connect(this, &QPushButton::clicked, this, [this] { selfClick(this); });
}

void TMyButtonStd::setCommand(const QString &aCommand)
{
    const TJson command(aCommand);
    const auto take = [&command](const char *key,
                                 const std::function<void(const QString &)> &store) {
        const QString value = command.DataGet(QString::fromLatin1(key));
        if (!value.isEmpty())
            store(value);
    };
    take("title", [this](const QString &value) { setText(value); });
    take("procname", [this](const QString &value) { FProcName = value; });
    take("targetname", [this](const QString &value) { FTargetName = value; });
    take("param", [this](const QString &value) { FParam = value; });
}

void TMyButtonStd::selfClick(QObject *Sender)
{
    if (!isVisible())
        return;
    if (Tx::clickAccepted(Flastclicktick, FNoTimeout) && onSimpleClick)
        onSimpleClick(Sender);
}

void TMyButtonStd::PressMatching(const QWidget *bar, const QString &aShortcutStr)
{
    for (QObject *child : bar->children()) {
        auto *button = qobject_cast<TMyButtonStd *>(child);
        if (button && button->Shortcut() == aShortcutStr)
            button->selfClick(button);
    }
}
