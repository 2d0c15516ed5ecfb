#include "mainwindow/mainform.h"

#include "core/cApp.h"
#include "core/cAppLastFiles.h"
#include "core/cAppWindow.h"
#include "core/cFileUTF8.h"
#include "core/cTx.h"
#include "core/cTxColor.h"
#include "documents/cAppMap.h"
#include "documents/cMap.h"
#include "editors/cCompliance.h"
#include "editors/cPasswordGet.h"
#include "execution/cTxKeyName.h"
#include "localization/cChooseLanguage.h"
#include "localization/cLanguages.h"
#include "mainwindow/cAppEditors.h"
#include "mainwindow/cKeyPressFilter.h"
#include "mainwindow/cMapView.h"
#include "mainwindow/cMenuMain.h"
#include "mainwindow/cMenuSeparator.h"
#include "mainwindow/cMenuTiles.h"
#include "mainwindow/cMyButtonLastFile.h"
#include "mainwindow/cShortcut.h"
#include "online/cTxWEB.h"
#include "platform/cChoosers.h"
#include "toolkit/cAppModal.h"
#include "toolkit/cModal.h"
#include "toolkit/cMyButtonAccessible.h"
#include "toolkit/cTxBox.h"
#include "toolkit/cTxCommand.h"

#include <QApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QScreen>
#include <QScrollBar>

namespace {

constexpr int TileWidth = 265;
constexpr int TileHeight = 50;
constexpr int SeparatorHeight = 30;
constexpr int ScrollBarReserve = 18;

QRect screenArea()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry() : QRect(0, 0, 1920, 1080);
}

// A colour the editor stored; unreadable ones are transparent.
uint32_t colorFromText(const QString &text)
{
    uint32_t color = 0;
    return Tx::ColorFromText(text, &color) ? color : 0;
}

bool flagOn(const TJson &record, const char *key)
{
    return record.DataGet(QString::fromLatin1(key)) == QStringLiteral("-1");
}

QString withExtension(QString name)
{
    name = name.trimmed();
    if (!name.contains(App::MapExtension))
        name += QLatin1Char('.') + App::MapExtension;
    return name;
}

} // namespace

TFmainform::TFmainform(const QStringList &arguments)
{
    TMyButtonAccessible::install();
    setObjectName(QStringLiteral("mainform") + QString::number(Tx::GetTickCount()));
    setWindowTitle(App::ProductName);
    App::setMainForm(this);
    setAutoFillBackground(true);
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);

    for (auto [timer, interval] : { std::pair { &tRefresh, 100 },
                                    { &tReduce, 100 },
                                    { &tResize, 200 },
                                    { &tMapLoad, 100 } }) {
        timer->setInterval(interval);
        timer->setSingleShot(true);
    }
    connect(&tRefresh, &QTimer::timeout, this, [this] {
        tRefresh.stop();
        if (FMapCur)
            MapLoad_(FMapCur->FullFilePath(), QStringLiteral("nopassword"));
        else
            MapLoad_(QString(), QString());
    });
    connect(&tReduce, &QTimer::timeout, this, [this] {
        tReduce.stop();
        setAttribute(Qt::WA_TranslucentBackground, false);
        showMinimized();
    });
    connect(&tResize, &QTimer::timeout, this, [this] {
        tResize.stop();
        if (!FFormCreateDone)
            return;
        if (!FTransparent) {
            if (App::ModalGetCurrent())
                return;
            resize(std::max(width(), MinWidth), std::max(height(), MinHeight));
            GeometrySave();
        }
        refresh();
    });
    connect(&tMapLoad, &QTimer::timeout, this, [this] {
        tMapLoad.stop();
        MapLoad_(std::exchange(FMapLoadNowFullFilePath, QString()), QString());
    });

    TxWeb::ServiceSettingsClear();
    FTransparent = Tx::intValue(App::IniRead(QStringLiteral("transparent")), 0) != 0;
    if (App::boot(this) == 1) {
        FStartFailed = true;
        return;
    }
    App::setMapViewRefreshHook([this] { refresh(); });
    FKeyPressFilter = std::make_unique<TKeyPressFilter>(
        this, [this](const QKeyEvent *event) { FormKeyDown(event); });
    WindowSetUp();
    show();
    if (Tx::LanguageManagement() != 0) {
        FStartFailed = true;
        return;
    }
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
    FKeyPressFilter.reset();
    App::setMapViewRefreshHook(nullptr);
    if (!FStartFailed && !FTransparent)
        GeometrySave();
    setMapCur(nullptr);
    if (App::MainForm() == this)
        App::setMainForm(nullptr);
}

void TFmainform::WindowSetUp()
{
    const QRect screen = screenArea();
    if (FTransparent) {
        setWindowFlag(Qt::FramelessWindowHint);
        setAttribute(Qt::WA_TranslucentBackground);
        resize(MinWidth, MinHeight);
        centre(1.0);
        return;
    }
    const QStringList stored =
        App::IniRead(QStringList { QStringLiteral("width"), QStringLiteral("height"),
                                   QStringLiteral("left"), QStringLiteral("top") });
    int w = stored.at(0).isEmpty() ? FirstWidth : Tx::intValue(stored.at(0), 50);
    int h = Tx::intValue(stored.at(1), 50);
    const int left = Tx::intValue(stored.at(2), 0);
    const int top = Tx::intValue(stored.at(3), 0);
    if (w > screen.width())
        w = qRound(screen.width() * 0.9);
    if (h > screen.height())
        h = qRound(screen.height() * 0.9);
    resize(std::max(w, MinWidth), std::max(h, MinHeight));
    if (left != 0 && top != 0)
        move(left, top);
    else
        centre(1.0);
}

void TFmainform::centre(double heightShare)
{
    const QRect screen = screenArea();
    move(qRound(screen.width() / 2.0 - width() / 2.0),
         qRound(heightShare * screen.height() / 2.0 - height() / 2.0));
}

void TFmainform::GeometrySave()
{
    if (FTransparent)
        return;
    App::IniWrite(QStringLiteral("left"), QString::number(x()));
    App::IniWrite(QStringLiteral("top"), QString::number(y()));
    App::IniWrite(QStringLiteral("width"), QString::number(std::max(width(), MinWidth)));
    App::IniWrite(QStringLiteral("height"), QString::number(std::max(height(), MinHeight)));
}

void TFmainform::stopTimers()
{
    tRefresh.stop();
    tReduce.stop();
    tResize.stop();
    tMapLoad.stop();
}

void TFmainform::setMapCur(std::unique_ptr<TMap> aMap)
{
    FMapCur = std::move(aMap);
    App::setCurrentMap(FMapCur.get());
}

void TFmainform::terminate()
{
    QCoreApplication::postEvent(QCoreApplication::instance(), new QEvent(QEvent::Quit));
}

void TFmainform::refresh() { tRefresh.start(); }

void TFmainform::MapLoadDeferred(const QString &aFullFilePath)
{
    stopTimers();
    FMapLoadNowFullFilePath = aFullFilePath;
    tMapLoad.start();
}

bool TFmainform::MapLoad_(const QString &aFullFilePath, const QString &aOptions)
{
    stopTimers();
    MapCheckPassword(aFullFilePath, aOptions);
    return true;
}

bool TFmainform::MapCheckPassword(const QString &aFullFilePath, const QString &aOptions)
{
    auto map = std::make_unique<TMap>(Tx::fileExists(aFullFilePath) ? aFullFilePath : QString());
    // A file that is no map is left alone and out of the recent maps; the open map stays.
    if (map->Damaged()) {
        Tx::boxAlert(App::msg(171).replace(QStringLiteral("[p1]"),
                                           QFileInfo(aFullFilePath).fileName().toHtmlEscaped()));
        if (!FBackgroundLayout)
            MapLoadDeferred(QString());
        return true;
    }
    if (aOptions.contains(QStringLiteral("nopassword")) || map->Password().isEmpty()) {
        MapShow(std::move(map));
        return true;
    }
    TJson reply;
    reply.DataSet(QStringLiteral("targetname"), objectName());
    reply.DataSet(QStringLiteral("procname"), QStringLiteral("passwordrequired"));
    reply.DataSet(QStringLiteral("fullfilepath"), aFullFilePath);
    auto *prompt = new TPasswordGet(this, reply.JSonString());
    // Dismissed before any view was built (a protected start map): show the menu at least.
    prompt->onBeforeHide = [this](TModal *) {
        if (!FBackgroundLayout)
            MapLoadDeferred(QString());
    };
    return true;
}

void TFmainform::CommandExecute(const QString &, const QString &aProcName, const QString &aParam)
{
    if (aProcName == QStringLiteral("exitapp")) {
        onExitApp();
    } else if (aProcName == QStringLiteral("chooselanguage")) {
        if (aParam.isEmpty()) {
            terminate();
            return;
        }
        App::IniWrite(QStringLiteral("LanguageId"), aParam);
        Tx::LanguageManagement();
        refresh();
    } else if (aProcName == QStringLiteral("passwordrequired")) {
        const TJson answer(aParam);
        const QString path = answer.DataGet(QStringLiteral("fullfilepath"));
        auto map = std::make_unique<TMap>(Tx::fileExists(path) ? path : QString());
        if (!map->FullFilePath().isEmpty()
            && map->PasswordMatches(answer.DataGet(QStringLiteral("password")))) {
            MapShow(std::move(map));
        } else {
            // Say so, rather than leave the user wondering where the map went.
            if (!map->FullFilePath().isEmpty())
                Tx::boxAlert(App::msg(160).replace(QStringLiteral("[p1]"),
                                                   QFileInfo(path).fileName().toHtmlEscaped()));
            setMapCur(nullptr);
            MapLoadDeferred(QString());
        }
    }
}

bool TFmainform::MapShow(std::unique_ptr<TMap> aMap)
{
    stopTimers();
    if (FBackgroundLayout) {
        FBackgroundLayout->hide();
        FBackgroundLayout->deleteLater();
    }
    FBackgroundLayout = new TMapView(this);
    FBackgroundLayout->setObjectName(QStringLiteral("BackgroundLayout"));
    // A rebuild while a panel is open stays beneath it.
    FBackgroundLayout->lower();
    FBackgroundLayout->setGeometry(0, 0, width() - (FTransparent ? 0 : 2), height());
    FBackgroundLayout->setPalette(palette());
    FBackgroundLayout->viewport()->setAutoFillBackground(!FTransparent);
    FViewContent = new QWidget;
    FViewContent->setObjectName(QStringLiteral("ViewContent"));
    FBackgroundLayout->setWidget(FViewContent);

    if (FTransparent) {
        const QRect screen = screenArea();
        resize(qRound(screen.width() * 0.95), qRound(screen.height() * 0.95));
    }
    const int startOffset = FTransparent ? 1 : 30;
    const double maxH = FTransparent ? height() : height() - 41;
    double x = startOffset;
    double y = startOffset;
    double maxY = 0;
    double lastX = x;
    double W = TileWidth;
    bool reserve = FTransparent;
    bool newColumnPending = false;
    uint32_t automaticColor = 0xFF000000;

    const auto place = [&](QWidget *tile, int h, int b, int newColumnY) {
        if (y + h + b > maxH) {
            x += tile->width();
            y = newColumnY;
            if (x > width())
                reserve = true;
        }
        lastX = x;
        tile->move(qRound(x), qRound(y));
        y = tile->y() + h;
        maxY = std::max(maxY, y);
    };
    // A separator right below the shortcut just placed, in its column.
    const auto addSeparatorBelow = [&] {
        auto *separator = new TMenuSeparator(FViewContent);
        separator->setGeometry(qRound(x), qRound(y), TileWidth, SeparatorHeight);
        separator->setBackgroundColor(0xFF000000);
        y += SeparatorHeight;
    };

    const bool withFile = aMap && !aMap->FullFilePath().isEmpty();
    FMapInView = false;
    // The first-start menu and the notice show no map; the refresh their answer asks for
    // reopens it. A map without a file is never the open one.
    const auto keepForLater = [&] { setMapCur(withFile ? std::move(aMap) : nullptr); };

    const QList<TMyButton *> menu = CreateMenuTiles(FViewContent, [this](const QString &id) {
        if (id == QStringLiteral("shortcutnew"))
            onNewShortcut();
        else if (id == QStringLiteral("open"))
            onOpen();
        else if (id == QStringLiteral("new"))
            onNew();
        else if (id == QStringLiteral("save"))
            onSave();
        else if (id == QStringLiteral("close"))
            onCloseMap();
        else if (id == QStringLiteral("settings"))
            onSettings();
        else if (id == QStringLiteral("reduce"))
            onReduce();
        else if (id == QStringLiteral("exitapp"))
            onExitApp();
    });
    for (TMyButton *tile : menu) {
        const bool isSeparator = qobject_cast<TMenuSeparator *>(tile) != nullptr;
        place(tile, tile->height(),
              isSeparator ? (FTransparent ? ScrollBarReserve : 0)
                          : (reserve || FTransparent ? ScrollBarReserve : 0),
              startOffset);
    }
    FCommMenu = MenuProductTile(menu);
    FMenuTiles.clear();
    for (TMyButton *tile : menu) {
        if (auto *command = qobject_cast<TMenuMain *>(tile))
            FMenuTiles.append(command);
    }

    const auto finish = [&] {
        // The last tile's own transparent end is the margin: a scroll bar only when a tile
        // is cut.
        FViewContent->resize(
            std::max(qRound(lastX) + TileWidth, FBackgroundLayout->width()),
            std::max(qRound(maxY), FBackgroundLayout->height() - (reserve ? ScrollBarReserve : 0)));
        FBackgroundLayout->show();
        QMetaObject::invokeMethod(this, &TFmainform::EnableManager, Qt::QueuedConnection);
    };

    // First start: only the language menu, whose answer rebuilds the view.
    if (App::IniRead(QStringLiteral("LanguageId")).isEmpty()) {
        centre(0.9);
        show();
        TJson command;
        Tx::addcommand(command, objectName(), QStringLiteral("chooselanguage"), QString(),
                       QString(), QString());
        // Without a language Keyloft has no texts: the menu waits for a choice.
        Tx::ChooseLanguage(command.JSonString(), QStringLiteral("mustchoose"));
        keepForLater();
        finish();
        return false;
    }
    if (App::IniRead(QStringLiteral("compliance")).trimmed().isEmpty()) {
        centre(1.0);
        show();
        QMetaObject::invokeMethod(
            this, [this] { new TCompliance(this); }, Qt::QueuedConnection);
        keepForLater();
        finish();
        return false;
    }

    if (withFile)
        App::LastFilesListPush(aMap->FullFilePath());
    x += TileWidth;
    y = startOffset;
    const QStringList recent = App::LastFilesGetList();
    bool firstRecent = true;
    for (const QString &path : recent) {
        const QString name = QFileInfo(path).fileName();
        if (path.isEmpty() || name.isEmpty())
            continue;
        newColumnPending = true;
        auto *tile = new TMyButtonLastFile(FViewContent);
        tile->resize(TileWidth, TileHeight);
        place(tile, TileHeight, reserve || FTransparent ? ScrollBarReserve : 0, 1);
        tile->setFullFilePath(path);
        tile->setTitle(name);
        tile->setBackgroundColor(0xFF020202);
        tile->onSimpleClick = [this, tile](QObject *) { onLastFileClick(tile); };
        tile->onSettings = [](TMyButtonLastFile *) { App::MapSettingsShow(); };
        if (firstRecent && withFile
            && aMap->FullFilePath() == App::IniRead(QStringLiteral("lastfile0")))
            tile->setIsCurrentFile(true);
        firstRecent = false;
    }
    W = TileWidth;

    const auto addShortcut = [&](const TJson &record, const QString &text, bool readOnly) {
        auto *tile = new TShortcut(FViewContent);
        tile->setShortcutStr(record.DataGet(QStringLiteral("shortcut")));
        tile->resize(TileWidth, TileHeight);
        tile->setReadOnly(readOnly);
        tile->setJsonString(text);
        tile->setTitle(record.DataGet(QStringLiteral("title")));
        tile->setDetails(record.DataGet(QStringLiteral("details")));
        tile->setBackgroundColor(0xFF000000);
        const QString colorText = record.DataGet(QStringLiteral("colorfinal"));
        if (flagOn(record, "isseparator") && !colorText.isEmpty())
            automaticColor = colorFromText(colorText);
        if (!flagOn(record, "colormanual"))
            tile->setGlyphColor(automaticColor);
        else if (!colorText.isEmpty())
            tile->setGlyphColor(colorFromText(colorText));
        else
            tile->setGlyphColor(0);
        return tile;
    };

    if (withFile) {
        setMapCur(std::move(aMap));
        FMapInView = true;
        const bool readOnly = FMapCur->ReadOnly();
        const int n = Tx::intValue(FMapCur->DataGet(QStringLiteral("listcount")), 0);
        for (int j = 0; j < n; ++j) {
            const QString text = FMapCur->DataGet(QString::number(j));
            if (text.trimmed().isEmpty())
                continue;
            const TJson record(text);
            if (flagOn(record, "newcolumn"))
                newColumnPending = true;
            if (newColumnPending || j == 0) {
                newColumnPending = false;
                x += W + 1;
                y = startOffset;
            }
            if (y + TileHeight + (FTransparent ? 0 : 25) > maxH) {
                x += TileWidth;
                y = startOffset;
                if (x + W > width())
                    reserve = true;
            }
            lastX = x;
            TShortcut *tile = addShortcut(record, text, readOnly);
            tile->move(qRound(x), qRound(y));
            tile->setId(Tx::intValue(record.DataGet(QStringLiteral("id")), 0));
            tile->Resize();
            W = tile->width();
            y += tile->height();
            if (flagOn(record, "withseparator"))
                addSeparatorBelow();
            maxY = std::max(maxY, y);
        }
    } else {
        setMapCur(nullptr);
        EnableManager();
        int shown = 0;
        for (int k = 500;; ++k) {
            const QString message = App::msg(k).trimmed();
            if (message.isEmpty())
                break;
            const QString text = QString::fromUtf8(QByteArray::fromBase64(message.toLatin1()));
            const TJson record(text);
            if (shown == 0) {
                if (newColumnPending)
                    x += W + 1;
                newColumnPending = false;
                y = startOffset;
            }
            lastX = x;
            TShortcut *tile = addShortcut(record, text, true);
            tile->move(qRound(x), qRound(y));
            tile->Resize();
            y += tile->height();
            if (flagOn(record, "withseparator"))
                addSeparatorBelow();
            maxY = std::max(maxY, y);
            ++shown;
        }
        if (shown == 0)
            Tx::boxInfo(App::msg(92));
    }

    if (FTransparent) {
        const QRect screen = screenArea();
        const int w = qRound(lastX) < width() ? qRound(W + lastX) + 1 : qRound(x);
        const int h = reserve ? qRound(maxY) + 25 : qRound(maxY);
        resize(w, h);
        move(qRound(screen.width() / 2.0 - 0.95 * w / 2),
             qRound(0.9 * screen.height() / 2 - 0.95 * h / 2));
        FBackgroundLayout->resize(size());
    }
    finish();
    return false;
}

void TFmainform::EnableManager()
{
    for (TMenuMain *tile : std::as_const(FMenuTiles)) {
        if (!tile)
            continue;
        const QString id = tile->IdString();
        const bool needsMap = id == QStringLiteral("close") || id == QStringLiteral("shortcutnew")
            || id == QStringLiteral("save");
        if (needsMap && !FMapInView)
            tile->setDisabled(true);
        if (id == QStringLiteral("shortcutnew") && FMapCur && FMapCur->ReadOnly())
            tile->setDisabled(true);
    }
}

void TFmainform::FormKeyDown(const QKeyEvent *event)
{
    const QString name = Tx::ShorcutStrFromKeyEvent(event);
    if (name.isEmpty())
        return;
    if (TModal *panel = App::ModalGetCurrent()) {
        panel->Shortcut(name);
        return;
    }
    if (!FMapCur || !FViewContent)
        return;
    for (TShortcut *tile : FViewContent->findChildren<TShortcut *>(Qt::FindDirectChildrenOnly))
        tile->Shortcut(name);
}

void TFmainform::keyPressEvent(QKeyEvent *event)
{
    if (App::ModalGetCurrent() || !FBackgroundLayout || !FBackgroundLayout->ScrollByKey(event))
        QWidget::keyPressEvent(event);
}

void TFmainform::resizeEvent(QResizeEvent *)
{
    if (FBackgroundLayout && !FTransparent)
        FBackgroundLayout->resize(width() - 2, height());
    if (!FFormCreateDone || FTransparent)
        return;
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
    const QString defaultPath = Tx::checkPath(App::IniRead(QStringLiteral("defaultpath")));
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
    const QString chosen = Choosers::openFile(this, App::msg(30), chooserFolder(false),
                                              App::msg(50) + QStringLiteral(" (*.")
                                                  + App::MapExtension + QLatin1Char(')'))
                               .trimmed();
    if (!chosen.isEmpty() && Tx::fileExists(chosen))
        MapLoadDeferred(chosen);
}

void TFmainform::onNew()
{
    QString chosen = Choosers::saveFile(this, App::msg(31), chooserFolder(false),
                                        App::msg(32) + QStringLiteral(" (*.") + App::MapExtension
                                            + QLatin1Char(')'));
    Tx::doEvents();
    if (chosen.trimmed().isEmpty())
        return;
    chosen = withExtension(chosen);
    TMap created(chosen);
    if (created.SaveToFile(chosen, QStringLiteral("crypted")) != FileUTF8::WriteToFile_OK) {
        Tx::boxAlert(App::msg(170));
        return;
    }
    setMapCur(nullptr);
    App::LastFilesListPush(chosen);
    MapLoadDeferred(chosen);
}

void TFmainform::onSave()
{
    if (!FMapCur)
        return;
    QString chosen = Choosers::saveFile(this, App::msg(31), chooserFolder(true),
                                        App::msg(32) + QStringLiteral(" (*.") + App::MapExtension
                                            + QLatin1Char(')'));
    if (chosen.trimmed().isEmpty())
        return;
    chosen = withExtension(chosen);
    if (FMapCur->SaveToFile(chosen, QStringLiteral("crypted")) != FileUTF8::WriteToFile_OK) {
        Tx::boxAlert(App::msg(170));
        return;
    }
    setMapCur(std::make_unique<TMap>(chosen));
    refresh();
}

void TFmainform::onCloseMap()
{
    setMapCur(nullptr);
    MapLoadDeferred(QString());
}

void TFmainform::onSettings() { App::AppSettingsShow(); }

void TFmainform::onReduce() { tReduce.start(); }

void TFmainform::onExitApp() { terminate(); }

void TFmainform::onLastFileClick(TMyButtonLastFile *tile) { MapLoadDeferred(tile->FullFilePath()); }
