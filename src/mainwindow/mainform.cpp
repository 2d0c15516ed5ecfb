// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/mainform.h"

#include "core/cApp.h"
#include "core/cAppLastFiles.h"
#include "core/cAppSettings.h"
#include "core/cAppWindow.h"
#include "core/cFileUTF8.h"
#include "core/cTx.h"
#include "documents/cAppMap.h"
#include "documents/cMap.h"
#include "documents/cMapHistory.h"
#include "editors/cCompliance.h"
#include "editors/cMapNotice.h"
#include "editors/cPasswordGet.h"
#include "editors/cPasswordKeys.h"
#include "execution/cParameters.h"
#include "execution/cTxKeyName.h"
#include "execution/u_shortcutTrust.h"
#include "localization/cChooseLanguage.h"
#include "localization/cLanguages.h"
#include "localization/cMessageIds.h"
#include "mainwindow/cAppEditors.h"
#include "mainwindow/cKeyPressFilter.h"
#include "mainwindow/cMapLayout.h"
#include "mainwindow/cMapTiles.h"
#include "mainwindow/cMapTrust.h"
#include "mainwindow/cMapUndo.h"
#include "mainwindow/cMapView.h"
#include "mainwindow/cMapWatcher.h"
#include "mainwindow/cMenuMain.h"
#include "mainwindow/cMenuSeparator.h"
#include "mainwindow/cMenuTiles.h"
#include "mainwindow/cMyButtonLastFile.h"
#include "mainwindow/cRemoteRun.h"
#include "mainwindow/cStandardKeys.h"
#include "mainwindow/cTileFocus.h"
#include "mainwindow/cTypeFind.h"
#include "online/cTxWEB.h"
#include "platform/cApplicationExternalEvent.h"
#include "platform/cChoosers.h"
#include "platform/cExternalEventCallback.h"
#include "platform/cSingleInstance.h"
#include "toolkit/cAppModal.h"
#include "toolkit/cModal.h"
#include "toolkit/cMyButtonAccessible.h"
#include "toolkit/cProcNames.h"
#include "toolkit/cTxBox.h"
#include "toolkit/cTxCommand.h"
#include "toolkit/cTxPalette.h"

#include <QApplication>
#include <QFileInfo>
#include <QHash>
#include <QKeyEvent>
#include <QScreen>
#include <QScrollBar>

namespace {

QRect screenArea()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    // With no primary screen, a 1920×1080 area stands in so that sizing and centring still have
    // numbers to work with.
    return screen ? screen->geometry() : QRect(0, 0, 1920, 1080);
}

// What a map's tiles show besides their records: its file and parameters, which titles name.
QString tilesContext(const TMap &map)
{
    // Path and parameters are joined by a newline, so a change in either gives the tiles a
    // different context.
    return map.FullFilePath() + QLatin1Char('\n') + App::ParametersMapText();
}

QString withExtension(QString name)
{
    name = name.trimmed();
    // The extension is looked for anywhere in the name. "notes" gets it appended, while a name
    // already containing it is left as is.
    if (!name.contains(App::MapExtension))
        name += QLatin1Char('.') + App::MapExtension;
    return name;
}

} // namespace

TFmainform::TFmainform(const QStringList &arguments)
    : FMapWatcher(std::make_unique<TMapWatcher>(this))
    , FMapUndo(std::make_unique<TMapUndo>())
{
    TMyButtonAccessible::install();
    // The tick count makes the name differ between instances. Commands carry this name as their
    // targetname, so answers come back to this window.
    setObjectName(QStringLiteral("mainform") + QString::number(Tx::GetTickCount()));
    setWindowTitle(App::ProductName);
    App::setMainForm(this);
    Tx::setKeyloftPalette(this, Tx::Surface::Window);

    // Loads, refreshes and resize settles run once the event that asked for them is handled;
    // the requests made meanwhile restart the timer, so they end in one run.
    for (QTimer *timer : { &tRefresh, &tResize, &tMapLoad }) {
        // A single-shot timer that is restarted turns a burst of requests into one run, once the
        // current event is done.
        timer->setInterval(NextTurnMs);
        timer->setSingleShot(true);
    }
    tReduce.setInterval(ReduceDelayMs);
    tReduce.setSingleShot(true);
    connect(&tRefresh, &QTimer::timeout, this, &TFmainform::refreshNow);
    // Translucency is dropped before minimising; changeEvent turns it back on when the window is
    // activated again.
    connect(&tReduce, &QTimer::timeout, this, [this] {
        tReduce.stop();
        setAttribute(Qt::WA_TranslucentBackground, false);
        showMinimized();
    });
    connect(&tResize, &QTimer::timeout, this, [this] {
        tResize.stop();
        // Resizes before the first queued start are ignored: no settle, no save, no refresh.
        if (!FFormCreateDone)
            return;
        if (!FTransparent) {
            // While a panel is open, the size is neither enforced nor saved, and the view is not
            // rebuilt.
            if (App::ModalGetCurrent())
                return;
            resize(std::max(width(), MinWidth), std::max(height(), MinHeight));
            GeometrySave();
        }
        refresh();
    });
    connect(&tMapLoad, &QTimer::timeout, this, [this] {
        tMapLoad.stop();
        // std::exchange empties the stored path, so a later deferred load cannot reuse it by
        // mistake.
        MapLoad_(std::exchange(FMapLoadNowFullFilePath, QString()), QString());
    });

    TxWeb::ServiceSettingsClear();
    FTransparent = App::IniReadInt(App::Setting::Transparent) != 0;
    // A failed boot ends construction here. FStartFailed then keeps the destructor from saving
    // geometry the window never really had.
    if (App::boot(this) == 1) {
        FStartFailed = true;
        return;
    }
    App::setMapViewRefreshHook([this] { refresh(); });
    // The service answers after the view is up; its notice shows when it comes.
    TxWeb::setServiceSettingsHook([this] { commsetup(); });
    // Nothing waits for that answer, so a failure it tells of comes in a box of its own.
    TxWeb::setServiceErrorHook([](const QString &text) { Tx::boxAlert(text); });
    // Every key press is offered to FormKeyDown before the widgets get it.
    FKeyPressFilter = std::make_unique<TKeyPressFilter>(
        this, [this](const QKeyEvent *event) { return FormKeyDown(event); });
    WindowSetUp();
    show();
    if (Tx::LanguageManagement() != 0) {
        FStartFailed = true;
        return;
    }
    FExternalEvent = TApplicationExternalEvent::create(this);
    FExternalEvent->RegisterFile(
        QStringLiteral("keyloft"), QStringLiteral("keyloft"), QStringLiteral("keyloft"),
        QStringLiteral("Keyloft external file"),
        [this](QObject *Sender, const QString &EventType, const QString &Data,
               const QString &Option) { ExternalEventCallback(Sender, EventType, Data, Option); });
    // A run asked for from outside first brings the window forward.
    FRemoteRun =
        std::make_unique<TRemoteRun>(this, [this] { FExternalEvent->BringWindowForward(); });
    // Queued, so the constructor returns and the event loop runs before the first map load. Until
    // then FFormCreateDone is false, which makes resizes ignored.
    QMetaObject::invokeMethod(
        this,
        [this, arguments] {
            FFormCreateDone = true;
            MapLoadDeferred(App::StartMapChoice(arguments));
        },
        Qt::QueuedConnection);
}

TFmainform::~TFmainform()
{
    // The external events and the key filter are released first, so that neither calls into a
    // window being destroyed; the hooks are cleared for the same reason.
    FExternalEvent.reset();
    FKeyPressFilter.reset();
    App::setMapViewRefreshHook(nullptr);
    TxWeb::setServiceSettingsHook(nullptr);
    TxWeb::setServiceErrorHook(nullptr);
    if (!FStartFailed && !FTransparent)
        GeometrySave();
    // Releasing the map also clears the application's current map, the undo history and the file
    // watcher.
    setMapCur(nullptr);
    // Cleared only if no newer main form has registered meanwhile.
    if (App::MainForm() == this)
        App::setMainForm(nullptr);
}

void TFmainform::WindowSetUp()
{
    const QRect screen = screenArea();
    // A transparent window is frameless, at the minimum size and centred; stored geometry plays no
    // part in it.
    if (FTransparent) {
        setWindowFlag(Qt::FramelessWindowHint);
        setAttribute(Qt::WA_TranslucentBackground);
        resize(MinWidth, MinHeight);
        centre(1.0);
        return;
    }
    using App::Setting;
    const QStringList stored =
        App::IniRead({ Setting::Width, Setting::Height, Setting::Left, Setting::Top });
    // A missing or unreadable setting falls back to the minimum size, or to 0 for the position.
    int w = Tx::intValue(stored.at(0), MinWidth);
    int h = Tx::intValue(stored.at(1), MinHeight);
    const int left = Tx::intValue(stored.at(2), 0);
    const int top = Tx::intValue(stored.at(3), 0);
    // A stored size larger than the screen shrinks to 90% of it: 2500 wide on a 1920 screen gives
    // 1728.
    if (w > screen.width())
        w = qRound(screen.width() * 0.9);
    if (h > screen.height())
        h = qRound(screen.height() * 0.9);
    resize(std::max(w, MinWidth), std::max(h, MinHeight));
    // Both coordinates must be non-zero, so a window stored at left 0 is centred instead.
    if (left != 0 && top != 0)
        move(left, top);
    else
        centre(1.0);
}

void TFmainform::centre(double heightShare)
{
    const QRect screen = screenArea();
    // heightShare moves the window up: on a 1080-high screen, a 600-high window lands at y = 240
    // with 1.0 and at y = 0.9 × 540 − 300 = 186 with 0.9.
    move(qRound(screen.width() / 2.0 - width() / 2.0),
         qRound(heightShare * screen.height() / 2.0 - height() / 2.0));
}

void TFmainform::GeometrySave()
{
    if (FTransparent)
        return;
    using App::Setting;
    // The stored size never goes below the minimum, whatever the window is.
    App::IniWrite(
        { { App::SettingKey(Setting::Left), QString::number(x()) },
          { App::SettingKey(Setting::Top), QString::number(y()) },
          { App::SettingKey(Setting::Width), QString::number(std::max(width(), MinWidth)) },
          { App::SettingKey(Setting::Height), QString::number(std::max(height(), MinHeight)) } });
}

void TFmainform::stopTimers()
{
    // Every load and build first cancels pending refreshes, minimising, resize settles and
    // deferred loads, so an older request cannot run after a newer one.
    tRefresh.stop();
    tReduce.stop();
    tResize.stop();
    tMapLoad.stop();
}

void TFmainform::setMapCur(std::unique_ptr<TMap> aMap)
{
    FMapCur = std::move(aMap);
    // The application, the undo history and the watcher all switch to the new map together. A null
    // map gives the watcher an empty path.
    App::setCurrentMap(FMapCur.get());
    FMapUndo->Follow(FMapCur.get());
    FMapWatcher->follow(FMapCur ? FMapCur->FullFilePath() : QString());
}

void TFmainform::terminate()
{
    // Posted rather than called, so that the current event finishes before the event loop ends.
    QCoreApplication::postEvent(QCoreApplication::instance(), new QEvent(QEvent::Quit));
}

void TFmainform::refresh() { tRefresh.start(); }

void TFmainform::refreshNow()
{
    tRefresh.stop();
    // The open map in view is what its file held when last read or saved: the file is read
    // again only when something else wrote it or a save failed. A map held back at the first
    // start takes the whole way in, past the check of maps from elsewhere. A deleted file
    // leaves the map in view rather than an empty one.
    if (FMapCur && FMapInView
        && (!FMapCur->FileChanged() || !Tx::fileExists(FMapCur->FullFilePath())))
        ViewBuild();
    else if (FMapCur)
        MapLoad_(FMapCur->FullFilePath(), QStringLiteral("nopassword"));
    else
        MapLoad_(QString(), QString());
}

void TFmainform::MapLoadDeferred(const QString &aFullFilePath)
{
    // Cancelling the other timers keeps a pending refresh from rebuilding the old map after this
    // load was asked for.
    stopTimers();
    FMapLoadNowFullFilePath = aFullFilePath;
    tMapLoad.start();
}

void TFmainform::MapLoad_(const QString &aFullFilePath, const QString &aOptions)
{
    stopTimers();
    MapCheckPassword(aFullFilePath, aOptions);
}

void TFmainform::MapCheckPassword(const QString &aFullFilePath, const QString &aOptions)
{
    // A folder or special file at the path is said to be no map, as a damaged file is.
    auto map = std::make_unique<TMap>(QFileInfo::exists(aFullFilePath) ? aFullFilePath : QString());
    // A file that is no map is left alone and out of the recent maps; the open map stays.
    if (map->Damaged()) {
        // The refusal is told in an alert; the map shown before stays.
        Tx::boxAlert(MapNotice::refused(*map));
        // If no view exists yet (a refused start map), the empty view is built so that at least
        // the menu shows.
        if (!FBackgroundLayout)
            MapLoadDeferred(QString());
        return;
    }
    // The "nopassword" option, or a map with no password, goes straight to the trust check.
    if (aOptions.contains(QStringLiteral("nopassword")) || map->Password().isEmpty()) {
        MapShowTrusted(std::move(map));
        return;
    }
    // The password box's answer is this JSON: targetname and procname bring it back to
    // CommandExecute as PasswordRequired, carrying the path and the stored hash.
    TJson reply;
    reply.DataSet(QStringLiteral("targetname"), objectName());
    reply.DataSet(QStringLiteral("procname"), Proc::PasswordRequired);
    reply.DataSet(PasswordKey::FullFilePath, aFullFilePath);
    reply.DataSet(PasswordKey::Hash, map->Password());
    auto *prompt = new TPasswordGet(this, reply.JSonString());
    // Dismissed before any view was built (a protected start map): show the menu at least.
    prompt->onBeforeHide = [this](TModal *) {
        if (!FBackgroundLayout)
            MapLoadDeferred(QString());
    };
}

void TFmainform::MapShowTrusted(std::unique_ptr<TMap> aMap)
{
    // TMapTrust decides whether the map is shown: the first callback shows an accepted map, the
    // second handles a declined one.
    TMapTrust::Open(
        this, std::move(aMap), [this](std::unique_ptr<TMap> map) { MapShow(std::move(map)); },
        [this](const QString &aPath) {
            // The map shown before stays; a declined map is never the open one.
            if (FMapCur && FMapCur->FullFilePath() == aPath) {
                setMapCur(nullptr);
                Tx::boxAlert(App::msg(Msg::MapChangesDeclined)
                                 .replace(QStringLiteral("[p1]"),
                                          QFileInfo(aPath).fileName().toHtmlEscaped()));
            }
            // With no open map left, the empty view is built.
            if (!FMapCur)
                MapLoadDeferred(QString());
        });
}

void TFmainform::CommandExecute(const QString &, const QString &aProcName, const QString &aParam)
{
    if (aProcName == QStringLiteral("exitapp")) {
        onExitApp();
    } else if (aProcName == Proc::ChooseLanguage) {
        // An empty language answer means none was chosen, and Keyloft has no texts without one, so
        // it quits.
        if (aParam.isEmpty()) {
            terminate();
            return;
        }
        // The choice is stored first; LanguageManagement then loads it and the refresh rebuilds
        // the view in that language.
        App::IniWrite(App::Setting::LanguageId, aParam);
        Tx::LanguageManagement();
        refresh();
    } else if (aProcName == Proc::PasswordRequired) {
        TMapTrust::PasswordAnswer answer = TMapTrust::PasswordAnswered(aParam);
        if (answer.map) {
            MapShowTrusted(std::move(answer.map));
        } else {
            // Say so, rather than leave the user wondering where the map went.
            if (!answer.refusedPath.isEmpty())
                Tx::boxAlert(
                    App::msg(Msg::WrongPasswordNotOpened)
                        .replace(QStringLiteral("[p1]"),
                                 QFileInfo(answer.refusedPath).fileName().toHtmlEscaped()));
            // After a wrong or cancelled password, the map open before is closed as well, and the
            // empty view follows.
            setMapCur(nullptr);
            MapLoadDeferred(QString());
        }
    }
}

void TFmainform::MapShow(std::unique_ptr<TMap> aMap)
{
    // A map without a file is never the open one; a map shown anew gets tiles of its own.
    setMapCur(aMap && !aMap->FullFilePath().isEmpty() ? std::move(aMap) : nullptr);
    // Emptying the tiles keeps the earlier map's tiles from being reused for this one.
    if (FTiles)
        FTiles->clear();
    ViewBuild();
}

void TFmainform::ViewCreate()
{
    // The view is created once, on the first build; later builds reuse it and only its head is
    // rebuilt.
    FBackgroundLayout = new TMapView(this);
    FBackgroundLayout->setObjectName(QStringLiteral("BackgroundLayout"));
    // Built while a panel is open, the view stays beneath it.
    FBackgroundLayout->lower();
    FBackgroundLayout->setPalette(palette());
    FBackgroundLayout->viewport()->setAutoFillBackground(!FTransparent);
    FViewContent = new QWidget;
    FViewContent->setObjectName(QStringLiteral("ViewContent"));
    FBackgroundLayout->setWidget(FViewContent);
    FTiles = std::make_unique<TMapTiles>(FBackgroundLayout, this);
    FTypeFind = new TTypeFind(this, *FTiles);
    FTileFocus = std::make_unique<TTileFocus>(FBackgroundLayout, *FTiles);
}

void TFmainform::ViewBuild()
{
    TMapLayout::Input input = ViewStart();
    const bool withFile = FMapCur != nullptr;
    const QString mapPath = withFile ? FMapCur->FullFilePath() : QString();
    // The same map built again (after an editor, a reload) stays where it was scrolled;
    // another one starts at the left.
    const int left =
        mapPath == FViewMapPath ? FBackgroundLayout->horizontalScrollBar()->value() : 0;
    // Stays false until this map's tiles are set. A menu-only build leaves it false, so the
    // refresh that follows reloads the map instead of only rebuilding.
    FMapInView = false;

    const QList<TMyButton *> menu = MenuBuild(input);

    // First start: only the language menu, whose answer rebuilds the view; else the notice.
    const bool chooseLanguage = App::IniRead(App::Setting::LanguageId).isEmpty();
    // A missing language or a missing compliance answer stops the build at the menu.
    if (chooseLanguage || App::IniRead(App::Setting::Compliance).isEmpty()) {
        ViewBuildMenuOnly(menu, input, chooseLanguage, mapPath);
        return;
    }

    // Pushed before the list is read, so the open map comes first among the recent maps.
    if (withFile)
        App::LastFilesListPush(mapPath);
    const QStringList recent = App::LastFilesGetList();
    for (const QString &path : recent)
        input.recentNames.append(QFileInfo(path).fileName());

    // The demonstration shown without a file stays read-only.
    bool readOnly = true;
    QStringList texts;
    if (withFile) {
        FMapInView = true;
        readOnly = FMapCur->ReadOnly();
        const int n = FMapCur->ShortcutCount();
        texts.reserve(n);
        for (int j = 0; j < n; ++j)
            texts.append(FMapCur->ShortcutText(j));
        FTiles->setRecords(texts, tilesContext(*FMapCur));
    } else {
        // Greys out the commands that need a map straight away, while no map is in view.
        EnableManager();
        input.content = TMapLayout::Content::Demonstration;
        FTiles->setRecords(DemonstrationRecords(), QString());
    }
    // The layout gets its records from the tiles as they were just set, for the file or for the
    // demonstration.
    input.records = FTiles->LayoutRecords();

    const TMapLayout::Result layout = TMapLayout::Place(input);
    HeadPlace(layout, menu, recent, input.recentNames, mapPath);
    FTiles->place(layout.tiles, readOnly, withFile, left);
    // An empty view with no demonstration records gets a box saying no map is open.
    if (!withFile && input.records.isEmpty())
        Tx::boxInfo(App::msg(Msg::NoMapOpen));

    // When the layout asks for it, the window takes the layout's size and position and the view
    // follows the new size.
    if (layout.window) {
        resize(layout.window->size());
        move(layout.window->topLeft());
        FBackgroundLayout->resize(size());
    }
    ViewShown(layout, mapPath, left);
}

TMapLayout::Input TFmainform::ViewStart()
{
    stopTimers();
    if (!FBackgroundLayout)
        ViewCreate();
    // Two pixels are kept free on the right, except in a transparent window; resizeEvent keeps the
    // same rule.
    FBackgroundLayout->setGeometry(0, 0, width() - (FTransparent ? 0 : 2), height());
    // The menu and the recent maps, rebuilt every time: few tiles, hidden until placed.
    if (FHead)
        FTiles->retire(FHead);
    FHead = new QWidget(FViewContent);

    const QRect screen = screenArea();
    // A transparent window is sized from the screen before its size is read into the input.
    if (FTransparent)
        resize(TMapLayout::TransparentArea(screen.size()));
    TMapLayout::Input input;
    input.window = size();
    input.view = FBackgroundLayout->size();
    input.screen = screen.size();
    input.transparent = FTransparent;
    return input;
}

QList<TMyButton *> TFmainform::MenuBuild(TMapLayout::Input &input)
{
    const QList<TMyButton *> menu =
        CreateMenuTiles(FHead, [this](const QString &id) { MenuCommand(id); });
    for (TMyButton *tile : menu)
        input.menu.append(qobject_cast<TMenuSeparator *>(tile) ? TMapLayout::MenuTile::Separator
                                                               : TMapLayout::MenuTile::Command);
    // The product tile is taken before commsetup runs; the service hook calls commsetup again when
    // its answer arrives.
    FCommMenu = MenuProductTile(menu);
    commsetup();
    FMenuTiles.clear();
    for (TMyButton *tile : menu) {
        if (auto *command = qobject_cast<TMenuMain *>(tile)) {
            FMenuTiles.append(command);
            // The tooltip shows the standard key for that id, or is left empty when the id has
            // none.
            command->setToolTip(StandardKeys::KeyTextOf(command->IdString()));
        }
    }
    return menu;
}

void TFmainform::MenuCommand(const QString &id)
{
    // Built once. The ids are the ones StandardKeys and the menu tiles use; "close" and "reduce"
    // have no key.
    static const QHash<QString, void (TFmainform::*)()> handlers = {
        { QStringLiteral("shortcutnew"), &TFmainform::onNewShortcut },
        { QStringLiteral("open"), &TFmainform::onOpen },
        { QStringLiteral("new"), &TFmainform::onNew },
        { QStringLiteral("save"), &TFmainform::onSave },
        { QStringLiteral("close"), &TFmainform::onCloseMap },
        { QStringLiteral("settings"), &TFmainform::onSettings },
        { QStringLiteral("reduce"), &TFmainform::onReduce },
        { QStringLiteral("exitapp"), &TFmainform::onExitApp },
        { QStringLiteral("help"), &TFmainform::onHelp },
        { QStringLiteral("undo"), &TFmainform::onUndo },
        { QStringLiteral("redo"), &TFmainform::onRedo },
    };
    // An unknown id finds a null handler and does nothing.
    if (const auto handler = handlers.value(id))
        (this->*handler)();
}

bool TFmainform::StandardKeyPress(const QKeyEvent *event)
{
    const QString command = StandardKeys::CommandOf(event);
    if (command.isEmpty())
        return false;
    // A greyed-out tile's command does nothing from the keyboard either.
    for (const TMenuMain *tile : std::as_const(FMenuTiles)) {
        // The key is used up so that it does not fall through to typing, but nothing runs.
        if (tile && tile->IdString() == command && tile->Disabled())
            return true;
    }
    MenuCommand(command);
    return true;
}

void TFmainform::ViewBuildMenuOnly(const QList<TMyButton *> &menu, TMapLayout::Input &input,
                                   bool chooseLanguage, const QString &mapPath)
{
    input.content = TMapLayout::Content::MenuOnly;
    const TMapLayout::Result layout = TMapLayout::Place(input);
    // Only the menu tiles are placed; no recent maps and no shortcuts are shown.
    for (const TMapLayout::Tile &placed : layout.tiles)
        menu.at(placed.index)->move(placed.rect.topLeft());
    // The language chooser sits higher on the screen than the compliance notice.
    centre(chooseLanguage ? 0.9 : 1.0);
    show();
    if (chooseLanguage) {
        TJson command;
        Tx::addcommand(command, objectName(), Proc::ChooseLanguage, QString(), QString(),
                       QString());
        // Without a language Keyloft has no texts: the menu waits for a choice.
        Tx::ChooseLanguage(command.JSonString(), QStringLiteral("mustchoose"));
    } else {
        // Queued, so the menu is shown before the notice opens over it.
        QMetaObject::invokeMethod(
            this, [this] { new TCompliance(this); }, Qt::QueuedConnection);
    }
    // Neither shows the map; the refresh their answer asks for shows it.
    FTiles->clear();
    ViewShown(layout, mapPath, 0);
}

QStringList TFmainform::DemonstrationRecords()
{
    QStringList texts;
    // Each demonstration message holds one record as Base64 of UTF-8 text. The first empty message
    // ends the list.
    for (int k = Msg::FirstDemonstration;; ++k) {
        const QString message = App::msg(k).trimmed();
        if (message.isEmpty())
            break;
        texts.append(QString::fromUtf8(QByteArray::fromBase64(message.toLatin1())));
    }
    return texts;
}

void TFmainform::HeadPlace(const TMapLayout::Result &layout, const QList<TMyButton *> &menu,
                           const QStringList &recent, const QStringList &recentNames,
                           const QString &mapPath)
{
    // Only the first recent tile can be marked current, and only when it is the open map; the push
    // before the build puts the open map first.
    bool firstRecent = true;
    for (const TMapLayout::Tile &placed : layout.tiles) {
        if (placed.kind == TMapLayout::Kind::Menu) {
            menu.at(placed.index)->move(placed.rect.topLeft());
        } else if (placed.kind == TMapLayout::Kind::Recent) {
            // placed.index points into the recent paths and into their names alike.
            TMyButtonLastFile *tile = RecentTileCreate(placed.rect, recent.at(placed.index),
                                                       recentNames.at(placed.index));
            if (firstRecent && !mapPath.isEmpty() && mapPath == App::LastFilesFirst())
                tile->setIsCurrentFile(true);
            firstRecent = false;
        }
    }
}

TMyButtonLastFile *TFmainform::RecentTileCreate(const QRect &rect, const QString &path,
                                                const QString &name)
{
    auto *tile = new TMyButtonLastFile(FHead);
    tile->resize(rect.size());
    tile->move(rect.topLeft());
    tile->setFullFilePath(path);
    tile->setTitle(name);
    tile->setBackgroundColor(0xFF020202);
    // The tile is captured by pointer; it is a child of the head, so it is deleted along with it.
    tile->onSimpleClick = [this, tile](QObject *) { onLastFileClick(tile); };
    tile->onSettings = [](TMyButtonLastFile *) { App::MapSettingsShow(); };
    return tile;
}

void TFmainform::ViewShown(const TMapLayout::Result &layout, const QString &mapPath, int left)
{
    QRect headArea;
    // The head spans every placed tile except the shortcuts. Rects ending at right 399 and bottom
    // 119 give a head of 400×120, measured from the origin.
    for (const TMapLayout::Tile &placed : layout.tiles) {
        if (placed.kind != TMapLayout::Kind::Shortcut)
            headArea |= placed.rect;
    }
    FHead->resize(headArea.right() + 1, headArea.bottom() + 1);
    // First among the content's children, as screen readers read them.
    FHead->lower();
    FHead->show();
    FViewContent->resize(layout.content);
    // The scroll position is restored after the content has its new size, so it is not clamped to
    // the old width.
    FBackgroundLayout->horizontalScrollBar()->setValue(left);
    FViewMapPath = mapPath;
    FBackgroundLayout->show();
    // The type-find filter is applied to the tiles built now.
    FTypeFind->ViewBuilt(mapPath);
    // Queued, so the commands are greyed out and a waiting remote run is given its turn only once
    // the build has finished.
    QMetaObject::invokeMethod(this, &TFmainform::EnableManager, Qt::QueuedConnection);
    QMetaObject::invokeMethod(
        this, [this] { FRemoteRun->ViewShown(); }, Qt::QueuedConnection);
}

void TFmainform::EnableManager()
{
    for (TMenuMain *tile : std::as_const(FMenuTiles)) {
        if (!tile)
            continue;
        const QString id = tile->IdString();
        // Closing, a new shortcut and saving all need a map in view.
        const bool needsMap = id == QStringLiteral("close") || id == QStringLiteral("shortcutnew")
            || id == QStringLiteral("save");
        if (needsMap && !FMapInView)
            tile->setDisabled(true);
        // A read-only map takes no new shortcut either.
        if (id == QStringLiteral("shortcutnew") && FMapCur && FMapCur->ReadOnly())
            tile->setDisabled(true);
    }
}

bool TFmainform::FormKeyDown(const QKeyEvent *event)
{
    const QString name = Tx::ShorcutStrFromKeyEvent(event);
    // With a panel open, a named key goes to the panel and false lets the event carry on to it.
    if (TModal *panel = App::ModalGetCurrent()) {
        if (!name.isEmpty())
            panel->Shortcut(name);
        return false;
    }
    if (!FTiles)
        return false;
    // What is being typed is edited first. The map's own keys come before the window's: a
    // shortcut bound to one of them runs instead. Hidden tiles take no key.
    if (FMapCur && FTypeFind->Edit(event, FTileFocus->Framed() != nullptr))
        return true;
    if (FMapCur && !name.isEmpty() && FTiles->RunKey(name))
        return true;
    // The frame's movement and clicks come before the standard keys; what neither takes is typed.
    if (FTileFocus->KeyPress(event, FHead) || StandardKeyPress(event))
        return true;
    // Typing filters only when a map is open. The press is still left unhandled.
    if (FMapCur)
        FTypeFind->Type(event);
    return false;
}

void TFmainform::onUndo()
{
    // The undo history answers with a text, which is shown in a box.
    if (FMapCur)
        Tx::boxInfo(FMapUndo->Undo());
}

void TFmainform::onRedo()
{
    if (FMapCur)
        Tx::boxInfo(FMapUndo->Redo());
}

void TFmainform::keyPressEvent(QKeyEvent *event)
{
    // Scrolling by key only happens with no panel open; any other key goes to the default
    // handling.
    if (App::ModalGetCurrent() || !FBackgroundLayout || !FBackgroundLayout->ScrollByKey(event))
        QWidget::keyPressEvent(event);
}

void TFmainform::resizeEvent(QResizeEvent *)
{
    // The view follows the window size at once, while the size check, save and rebuild wait for
    // the resize to settle.
    if (FBackgroundLayout && !FTransparent)
        FBackgroundLayout->resize(width() - 2, height());
    if (!FFormCreateDone || FTransparent)
        return;
    // Restarting the timer puts the settle off until the resizing stops.
    tResize.stop();
    tResize.start();
}

void TFmainform::changeEvent(QEvent *event)
{
    // Coming back from the taskbar undoes what minimising did to a transparent window.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && FTransparent)
        setAttribute(Qt::WA_TranslucentBackground, true);
    QWidget::changeEvent(event);
}

QString TFmainform::chooserFolder(bool fromDefaultPathOnly) const
{
    // The default path is used when it exists. Otherwise the product's folder under Documents is
    // used, unless only the default path may be used, and Documents is the last resort.
    const QString defaultPath = Tx::checkPath(App::IniRead(App::Setting::DefaultPath));
    if (Tx::dirExists(defaultPath))
        return defaultPath;
    const QString documents = Tx::getStdPath(Tx::getStdPath_::documents);
    const QString ownFolder = Tx::checkPath(documents + App::ProductName);
    if (!fromDefaultPathOnly && Tx::dirExists(ownFolder))
        return ownFolder;
    return documents;
}

void TFmainform::onNewShortcut() { App::ShortcutSettingsShow(nullptr); }

void TFmainform::onOpen()
{
    const QString chosen = Choosers::openFile(this, App::msg(Msg::OpenMap), chooserFolder(false),
                                              App::msg(Msg::MapFiles) + QStringLiteral(" (*.")
                                                  + App::MapExtension + QLatin1Char(')'))
                               .trimmed();
    // A chosen file must exist before it is loaded.
    if (!chosen.isEmpty() && QFileInfo::exists(chosen))
        MapLoadDeferred(chosen);
}

void TFmainform::onNew()
{
    QString chosen = Choosers::saveFile(this, App::msg(Msg::SaveMapAs), chooserFolder(false),
                                        App::msg(Msg::MapFileType) + QStringLiteral(" (*.")
                                            + App::MapExtension + QLatin1Char(')'));
    if (chosen.trimmed().isEmpty())
        return;
    chosen = withExtension(chosen);
    // A map object with no shortcuts, for the chosen path.
    TMap created(chosen);
    // A map chosen to be written over stays among the earlier versions.
    MapHistory::KeepFile(chosen);
    // The new map is written out first; if that fails, an alert shows and the open map stays.
    if (created.SaveToFile(chosen, QStringLiteral("crypted")) != FileUTF8::WriteToFile_OK) {
        Tx::boxAlert(App::msg(Msg::MapNotSaved));
        return;
    }
    // The old map is closed, and the new path goes into the recent maps, before the load is asked
    // for.
    setMapCur(nullptr);
    App::LastFilesListPush(chosen);
    MapLoadDeferred(chosen);
}

void TFmainform::onSave()
{
    if (!FMapCur)
        return;
    QString chosen = Choosers::saveFile(this, App::msg(Msg::SaveMapAs), chooserFolder(true),
                                        App::msg(Msg::MapFileType) + QStringLiteral(" (*.")
                                            + App::MapExtension + QLatin1Char(')'));
    if (chosen.trimmed().isEmpty())
        return;
    chosen = withExtension(chosen);
    MapHistory::KeepFile(chosen);
    // A failed save leaves the open map as it was.
    if (FMapCur->SaveToFile(chosen, QStringLiteral("crypted")) != FileUTF8::WriteToFile_OK) {
        Tx::boxAlert(App::msg(Msg::MapNotSaved));
        return;
    }
    // The trust given to the old file's shortcuts goes to the copy.
    ShortcutTrust::Copied(FMapCur->FullFilePath(), chosen);
    // The copy becomes the open map. The refresh then rebuilds the view from it.
    setMapCur(std::make_unique<TMap>(chosen));
    // The user's own copy, from elsewhere or not.
    App::LastFilesListPush(chosen);
    refresh();
}

void TFmainform::onCloseMap()
{
    // Closing shows the empty view.
    setMapCur(nullptr);
    MapLoadDeferred(QString());
}

void TFmainform::onSettings() { App::AppSettingsShow(); }

// Minimising waits for the timer's delay.
void TFmainform::onReduce() { tReduce.start(); }

void TFmainform::onExitApp() { terminate(); }

void TFmainform::onHelp() { WebShow(this); }

void TFmainform::onLastFileClick(TMyButtonLastFile *tile) { MapLoadDeferred(tile->FullFilePath()); }

void TFmainform::ExternalEventCallback(QObject *Sender, const QString &EventType,
                                       const QString &Data, const QString &Option)
{
    // Links do nothing yet: neither they nor anything else unknown may push out a map that
    // waits for a box to close.
    if (EventType != QStringLiteral("openFile") && EventType != SingleInstance::RunEvent)
        return;
    // Only the latest event is kept: a new one replaces one that is still waiting for a panel to
    // close.
    FExternalEventCallback =
        std::make_unique<TExternalEventCallback>(Sender, EventType, Data, Option);
    ProcessExternalEventCallback();
}

void TFmainform::ProcessExternalEventCallback()
{
    if (!FExternalEventCallback)
        return;
    const QString type = FExternalEventCallback->FEventType;
    // An open panel works on the open map (an editor saves into it): the map changes once
    // the panel is gone.
    if (TModal *panel = App::ModalGetCurrent()) {
        // UniqueConnection makes repeated calls while the same panel is open connect only once;
        // queued, the retry runs after the panel is gone.
        connect(panel, &QObject::destroyed, this, &TFmainform::ProcessExternalEventCallback,
                Qt::ConnectionType(Qt::QueuedConnection | Qt::UniqueConnection));
        return;
    }
    // The event is taken out before it is handled, so a missing file drops it instead of retrying
    // it.
    const std::unique_ptr<TExternalEventCallback> record = std::move(FExternalEventCallback);
    if (!Tx::fileExists(record->FData))
        return;
    // A run from a second instance goes to the remote runner; an opened file is loaded as a map.
    if (type == SingleInstance::RunEvent)
        FRemoteRun->Request(record->FData, record->FOption);
    else
        MapLoadDeferred(record->FData);
}

void TFmainform::RunShortcut(const QString &aPath, const QString &aTitle)
{
    // The shortcut's path and title go to the remote runner, which runs it once the view is ready.
    FRemoteRun->Request(aPath, aTitle);
}
