// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QScrollArea>

class QKeyEvent;

// The main window's view of the tiles: columns side by side that scroll sideways only. The
// mouse wheel and the page keys scroll it, whichever way the wheel turns.
class TMapView : public QScrollArea
{
    Q_OBJECT

public:
    explicit TMapView(QWidget *aParent);

    // Page Up and Down, Home and End; false for any other key.
    bool ScrollByKey(const QKeyEvent *event);

signals:
    // The part in sight is being painted.
    void Painted();

protected:
    void wheelEvent(QWheelEvent *event) override;
    bool viewportEvent(QEvent *event) override;
    // The window answers the keys, whichever tile has the focus.
    void keyPressEvent(QKeyEvent *event) override;
};
