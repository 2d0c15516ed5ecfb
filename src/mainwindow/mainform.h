// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "mainwindow/cMapLayout.h"
#include "mainwindow/cMenuMain.h"
#include "toolkit/ICommandExecute.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <memory>

class TApplicationExternalEvent;
class TExternalEventCallback;
class TRemoteRun;
class TMap;
class TMyButton;
class TMyButtonLastFile;
class TKeyPressFilter;
class TMapTiles;
class TMapUndo;
class TMapView;
class TTileFocus;
class TMapWatcher;
class TTypeFind;

// The one window: it owns the open map, shows it as tiles in columns (menu, recent files,
// shortcuts) and answers the window-level commands. Creating it is Keyloft's start-up.
class TFmainform : public QWidget, public TiCommandExecute
{
    Q_OBJECT

public:
    static constexpr int MinWidth = 580;
    static constexpr int MinHeight = 790;

    // arguments: the command line without the program name.
    explicit TFmainform(const QStringList &arguments);
    ~TFmainform() override;

    // True when start-up stopped (no resource pack, no interface language): the program
    // ends without its event loop.
    bool StartFailed() const { return FStartFailed; }
    TMap *MapCur() const { return FMapCur.get(); }
    // keyloft --run: runs the shortcut of that title in that map as a click would.
    void RunShortcut(const QString &aPath, const QString &aTitle);
    QWidget *ViewContent() const { return FViewContent; }
    TMapView *View() const { return FBackgroundLayout; }
    TMapTiles *Tiles() const { return FTiles.get(); }
    bool Transparent() const { return FTransparent; }

    void CommandExecute(const QString &aTargetName, const QString &aProcName,
                        const QString &aParam) override;
    // Rebuilds the view on the next turn of the event loop, once for all the requests made
    // until then.
    void refresh();
    // What a refresh ends in: the open map shown again as kept, its file read again only when
    // something else wrote it.
    void refreshNow();
    void MapLoadDeferred(const QString &aFullFilePath);
    // Builds the view for the map (taken over by the window) or, with none, for no map.
    void MapShow(std::unique_ptr<TMap> aMap);
    void EnableManager();
    // Names a key press and hands it to the open panel; with none, to the open map's keys,
    // then the keys that move over the tiles, the window's own keys and typing to find. True
    // when the press was taken.
    bool FormKeyDown(const QKeyEvent *event);

    void onNewShortcut();
    void onOpen();
    void onNew();
    void onSave();
    void onCloseMap();
    void onSettings();
    void onReduce();
    void onExitApp();
    void onHelp();
    // The open map's last change undone or redone, and said so.
    void onUndo();
    void onRedo();
    void onLastFileClick(TMyButtonLastFile *tile);

    // The product tile as the service's latest settings make it: an update notice, a news
    // notice, or the way to the publisher's page.
    void commsetup();
    TMenuMain *CommMenu() const { return FCommMenu; }
    void AppUpdateNow(QObject *Sender);
    void NewsShow(QObject *Sender);
    void WebShow(QObject *Sender);

    // A map or a link handed to Keyloft from outside: kept as the latest, then handled.
    void ExternalEventCallback(QObject *Sender, const QString &EventType, const QString &Data,
                               const QString &Option);
    void ProcessExternalEventCallback();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void WindowSetUp();
    void MapLoad_(const QString &aFullFilePath, const QString &aOptions);
    void MapCheckPassword(const QString &aFullFilePath, const QString &aOptions);
    void ViewCreate();
    // Shows the open map, or the demonstration tiles without one.
    void ViewBuild();
    // Readies the view for a rebuild: what the layout needs to know of the window.
    TMapLayout::Input ViewStart();
    // The menu's tiles, told to the layout; a click runs MenuCommand.
    QList<TMyButton *> MenuBuild(TMapLayout::Input &input);
    void MenuCommand(const QString &id);
    // A key of the window's own commands: runs it as its command tile would. True when the
    // press was one.
    bool StandardKeyPress(const QKeyEvent *event);
    // The first start's view: the menu only, under the language menu or the notice.
    void ViewBuildMenuOnly(const QList<TMyButton *> &menu, TMapLayout::Input &input,
                           bool chooseLanguage, const QString &mapPath);
    // The records shown without a map, from the interface texts.
    static QStringList DemonstrationRecords();
    // Moves the menu tiles to their places and adds the recent maps' tiles; mapPath is the
    // open map's, empty without one.
    void HeadPlace(const TMapLayout::Result &layout, const QList<TMyButton *> &menu,
                   const QStringList &recent, const QStringList &recentNames,
                   const QString &mapPath);
    TMyButtonLastFile *RecentTileCreate(const QRect &rect, const QString &path,
                                        const QString &name);
    // The view built shows: the head sized, scrolled to left, keys and commands on.
    void ViewShown(const TMapLayout::Result &layout, const QString &mapPath, int left);
    // A map from elsewhere shows once the user accepted its preview.
    void MapShowTrusted(std::unique_ptr<TMap> aMap);
    void setMapCur(std::unique_ptr<TMap> aMap);
    void stopTimers();
    void GeometrySave();
    QString chooserFolder(bool fromDefaultPathOnly) const;
    void centre(double heightShare);
    void terminate();

    // A load, refresh or resize settle waits only for the next turn of the event loop.
    static constexpr int NextTurnMs = 0;
    static constexpr int ReduceDelayMs = 100;
    QTimer tRefresh;
    QTimer tReduce;
    QTimer tResize;
    QTimer tMapLoad;
    bool FFormCreateDone = false;
    bool FStartFailed = false;
    bool FTransparent = false;
    TMapView *FBackgroundLayout = nullptr;
    QWidget *FViewContent = nullptr;
    // The menu and recent-map tiles of the view.
    QWidget *FHead = nullptr;
    std::unique_ptr<TMapTiles> FTiles;
    // Keys on the view: tiles' keys, and typing that narrows the tiles.
    TTypeFind *FTypeFind = nullptr;
    std::unique_ptr<TTileFocus> FTileFocus;
    std::unique_ptr<TMap> FMapCur;
    // The view shows the open map's shortcuts (not the first-start menu or notice).
    bool FMapInView = false;
    // The map path of the last build, empty without a map.
    QString FViewMapPath;
    QString FMapLoadNowFullFilePath;
    QPointer<TMenuMain> FCommMenu;
    // The command tiles of the current view, for EnableManager.
    QList<QPointer<TMenuMain>> FMenuTiles;
    std::unique_ptr<TKeyPressFilter> FKeyPressFilter;
    std::unique_ptr<TApplicationExternalEvent> FExternalEvent;
    std::unique_ptr<TExternalEventCallback> FExternalEventCallback;
    std::unique_ptr<TRemoteRun> FRemoteRun;
    std::unique_ptr<TMapWatcher> FMapWatcher;
    std::unique_ptr<TMapUndo> FMapUndo;
};
