// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/TestXServer.h"

#include <QByteArray>
#include <QSize>

// Where a benchmark draws: an X server of its own (Xvfb) with room for Keyloft's window and the
// floor's side by side, so that the pixels travel to a server as on a desktop and nothing
// depends on the user's display; Qt's offscreen platform with a full-HD screen when Xvfb
// cannot start. Make it before the application object and let it outlive that object.
class BenchDisplay
{
public:
    explicit BenchDisplay(const QSize &window)
        : m_server(QSize(2 * window.width() + 100, window.height() + 80))
    {
        if (isX()) {
            qputenv("DISPLAY", m_server.display().toLatin1());
            qputenv("QT_QPA_PLATFORM", "xcb");
            // An input method of the user's session would stand between the keys and the
            // widgets.
            qunsetenv("QT_IM_MODULE");
        } else {
            qputenv("QT_QPA_PLATFORM",
                    "offscreen:configfile=" KEYLOFT_TEST_DATA "/screen-wide.json");
        }
    }

    bool isX() const { return !m_server.display().isEmpty(); }
    // One line for the report.
    QByteArray description() const
    {
        return isX() ? "drawing on Xvfb " + m_server.display().toLatin1()
                     : QByteArrayLiteral("drawing offscreen: Xvfb did not start");
    }

private:
    TestXServer m_server;
};
