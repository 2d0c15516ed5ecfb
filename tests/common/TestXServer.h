// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSize>
#include <QString>

#include <sys/types.h>

// An X server of the test's own (Xvfb), so that nothing reaches the user's display. It stops
// with this object, or with the test if the test dies first. Start it before the application
// object and let it outlive that object: Qt ends the program when its server goes away.
class TestXServer
{
public:
    explicit TestXServer(const QSize &screen = QSize(1280, 1024));
    ~TestXServer();
    TestXServer(const TestXServer &) = delete;
    TestXServer &operator=(const TestXServer &) = delete;

    // ":N", or empty when Xvfb did not start.
    QString display() const { return m_display; }

private:
    pid_t m_pid = -1;
    QString m_display;
};
