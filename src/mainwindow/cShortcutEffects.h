// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "execution/IShortcutEffects.h"

// A shortcut's effects on the desktop: the clipboard, the openers, Keyloft's temporary
// folder, the message boxes over the main window and the main window itself.
class TShortcutEffects : public TiShortcutEffects
{
public:
    void ClipboardSet(const QString &aText) override;
    void Open(const QString &aTarget) override;
    bool OpenWithApp(const QString &aAppFullPath, const QString &aTarget) override;
    QString LocalFileWrite(const QString &aFolder, const QString &aStem, const QString &aSuffix,
                           const QByteArray &aContent) override;
    void InfoShow(const QString &aText) override;
    void QuestionAsk(const QString &aText, const QString &aCommands) override;
    void AlertShow(const QString &aText) override;
    void PreviewShow(const QString &aRecord, const QString &aAccepted) override;
    void Minimise() override;
    void Quit() override;
};
