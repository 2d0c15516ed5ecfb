// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/TestXInput.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QKeyEvent>
#include <QList>
#include <QProcess>
#include <QTest>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

// Xlib names its event types as macros that hide Qt's.
#undef KeyPress
#undef KeyRelease

namespace {

unsigned keycode(Display *display, const QString &key)
{
    const KeySym sym = XStringToKeysym(key.toLatin1().constData());
    return sym == NoSymbol ? 0 : XKeysymToKeycode(display, sym);
}

} // namespace

TestXInput::TestXInput()
    : m_display(XOpenDisplay(nullptr))
{
    int event = 0;
    int error = 0;
    int major = 0;
    int minor = 0;
    if (m_display && !XTestQueryExtension(m_display, &event, &error, &major, &minor)) {
        XCloseDisplay(m_display);
        m_display = nullptr;
    }
}

TestXInput::~TestXInput()
{
    if (m_display)
        XCloseDisplay(m_display);
}

bool TestXInput::press(const QStringList &keys) const
{
    if (!m_display)
        return false;
    QList<unsigned> codes;
    for (const QString &key : keys) {
        codes.append(keycode(m_display, key));
        if (codes.last() == 0)
            return false;
    }
    for (unsigned code : std::as_const(codes))
        XTestFakeKeyEvent(m_display, code, True, CurrentTime);
    for (auto code = codes.crbegin(); code != codes.crend(); ++code)
        XTestFakeKeyEvent(m_display, *code, False, CurrentTime);
    XSync(m_display, False);
    return true;
}

bool TestXInput::wheel(const QPoint &globalPosition, int notches) const
{
    if (!m_display)
        return false;
    XTestFakeMotionEvent(m_display, -1, globalPosition.x(), globalPosition.y(), CurrentTime);
    // Buttons 4 and 5 are the wheel's two ways.
    const unsigned button = notches > 0 ? 5 : 4;
    for (int i = 0; i < std::abs(notches); ++i) {
        XTestFakeButtonEvent(m_display, button, True, CurrentTime);
        XTestFakeButtonEvent(m_display, button, False, CurrentTime);
    }
    XSync(m_display, False);
    return true;
}

bool TestXInput::setLayout(const QString &layout, const QString &probe, const QString &typed)
{
    if (!m_display)
        return false;
    QProcess setter;
    setter.start(QStringLiteral("setxkbmap"),
                 { QStringLiteral("-display"), QString::fromLocal8Bit(DisplayString(m_display)),
                   QStringLiteral("-layout"), layout });
    if (!setter.waitForFinished(10000) || setter.exitStatus() != QProcess::NormalExit
        || setter.exitCode() != 0)
        return false;

    // Qt learns of the new keymap from its event queue, in its own time: probe until the
    // key types what the layout says.
    m_probeKeycode = keycode(m_display, probe);
    QCoreApplication::instance()->installEventFilter(this);
    const QDeadlineTimer deadline(10000);
    bool seen = false;
    while (!seen && !deadline.hasExpired()) {
        m_probeTyped.clear();
        m_probeReleased = false;
        if (!press({ probe }))
            break;
        seen = QTest::qWaitFor([this] { return m_probeReleased; }, 2000) && m_probeTyped == typed;
    }
    QCoreApplication::instance()->removeEventFilter(this);
    return seen;
}

bool TestXInput::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
        return QObject::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    if (key->nativeScanCode() != m_probeKeycode)
        return QObject::eventFilter(watched, event);
    if (event->type() == QEvent::KeyPress)
        m_probeTyped = key->text();
    else
        m_probeReleased = true;
    return true;
}
