// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "toolkit/cModalBox.h"

class QHBoxLayout;
class QLabel;
class QVBoxLayout;
class TLabelHTML;
class TMyButtonStd;

// A message box: an icon of its type, an HTML message and a bar of buttons built from a
// command list. It fades in at once and carries out a button's command before closing.
class TDialogBox : public TModalBox
{
    Q_OBJECT

public:
    enum BoxType_ { info, question, exclamation, bomb };

    static constexpr int Width = 400;
    static constexpr int MinimumHeight = 280;

    TDialogBox(QWidget *CurOwner, QWidget *CurParent, const QString &aCommands,
               const QString &aCurCaption, const QString &CurHTML, BoxType_ BoxType);

    static QString BoxTypeName(BoxType_ BoxType);
    QLabel *Msg() const { return FMsg; }

    void selfButtonClick(QObject *Sender);
    // Escape answers a box of one button as that button does.
    void Shortcut(const QString &aShortcutStr) override;

private:
    void iconBuild(QHBoxLayout *row, BoxType_ BoxType);
    void messageBuild(QHBoxLayout *row, const QString &CurHTML);
    // One button per command of aCommands, the first rightmost.
    void buttonsBuild(QVBoxLayout *area, const QString &aCommands);
    int neededHeight() const;

    QLabel *Icon = nullptr;
    QLabel *FMsg = nullptr;
    TLabelHTML *LblCaption = nullptr;
    QWidget *LayoutIcon = nullptr;
    QWidget *LayoutMsg = nullptr;
};
