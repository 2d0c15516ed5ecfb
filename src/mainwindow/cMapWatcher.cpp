// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/cMapWatcher.h"

#include "core/cApp.h"
#include "core/cTx.h"
#include "documents/cMap.h"
#include "localization/cLanguages.h"
#include "localization/cMessageIds.h"
#include "mainwindow/mainform.h"
#include "toolkit/cAppModal.h"
#include "toolkit/cModal.h"
#include "toolkit/cTxBox.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <utility>

namespace {

// The names Syncthing, Nextcloud and Dropbox give the conflict copies of the map at aMapPath.
QRegularExpression conflictCopyName(const QString &aMapPath)
{
    const QFileInfo map(aMapPath);
    const QString marks = QStringLiteral(
        // NAME.sync-conflict-20240102-030405-ABCDEFG.keyloft
        "(\\.sync-conflict-\\d{8}-\\d{6}-[A-Z0-9]{7}"
        // NAME (conflicted copy 2024-01-02 030405).keyloft
        "| \\(conflicted copy \\d{4}-\\d{2}-\\d{2} \\d{6}\\)"
        // NAME (Someone's conflicted copy 2024-01-02).keyloft, numbered when repeated
        "| \\([^()]+'s conflicted copy \\d{4}-\\d{2}-\\d{2}\\)( \\(\\d+\\))?)");
    return QRegularExpression(QLatin1Char('^') + QRegularExpression::escape(map.completeBaseName())
                              + marks + QRegularExpression::escape(QLatin1Char('.') + map.suffix())
                              + QLatin1Char('$'));
}

} // namespace

TMapWatcher::TMapWatcher(TFmainform *aWindow)
    : FWindow(aWindow)
{
    FSettle.setInterval(200);
    FSettle.setSingleShot(true);
    connect(&FSettle, &QTimer::timeout, this, &TMapWatcher::check);
    connect(&FWatcher, &QFileSystemWatcher::fileChanged, this, [this] {
        FTouched = true;
        FSettle.start();
    });
    // Atomic writers rename a new file over the old one: the file's watch ends with the old
    // file, and the folder tells when the new one is there.
    connect(&FWatcher, &QFileSystemWatcher::directoryChanged, this, [this] { FSettle.start(); });
}

void TMapWatcher::follow(const QString &aFullFilePath)
{
    if (aFullFilePath == FPath)
        return;
    const QStringList watched = FWatcher.files() + FWatcher.directories();
    if (!watched.isEmpty())
        FWatcher.removePaths(watched);
    FPath = aFullFilePath;
    FTouched = false;
    FGone = false;
    FSettle.stop();
    if (FPath.isEmpty())
        return;
    FWatcher.addPath(QFileInfo(FPath).absolutePath());
    if (QFileInfo::exists(FPath))
        FWatcher.addPath(FPath);
    // Conflict copies already there are news too.
    FSettle.start();
}

void TMapWatcher::check()
{
    if (FPath.isEmpty())
        return;
    // An open panel may work on the map in view (an editor holds a shortcut's position):
    // the map changes once the panel is gone.
    if (TModal *panel = App::ModalGetCurrent()) {
        connect(panel, &QObject::destroyed, this, &TMapWatcher::check,
                Qt::ConnectionType(Qt::QueuedConnection | Qt::UniqueConnection));
        return;
    }
    const QString folder = QFileInfo(FPath).absolutePath();
    if (!FWatcher.directories().contains(folder))
        FWatcher.addPath(folder);
    if (!QFileInfo::exists(FPath)) {
        // Deleted, or between the two steps of a replace: the view keeps what it shows.
        if (!FGone)
            Tx::logadd(QStringLiteral("[cMapWatcher] map file gone, its view kept: ") + FPath);
        FGone = true;
    } else {
        if (!FWatcher.files().contains(FPath)) {
            FWatcher.addPath(FPath);
            FTouched = true;
        }
        FGone = false;
        const TMap *map = FWindow->MapCur();
        if (std::exchange(FTouched, false) && map && map->FullFilePath() == FPath
            && map->FileChanged())
            reload();
    }
    reportConflicts();
}

void TMapWatcher::reload()
{
    Tx::logadd(QStringLiteral("[cMapWatcher] map written elsewhere, read again: ") + FPath);
    // The view built again stays where it was scrolled.
    FWindow->refreshNow();
}

void TMapWatcher::reportConflicts()
{
    const QFileInfo map(FPath);
    const QStringList entries = map.absoluteDir().entryList(QDir::Files);
    const QRegularExpression conflictCopy = conflictCopyName(FPath);
    QStringList found;
    for (const QString &entry : entries) {
        const QString copy = map.absoluteDir().filePath(entry);
        if (conflictCopy.match(entry).hasMatch() && !FReported.contains(copy)) {
            FReported.insert(copy);
            found.append(entry.toHtmlEscaped());
        }
    }
    if (!found.isEmpty())
        Tx::boxAlert(App::msg(Msg::ConflictingCopy)
                         .replace(QStringLiteral("[p1]"), found.join(QStringLiteral("<br>"))));
}
