// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

// What running a shortcut does outside Keyloft's own state. The engine has checked every
// value it hands over: the effects carry it out as it is.
class TiShortcutEffects
{
public:
    virtual ~TiShortcutEffects() = default;

    virtual void ClipboardSet(const QString &aText) = 0;
    // With the desktop's opener.
    virtual void Open(const QString &aTarget) = 0;
    // False when the application does not exist or did not start.
    virtual bool OpenWithApp(const QString &aAppFullPath, const QString &aTarget) = 0;
    // Creates a new executable file in aFolder named aStem, a number and aSuffix, holding
    // aContent. Its path, or the empty text when none could be written.
    virtual QString LocalFileWrite(const QString &aFolder, const QString &aStem,
                                   const QString &aSuffix, const QByteArray &aContent) = 0;
    virtual void InfoShow(const QString &aText) = 0;
    // One button per command of aCommands, a command list (Tx::addcommand).
    virtual void QuestionAsk(const QString &aText, const QString &aCommands) = 0;
    virtual void AlertShow(const QString &aText) = 0;
    // A shortcut of the open map that can do harm, which the user has not seen there: shown
    // first, and once accepted, aAccepted runs (a command list of one command).
    virtual void PreviewShow(const QString &aRecord, const QString &aAccepted) = 0;
    virtual void Minimise() = 0;
    virtual void Quit() = 0;
};
