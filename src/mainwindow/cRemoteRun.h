// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <functional>

class TFmainform;

// Runs a shortcut asked for from outside (keyloft --run MAP TITLE) as a click on its tile
// would: its map is opened first when another one is open, through the normal load with its
// password prompt, and the window comes forward when the run asks the user something.
class TRemoteRun
{
public:
    TRemoteRun(TFmainform *aWindow, std::function<void()> aBringWindowForward);

    void Request(const QString &aPath, const QString &aTitle);
    // A view was built: the run waiting for its map goes, or is dropped when another map
    // came up (a password not given, the map declined).
    void ViewShown();

private:
    bool mapOpen() const;
    void run();

    TFmainform *FWindow;
    std::function<void()> FBringWindowForward;
    // Of the run waiting for its map; empty when none waits.
    QString FPath;
    QString FTitle;
};
