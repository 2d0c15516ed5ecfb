// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "toolkit/cModalBox.h"

class QLabel;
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
    int neededHeight() const;

    QLabel *Icon = nullptr;
    QLabel *FMsg = nullptr;
    TLabelHTML *LblCaption = nullptr;
    QWidget *LayoutIcon = nullptr;
    QWidget *LayoutMsg = nullptr;
};
