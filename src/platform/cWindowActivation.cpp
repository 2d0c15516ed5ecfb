// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/cWindowActivation.h"

#include "core/cTx.h"

#include <QApplication>
#include <QRegularExpression>
#include <QTimer>
#include <QWidget>
#include <qpa/qplatformnativeinterface.h>

namespace WindowActivation {

namespace {

// The X11 platform plugin's own entry points, found by name as they have no public API.
template<typename Function>
Function x11Function(const char *name)
{
    QPlatformNativeInterface *native = QGuiApplication::platformNativeInterface();
    if (!native)
        return nullptr;
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(
        native->nativeResourceFunctionForIntegration(QByteArray(name))));
}

// The launcher's time stamp makes the window manager see the request as the user's own,
// which its focus-stealing prevention lets through; the id ends the launch feedback.
void passStartupId(QWidget *aWindow, const QByteArray &aStartupId)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    static const QRegularExpression stamp(QStringLiteral("_TIME(\\d+)$"));
    const QRegularExpressionMatch time = stamp.match(QString::fromUtf8(aStartupId));
    bool valid = false;
    const quint32 timestamp = time.hasMatch() ? time.captured(1).toUInt(&valid) : 0;
    if (valid && aWindow->screen()) {
        using SetTime = void (*)(QScreen *, quint32);
        for (const char *name : { "setapptime", "setappusertime" }) {
            if (const auto set = x11Function<SetTime>(name))
                set(aWindow->screen(), timestamp);
        }
    }
    using SetStartupId = void (*)(const char *);
    if (const auto set = x11Function<SetStartupId>("setstartupid"))
        set(aStartupId.constData());
}

} // namespace

LaunchTokens launchTokens()
{
    return { qgetenv("XDG_ACTIVATION_TOKEN"), qgetenv("DESKTOP_STARTUP_ID") };
}

Token pick(const LaunchTokens &aTokens)
{
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        return aTokens.startupId.isEmpty()
            ? Token()
            : Token { StartupIdName, QString::fromUtf8(aTokens.startupId) };
    return aTokens.waylandToken.isEmpty()
        ? Token()
        : Token { WaylandTokenName, QString::fromUtf8(aTokens.waylandToken) };
}

void bringToFront(QWidget *aWindow, const Token &aToken)
{
    if (!aWindow)
        return;
    aWindow->setWindowState(aWindow->windowState() & ~Qt::WindowMinimized);
    aWindow->show();
    aWindow->raise();
    if (aToken.name == StartupIdName)
        passStartupId(aWindow, aToken.value.toUtf8());
    // The Wayland platform reads the token from the environment as the window asks for the
    // focus; the environment is as it was afterwards, so that no program started later
    // inherits it.
    const bool wayland = aToken.name == WaylandTokenName;
    const QByteArray before = qgetenv("XDG_ACTIVATION_TOKEN");
    const bool wasSet = qEnvironmentVariableIsSet("XDG_ACTIVATION_TOKEN");
    if (wayland)
        qputenv("XDG_ACTIVATION_TOKEN", aToken.value.toUtf8());
    aWindow->activateWindow();
    if (wayland && wasSet)
        qputenv("XDG_ACTIVATION_TOKEN", before);
    else if (wayland)
        qunsetenv("XDG_ACTIVATION_TOKEN");

    QTimer::singleShot(FocusWaitMs, aWindow, [aWindow] {
        if (aWindow->isActiveWindow()) {
            Tx::logadd(QStringLiteral("[cWindowActivation] brought to the front"));
            return;
        }
        QApplication::alert(aWindow);
        Tx::logadd(QStringLiteral("[cWindowActivation] the desktop kept the focus elsewhere: "
                                  "the window asks for attention"));
    });
}

} // namespace WindowActivation
