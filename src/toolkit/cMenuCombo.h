#pragma once

#include "toolkit/cModal.h"

class TMyListCommand;

// A pop-up menu over the main window built from a command list: choosing an entry runs
// its command, then the menu vanishes at once and is released a moment later.
class TMenuCombo : public TModal
{
    Q_OBJECT

public:
    static constexpr int MenuWidth = 300;

    // options is accepted for callers and not read.
    TMenuCombo(QWidget *aowner, const QString &MenuArray, bool ShowSearch, const QString &options);

    TMyListCommand *Menu() const { return FMenu; }

    void onButtonClick(QObject *Sender);

protected:
private:
    TMyListCommand *FMenu = nullptr;
};
