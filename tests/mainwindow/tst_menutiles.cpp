// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/TestHome.h"
#include "core/cApp.h"
#include "localization/cLanguages.h"
#include "mainwindow/cMenuMain.h"
#include "mainwindow/cMenuSeparator.h"
#include "mainwindow/cMenuTiles.h"
#include "mainwindow/cMyButtonLastFile.h"
#include "toolkit/cTank.h"

#include <QElapsedTimer>
#include <QtTest>

#include <memory>

namespace {

// Opaque black and white in the ARGB layout that QImage::pixel returns for Format_ARGB32, so
// rendered pixels can be compared with them exactly and stored in the uint test columns.
constexpr uint32_t Black = 0xFF000000;
constexpr uint32_t White = 0xFFFFFFFF;
// Beside the texts and the icon, inside the painted background.
const QPoint BackgroundPoint(230, 45);
// The right strip that the tiles leave transparent.
const QPoint GapPoint(250, 25);
// Read inclusively by the scans below, since QRect::right and bottom are the last column and row:
// on a 265x50 tile the title area covers columns 57 to 227 and rows 0 to 27.
const QRect MenuTitleArea(57, 0, 171, 28);
// Rows 30 to 49, so the details area reaches the last row of a 50-pixel-high tile.
const QRect MenuDetailsArea(57, 30, 171, 20);
// Columns 10 to 199 of a recent-map tile, which ends left of the settings button placed at x 202.
const QRect RecentTitleArea(10, 7, 190, 30);

// Without the window's background, so that what a tile leaves transparent stays so.
QImage image(QWidget &widget)
{
    // The image starts fully transparent, and DrawWindowBackground is left out of the flags, so
    // any pixel the widget does not paint keeps alpha 0; DrawChildren still draws child widgets
    // such as the settings button.
    QImage picture(widget.size(), QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    widget.render(&picture, QPoint(), QRegion(), QWidget::DrawChildren);
    return picture;
}

// Renders the whole widget on each call, so inside a QTRY macro every retry sees the tile's
// current state.
QRgb pixelAt(QWidget &widget, QPoint point) { return image(widget).pixel(point); }

// Text is antialiased, but the inside of bold strokes is drawn in the pen's exact colour.
bool holds(const QImage &picture, const QRect &area, QRgb color)
{
    // Stops at the first pixel of exactly that colour; an empty area holds nothing and yields
    // false.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (picture.pixel(x, y) == color)
                return true;
    return false;
}

// Antialiased text blends its pen into the background, so no pixel is brighter than both.
int brightest(const QImage &picture, const QRect &area)
{
    // Starting from 0, an empty area yields 0; white text on black gives 255 as soon as one stroke
    // pixel is pure white.
    int result = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            result = std::max(result, qGray(picture.pixel(x, y)));
    return result;
}

// An empty area counts as uniform; a single differing pixel, such as part of an icon, makes the
// result false.
bool uniform(const QImage &picture, const QRect &area, QRgb color)
{
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (picture.pixel(x, y) != color)
                return false;
    return true;
}

void sendEnter(QWidget &widget)
{
    // Sent synchronously and straight to the widget, so the Enter handling runs even though no
    // real pointer crosses the widget.
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(&widget, &enter);
}

} // namespace

// Each test function gets its own TTank from init; cleanup drops it and empties the language
// table, so no test sees texts loaded by another.
class TestMenuTiles : public QObject
{
    Q_OBJECT

private slots:
    void init() { m_tank = std::make_unique<TTank>(); }
    void cleanup()
    {
        m_tank.reset();
        App::LanguageTable().clear();
    }

    // A disabled tile keeps its grey background but dims its texts and icon; re-enabled, its
    // title is yellow-green until the texts are set again.
    void commandTileLook_data()
    {
        // The steps are applied in order to an already set-up tile; colours are stored as uint so
        // that they compare with QRgb.
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<uint>("background");
        QTest::addColumn<uint>("titleColor");
        QTest::addColumn<uint>("detailsColor");
        QTest::addColumn<bool>("dimmed");
        const uint dim = TMenuMain::DisabledTextColor;
        const uint details = TMenuMain::DetailsColor;
        // With no steps the title pen is exact white, the details use DetailsColor and the
        // background stays as set.
        QTest::newRow("resting") << QStringList() << uint(Black) << uint(White) << details << false;
        QTest::newRow("disabled") << QStringList { QStringLiteral("disable") }
                                  << uint(TMenuMain::DisabledColor) << dim << dim << true;
        // Enabling after disabling brings the background back but leaves the title in
        // EnabledTitleColor.
        QTest::newRow("re-enabled")
            << QStringList { QStringLiteral("disable"), QStringLiteral("enable") } << uint(Black)
            << uint(TMenuMain::EnabledTitleColor) << details << false;
        // Setting the title again after enabling brings the white title back.
        QTest::newRow("re-enabled, title set")
            << QStringList { QStringLiteral("disable"), QStringLiteral("enable"),
                             QStringLiteral("title") }
            << uint(Black) << uint(White) << details << false;
        // Here the tile is enabled without having been disabled and then given new details; the
        // title is expected white.
        QTest::newRow("re-enabled, details set")
            << QStringList { QStringLiteral("enable"), QStringLiteral("details") } << uint(Black)
            << uint(White) << details << false;
        // A new title set while disabled still shows in the dimmed colour.
        QTest::newRow("disabled, title set")
            << QStringList { QStringLiteral("disable"), QStringLiteral("title") }
            << uint(TMenuMain::DisabledColor) << dim << dim << true;
        // A second disable after an enable returns to the fully dimmed look.
        QTest::newRow("disabled after being re-enabled")
            << QStringList { QStringLiteral("disable"), QStringLiteral("enable"),
                             QStringLiteral("disable") }
            << uint(TMenuMain::DisabledColor) << dim << dim << true;
    }
    void commandTileLook()
    {
        QFETCH(QStringList, steps);
        QFETCH(uint, background);
        QFETCH(uint, titleColor);
        QFETCH(uint, detailsColor);
        QFETCH(bool, dimmed);
        // A fresh tile for each row; it is never shown, because image renders it directly.
        TMenuMain tile;
        tile.resize(265, 50);
        tile.setImageName(QStringLiteral("open"));
        tile.setTitle(QStringLiteral("Open"));
        tile.setDetails(QStringLiteral("Open an existing map"));
        tile.setBackgroundColor(Black);
        // Any step other than the three named ones sets the details, which is how the "details"
        // step is handled.
        for (const QString &step : steps) {
            if (step == QStringLiteral("disable"))
                tile.setDisabled(true);
            else if (step == QStringLiteral("enable"))
                tile.setDisabled(false);
            else if (step == QStringLiteral("title"))
                tile.setTitle(QStringLiteral("Open"));
            else
                tile.setDetails(QStringLiteral("Open a map"));
        }
        const QImage picture = image(tile);
        QCOMPARE(picture.size(), QSize(265, 50));
        QCOMPARE(picture.pixel(BackgroundPoint), QRgb(background));
        // The strip at the right stays unpainted in every row.
        QCOMPARE(qAlpha(picture.pixel(GapPoint)), 0);
        // holds proves the pen's exact colour is present, and brightest proves no pixel is lighter
        // than it; together they pin the title colour. Example: a disabled tile must show
        // DisabledTextColor, with its grey level as the area's maximum.
        QVERIFY(holds(picture, MenuTitleArea, titleColor));
        QCOMPARE(brightest(picture, MenuTitleArea), qGray(titleColor));
        // Every other candidate title colour must be absent, so a colour left over from an earlier
        // state fails the row.
        for (const uint other :
             { White, TMenuMain::DisabledTextColor, TMenuMain::EnabledTitleColor })
            if (other != titleColor)
                QVERIFY(!holds(picture, MenuTitleArea, other));
        QVERIFY(holds(picture, MenuDetailsArea, detailsColor));
        QCOMPARE(brightest(picture, MenuDetailsArea), qGray(detailsColor));
        // The white folder is faded into the grey, though still drawn.
        const QRect icon(2, 2, TMenuMain::IconSize, TMenuMain::IconSize);
        // The icon square must differ from the background in every row, dimmed or not.
        QVERIFY(!uniform(picture, icon, background));
        // A grey level under 200 at the icon's brightest pixel is what counts as dimmed.
        QCOMPARE(brightest(picture, icon) < 200, dimmed);
    }

    // Hovering and pressing change an enabled tile's look and nothing of a disabled one's.
    void disabledTileIgnoresMouse_data()
    {
        QTest::addColumn<bool>("recentMap");
        QTest::addColumn<bool>("disabled");
        QTest::newRow("command, enabled") << false << false;
        QTest::newRow("command, disabled") << false << true;
        QTest::newRow("recent map, disabled") << true << true;
    }
    void disabledTileIgnoresMouse()
    {
        QFETCH(bool, recentMap);
        QFETCH(bool, disabled);
        // Held through the base class, so the same resizing, colour and mouse steps run on both
        // tile kinds.
        std::unique_ptr<TMyButton> tile;
        if (recentMap) {
            auto recent = std::make_unique<TMyButtonLastFile>();
            recent->setTitle(QStringLiteral("work.keyloft"));
            tile = std::move(recent);
        } else {
            auto command = std::make_unique<TMenuMain>();
            command->setImageName(QStringLiteral("open"));
            command->setTitle(QStringLiteral("Open"));
            command->setDetails(QStringLiteral("Open an existing map"));
            tile = std::move(command);
        }
        tile->resize(265, 50);
        tile->setBackgroundColor(Black);
        tile->setNoTimeout(true);
        int clicks = 0;
        tile->onSimpleClick = [&](QObject *) { ++clicks; };
        tile->setDisabled(disabled);
        // Shown, so that the synthesized mouse events reach it.
        tile->show();
        // Every later picture equals this one exactly when the tile is disabled.
        const QImage resting = image(*tile);
        QTest::mouseMove(tile.get(), QPoint(100, 25));
        QCOMPARE(image(*tile) == resting, disabled);
        QTest::mousePress(tile.get(), Qt::LeftButton, {}, QPoint(100, 25));
        QCOMPARE(image(*tile) == resting, disabled);
        QTest::mouseRelease(tile.get(), Qt::LeftButton, {}, QPoint(100, 25));
        QCOMPARE(image(*tile) == resting, disabled);
        // Press and release together count as one click on an enabled tile and none on a disabled
        // one.
        QCOMPARE(clicks, disabled ? 0 : 1);

        // Enabled again under the pointer, it takes clicks.
        tile->setDisabled(false);
        // The count rises by one in either case: 0 to 1 for a row that started disabled, 1 to 2
        // for one that started enabled.
        QTest::mouseClick(tile.get(), Qt::LeftButton, {}, QPoint(100, 25));
        QCOMPARE(clicks, disabled ? 1 : 2);
    }

    void flashing()
    {
        TMenuMain tile;
        tile.resize(265, 50);
        tile.setBackgroundColor(Black);
        tile.show();
        // The background then alternates between FlashColor and the tile's own colour.
        tile.setFlash(true);
        QTRY_COMPARE_WITH_TIMEOUT(pixelAt(tile, BackgroundPoint), QRgb(TMenuMain::FlashColor),
                                  2500);
        // Timed from the moment the flash colour is first seen, the plain colour must not come
        // back before 600 ms.
        QElapsedTimer phase;
        phase.start();
        QTRY_COMPARE_WITH_TIMEOUT(pixelAt(tile, BackgroundPoint), QRgb(Black), 2000);
        QVERIFY2(phase.elapsed() >= 600, qPrintable(QString::number(phase.elapsed())));
        // A second flash within two seconds shows that the alternation goes on.
        QTRY_COMPARE_WITH_TIMEOUT(pixelAt(tile, BackgroundPoint), QRgb(TMenuMain::FlashColor),
                                  2000);

        tile.setFlash(false);
        // Turning the flash off restores the plain colour at once, without waiting for a timer
        // tick.
        QCOMPARE(pixelAt(tile, BackgroundPoint), QRgb(Black));
        QTest::qWait(2 * TMenuMain::FlashInterval); // the flash may not come back within this time
        QCOMPARE(pixelAt(tile, BackgroundPoint), QRgb(Black));
    }

    void missingIcon_data()
    {
        QTest::addColumn<QString>("imageName");
        QTest::addColumn<bool>("drawn");
        // Only a name found in the image bank draws an icon; an unknown name and an empty one
        // leave the square plain.
        QTest::newRow("in the bank") << QStringLiteral("open") << true;
        QTest::newRow("not in the bank") << QStringLiteral("no such picture") << false;
        QTest::newRow("none") << QString() << false;
    }
    void missingIcon()
    {
        QFETCH(QString, imageName);
        QFETCH(bool, drawn);
        // A background other than Black, so the plain colour seen has to come from
        // setBackgroundColor.
        constexpr uint32_t Navy = 0xFF203050;
        TMenuMain tile;
        tile.resize(265, 50);
        tile.setImageName(imageName);
        tile.setBackgroundColor(Navy);
        const QImage picture = image(tile);
        QCOMPARE(picture.pixel(BackgroundPoint), QRgb(Navy));
        // The icon square is entirely Navy exactly when no icon is drawn.
        QCOMPARE(!uniform(picture, QRect(2, 2, TMenuMain::IconSize, TMenuMain::IconSize), Navy),
                 drawn);
    }

    void separatorIgnoresHover()
    {
        TMenuSeparator separator;
        separator.resize(265, 30);
        separator.setBackgroundColor(Black);
        separator.show();
        const QImage before = image(separator);
        // Above the line the separator shows its background colour.
        QCOMPARE(before.pixel(100, 5), QRgb(Black));
        // The 1.5 px line straddles two pixel rows.
        QVERIFY(qGray(before.pixel(100, TMenuSeparator::LineY)) > 150);
        // At the line's row, the right strip is still transparent.
        QCOMPARE(qAlpha(before.pixel(250, TMenuSeparator::LineY)), 0);

        sendEnter(separator);
        QTest::mouseMove(&separator, QPoint(100, 20));
        // Neither the Enter event nor the move may change a single pixel.
        QCOMPARE(image(separator), before);
    }

    void recentFileTile_data()
    {
        QTest::addColumn<bool>("current");
        QTest::addColumn<uint>("titleColor");
        // The map that is currently open gets CurrentTitleColor, any other map gets TitleColor.
        QTest::newRow("open map") << true << uint(TMyButtonLastFile::CurrentTitleColor);
        QTest::newRow("other map") << false << uint(TMyButtonLastFile::TitleColor);
    }
    void recentFileTile()
    {
        QFETCH(bool, current);
        QFETCH(uint, titleColor);
        constexpr uint32_t TileColor = 0xFF020202;
        QWidget view;
        // Parented to the view, which deletes it; showing the view also shows the tile's settings
        // button.
        auto *tile = new TMyButtonLastFile(&view);
        tile->resize(265, 50);
        tile->setFullFilePath(QStringLiteral("/home/me/maps/work.keyloft"));
        tile->setTitle(QStringLiteral("work.keyloft"));
        tile->setIsCurrentFile(current);
        tile->setBackgroundColor(TileColor);
        TMyButtonLastFile *settingsFor = nullptr;
        // Records which tile reported the settings click.
        tile->onSettings = [&](TMyButtonLastFile *sender) { settingsFor = sender; };
        view.show();

        TMyButton *settings = tile->SettingsButton();
        QVERIFY(settings);
        // The settings button is visible only on the tile of the current map.
        QCOMPARE(settings->isVisible(), current);
        QCOMPARE(settings->geometry(), QRect(202, 9, 28, 28));
        const QImage picture = image(*tile);
        // The area under the button keeps the plain tile colour exactly when the button is hidden.
        QCOMPARE(uniform(picture, settings->geometry(), TileColor), !current);
        QVERIFY(holds(picture, RecentTitleArea, titleColor));
        // The other title colour must not appear, so the two states cannot be confused.
        QVERIFY(
            !holds(picture, RecentTitleArea,
                   current ? TMyButtonLastFile::TitleColor : TMyButtonLastFile::CurrentTitleColor));
        QCOMPARE(qAlpha(picture.pixel(GapPoint)), 0);

        // The button is clicked only where it is visible.
        if (current) {
            QTest::mouseClick(settings, Qt::LeftButton);
            QCOMPARE(settingsFor, tile);
        }
    }

    // Every command tile's texts show whole in every language Keyloft ships.
    void textsFit_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("english") << QStringLiteral("english");
        QTest::newRow("french") << QStringLiteral("french");
    }
    void textsFit()
    {
        QFETCH(QString, language);
        TestHome home;
        home.installMessageFiles();
        // The language is written to the ini before LanguageManagement reads it; the test requires
        // it to return 0.
        App::IniWrite(QStringLiteral("LanguageId"), language);
        QCOMPARE(Tx::LanguageManagement(), 0);
        QWidget view;
        // The click callback does nothing; only command tiles are checked, and a failure reports
        // the details text that did not fit.
        for (TMyButton *tile : CreateMenuTiles(&view, [](const QString &) {})) {
            if (auto *command = qobject_cast<TMenuMain *>(tile))
                QVERIFY2(command->TextsFit(), qPrintable(command->Details()));
        }
    }

    void createMenuTiles()
    {
        TestHome home;
        home.installMessageFiles();
        QCOMPARE(Tx::LanguageManagement(), 0);

        struct Expected
        {
            // An empty idString marks the product tile, which has no message numbers; title and
            // details are message numbers for App::msg, and details 0 means no details text.
            const char *idString; // null: a separator
            int title;
            int details;
        };
        // Matched to the tiles index by index: twelve entries, with the product tile at index 7.
        const Expected expected[] = {
            { "shortcutnew", 33, 34 }, { nullptr, 0, 0 },   { "open", 24, 25 },
            { "new", 22, 23 },         { "save", 35, 36 },  { "close", 26, 27 },
            { nullptr, 0, 0 },         { "", 0, 0 },        { nullptr, 0, 0 },
            { "settings", 28, 29 },    { "reduce", 41, 0 }, { "exitapp", 20, 21 },
        };

        QWidget view;
        QStringList clicked;
        const QList<TMyButton *> tiles =
            CreateMenuTiles(&view, [&](const QString &idString) { clicked << idString; });
        QCOMPARE(tiles.size(), 12);

        QStringList commandIds;
        int y = 0;
        for (int i = 0; i < tiles.size(); ++i) {
            const Expected &entry = expected[i];
            TMyButton *tile = tiles[i];
            QCOMPARE(tile->parentWidget(), &view);
            QCOMPARE(tile->BackgroundColor(), Black);
            // Separators are 265x30 and have no click handler.
            if (!entry.idString) {
                QVERIFY2(qobject_cast<TMenuSeparator *>(tile), qPrintable(QString::number(i)));
                QCOMPARE(tile->size(), QSize(265, 30));
                QVERIFY(!tile->onSimpleClick);
            } else {
                auto *command = qobject_cast<TMenuMain *>(tile);
                QVERIFY2(command, qPrintable(QString::number(i)));
                QCOMPARE(command->size(), QSize(265, 50));
                const QString idString = QString::fromLatin1(entry.idString);
                QCOMPARE(command->IdString(), idString);
                // The product tile skips the text checks and is left out of commandIds, because
                // its click is not expected to be reported.
                if (!idString.isEmpty()) {
                    commandIds << idString;
                    QCOMPARE(command->ImageName(), idString);
                    // A non-empty message keeps the comparison below from passing on two empty
                    // strings.
                    QVERIFY(!App::msg(entry.title).isEmpty());
                    QCOMPARE(command->Title(), App::msg(entry.title));
                    QCOMPARE(command->Details(),
                             entry.details ? App::msg(entry.details) : QString());
                }
            }
            // The view places the tiles; here a plain column, so that each can be clicked.
            tile->move(0, y);
            // Nine command tiles of 50 and three separators of 30 give a column 540 pixels high.
            y += tile->height();
        }

        TMenuMain *product = MenuProductTile(tiles);
        QCOMPARE(product, tiles[7]);
        QCOMPARE(product->Title(), QStringLiteral("KEYLOFT " KEYLOFT_VERSION));
        QCOMPARE(product->Details(), QStringLiteral("KEYLOFT"));
        QCOMPARE(product->ImageName(), QStringLiteral("keyloft"));
        // The product tile has no click handler, so clicking it reports nothing.
        QVERIFY(!product->onSimpleClick);

        // The view is as tall as the column, so each tile lies inside it and gets its click.
        view.resize(265, y);
        view.show();
        // Each tile is clicked at (100, 10); only command tiles report their id, in column order,
        // which must equal commandIds.
        for (TMyButton *tile : tiles)
            QTest::mouseClick(tile, Qt::LeftButton, {}, QPoint(100, 10));
        QCOMPARE(clicked, commandIds);

        App::LanguageTable().clear();
    }

private:
    std::unique_ptr<TTank> m_tank;
};

QTEST_MAIN(TestMenuTiles)
#include "tst_menutiles.moc"
