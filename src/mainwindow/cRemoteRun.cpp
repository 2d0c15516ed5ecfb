// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/cRemoteRun.h"

#include "core/cTx.h"
#include "documents/cMap.h"
#include "documents/cRunCommand.h"
#include "mainwindow/cMapTiles.h"
#include "mainwindow/cShortcut.h"
#include "mainwindow/mainform.h"
#include "toolkit/cAppModal.h"

#include <QFileInfo>

TRemoteRun::TRemoteRun(TFmainform *aWindow, std::function<void()> aBringWindowForward)
    : FWindow(aWindow)
    , FBringWindowForward(std::move(aBringWindowForward))
{ }

void TRemoteRun::Request(const QString &aPath, const QString &aTitle)
{
    FPath = aPath;
    FTitle = aTitle;
    if (mapOpen()) {
        ViewShown();
        return;
    }
    // Another map comes up, perhaps behind its password prompt: the user sees it happen.
    FWindow->MapLoadDeferred(aPath);
    FBringWindowForward();
}

void TRemoteRun::ViewShown()
{
    if (FPath.isEmpty())
        return;
    if (mapOpen())
        run();
    else
        Tx::logadd(QStringLiteral("[cRemoteRun] the map of a run did not open"));
    FPath.clear();
}

bool TRemoteRun::mapOpen() const
{
    const TMap *map = FWindow->MapCur();
    return map && QFileInfo(map->FullFilePath()) == QFileInfo(FPath);
}

void TRemoteRun::run()
{
    // The map may have changed since the request was checked.
    const TRunCommand::Found found = TRunCommand::Find(*FWindow->MapCur(), FTitle);
    // A tile hidden by typing to find is still the map's, and one not made yet is made.
    TShortcut *target = found.match == TRunCommand::Match::One && FWindow->Tiles()
        ? FWindow->Tiles()->TileOfId(found.position)
        : nullptr;
    if (!target) {
        Tx::logadd(QStringLiteral("[cRemoteRun] no single shortcut of the run's title"));
        return;
    }
    target->selfClick(target);
    if (App::ModalGetCurrent())
        FBringWindowForward();
}
