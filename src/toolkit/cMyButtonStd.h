// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPushButton>

#include <cstdint>
#include <functional>

// The text button of message boxes and editors. It never takes the keyboard focus, ignores
// clicks while hidden and keeps the command its owner dispatches.
class TMyButtonStd : public QPushButton
{
    Q_OBJECT

public:
    explicit TMyButtonStd(QWidget *aOwner = nullptr);

    std::function<void(QObject *)> onSimpleClick;
    bool NoTimeout() const { return FNoTimeout; }
    void setNoTimeout(bool aValue) { FNoTimeout = aValue; }
    QString TargetName() const { return FTargetName; }
    QString ProcName() const { return FProcName; }
    QString Param() const { return FParam; }
    QString Shortcut() const { return FShortcut; }
    void setShortcut(const QString &aShortcut) { FShortcut = aShortcut; }
    // Takes caption, target, procedure and parameter from a command string; empty values
    // leave the previous ones.
    void setCommand(const QString &aCommand);

    virtual void selfClick(QObject *Sender);

    // Presses every button of bar whose key name is aShortcutStr, in child order.
    static void PressMatching(const QWidget *bar, const QString &aShortcutStr);

private:
    bool FNoTimeout = false;
    QString FTargetName;
    QString FProcName;
    QString FParam;
    QString FShortcut;
    uint32_t Flastclicktick = 0;
};
