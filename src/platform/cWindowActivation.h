// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

class QWidget;

// Bringing the window to the front when another start asks, with the desktop's permission
// to take the focus that the other start was given by its launcher.
namespace WindowActivation {

inline const QString WaylandTokenName = QStringLiteral("XDG_ACTIVATION_TOKEN");
inline const QString StartupIdName = QStringLiteral("DESKTOP_STARTUP_ID");
// How long the desktop has to give the focus before the window asks for attention instead.
inline constexpr int FocusWaitMs = 500;

struct LaunchTokens
{
    QByteArray waylandToken;
    QByteArray startupId;
};
// Read before the application object exists: the X11 platform takes its token out of the
// environment as it starts.
LaunchTokens launchTokens();

struct Token
{
    // WaylandTokenName, StartupIdName, or empty for none.
    QString name;
    QString value;
};
// The token that serves on the desktop this process runs on.
Token pick(const LaunchTokens &aTokens);

// Un-minimised, raised and focused where the desktop allows; marked urgent where it does not.
void bringToFront(QWidget *aWindow, const Token &aToken);

} // namespace WindowActivation
