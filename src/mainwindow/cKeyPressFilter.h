// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>

class QKeyEvent;

// Sees every key press aimed at a window's controls before the control does, and hands each
// physical press on once. Qt gives an unaccepted press to each parent in turn, and to a filter
// again when filters were added meanwhile; whatever the first handling opens or closes
// meanwhile, those later steps are the same press. A press the handler says it took goes no
// further.
class TKeyPressFilter : public QObject
{
    Q_OBJECT

public:
    TKeyPressFilter(QWidget *aWindow, std::function<bool(const QKeyEvent *)> aOnKeyPress);
    ~TKeyPressFilter() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *FWindow;
    std::function<bool(const QKeyEvent *)> FOnKeyPress;
    const QEvent *FLastEvent = nullptr;
    QPointer<QWidget> FLastReceiver;
};
