// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QPoint>
#include <QStringList>

// Xlib's own declaration: its header would bring macros that clash with Qt's names.
typedef struct _XDisplay Display;

// Real key presses and mouse wheel turns: sent through the X server's test extension, they
// reach Qt as a keyboard's and a mouse's do, at the focused widget of the active window or
// under the pointer. Talks to the server in $DISPLAY.
class TestXInput : public QObject
{
public:
    TestXInput();
    ~TestXInput() override;
    TestXInput(const TestXInput &) = delete;
    TestXInput &operator=(const TestXInput &) = delete;

    // False without a server or its test extension.
    bool isValid() const { return m_display != nullptr; }

    // Presses the keys in order, then releases them in reverse. Keys are keysym names
    // ("Control_L", "5") found at any level of the layout, so "5" is the digit-row key on
    // layouts that need Shift for the digit too. False when a key is on no key.
    bool press(const QStringList &keys) const;

    // Moves the pointer to a point of the screen and turns the wheel by notches: down (away
    // from the user's page) when positive.
    bool wheel(const QPoint &globalPosition, int notches) const;

    // Switches the server to an XKB layout ("us", "fr") and returns once Qt has the new
    // keymap: pressed alone, the key probe then types `typed`. The application needs an
    // active window to receive the probe, which no widget sees.
    bool setLayout(const QString &layout, const QString &probe, const QString &typed);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Display *m_display = nullptr;
    unsigned m_probeKeycode = 0;
    QString m_probeTyped;
    bool m_probeReleased = false;
};
