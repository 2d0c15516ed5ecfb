// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/cApplicationExternalEvent.h"
#include "platform/cWindowActivation.h"

#include <QPointer>
#include <QWidget>

class TInstanceServer;

// Requests reach a running Keyloft on Linux through the single-instance channel: the
// desktop starts Keyloft again with the file or the link, and that start hands it over.
// Installation registers the file type and the scheme with the desktop.
class TApplicationExternalEventLinux : public TApplicationExternalEvent
{
    Q_OBJECT

public:
    explicit TApplicationExternalEventLinux(QWidget *aWindow);

    void BringWindowForward() override;

protected:
    // Takes the channel this process claimed before its window, with what waits there.
    void InternalRegister() override;

private:
    void acceptPending();
    void received(const QByteArray &aMessage);

    QPointer<QWidget> FWindow;
    QPointer<TInstanceServer> FServer;
    // What the last run request brought, spent by the first use.
    WindowActivation::Token FRunToken;
};
