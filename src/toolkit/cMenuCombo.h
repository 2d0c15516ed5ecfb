// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "toolkit/cModal.h"

class QLabel;
class TMyButtonMenu;
class TMyListCommand;

// A pop-up menu over the main window built from a command list: choosing an entry runs
// its command, then the menu vanishes at once and is released a moment later. From the
// keyboard, Up and Down move the highlight, Return chooses and Escape closes the menu
// without choosing, unless the options hold "mustchoose".
class TMenuCombo : public TModal
{
    Q_OBJECT

public:
    static constexpr int MenuWidth = 300;
    static constexpr int HeadingHeight = 36;

    TMenuCombo(QWidget *aowner, const QString &MenuArray, bool ShowSearch, const QString &options);

    TMyListCommand *Menu() const { return FMenu; }
    // The entry Return chooses; null for a menu without entries to choose.
    TMyButtonMenu *Highlighted() const;
    // Highlights the entry at aIndex among those that can be chosen.
    void HighlightEntry(int aIndex) { highlight(aIndex); }
    // A line above the entries saying what the menu asks; null without one.
    QLabel *Heading() const { return FHeading; }
    void setHeading(const QString &aText);

    void onButtonClick(QObject *Sender);
    void Shortcut(const QString &aShortcutStr) override;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void highlight(int aIndex);

    TMyListCommand *FMenu = nullptr;
    QLabel *FHeading = nullptr;
    // The entries that can be chosen, separators left out.
    QList<TMyButtonMenu *> FEntries;
    int FHighlight = -1;
    bool FMustChoose = false;
};
