// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/TestFiles.h"
#include "common/TestPixels.h"
#include "common/TestUiHome.h"
#include "localization/cLanguages.h"
#include "mainwindow/cMenuMain.h"
#include "mainwindow/cMenuSeparator.h"
#include "mainwindow/cMenuTiles.h"
#include "mainwindow/cMyButtonLastFile.h"
#include "mainwindow/cShortcut.h"

#include <QDir>
#include <QtTest>

#include <memory>

namespace {

constexpr int TileWidth = 265;
constexpr int TileHeight = 50;
constexpr int Margin = 20;
constexpr int ColumnGap = 30;

} // namespace

// Renders the main window's tiles to PNG files in the build folder (renders/), several
// to a page so that their looks can be compared, and checks the pixels that make each look.
class TestTileRenders : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { m_folder = renderFolder(); }
    void init()
    {
        m_home = std::make_unique<TestUiHome>();
        m_page = std::make_unique<QWidget>();
        QPalette dark = m_page->palette();
        dark.setColor(QPalette::Window, QColor(0x20, 0x20, 0x20));
        m_page->setPalette(dark);
        m_page->setAutoFillBackground(true);
    }
    void cleanup()
    {
        m_page.reset();
        m_home.reset();
    }

    void mainMenu()
    {
        const QList<TMyButton *> tiles = CreateMenuTiles(m_page.get(), [](const QString &) {});
        int y = Margin;
        for (TMyButton *tile : tiles) {
            tile->move(Margin, y);
            y += tile->height();
        }
        // The recent files follow in the next column, as in the view.
        for (const bool current : { true, false }) {
            auto *recent = new TMyButtonLastFile(m_page.get());
            recent->setGeometry(Margin + TileWidth, Margin + (current ? 0 : TileHeight), TileWidth,
                                TileHeight);
            recent->setTitle(current ? QStringLiteral("work.keyloft")
                                     : QStringLiteral("home.keyloft"));
            recent->setIsCurrentFile(current);
            recent->setBackgroundColor(0xFF020202);
        }
        save(QStringLiteral("main-menu"));

        // Every command shows its picture, every separator its line.
        for (TMyButton *tile : tiles) {
            const QRect area = placeIn(tile);
            if (qobject_cast<TMenuSeparator *>(tile)) {
                QVERIFY(TestPixels::ofColour(m_image, lineOf(area), Qt::white, 64)
                        > area.width() - 40);
            } else {
                QVERIFY2(TestPixels::inkOver(m_image, iconOf(area), colourOf(tile)) > 200,
                         qPrintable(tile->Title()));
            }
        }
        checkRecentFiles();
    }

    void commandTiles()
    {
        const QStringList looks = { QStringLiteral("enabled"), QStringLiteral("disabled"),
                                    QStringLiteral("flash"),   QStringLiteral("re-enabled"),
                                    QStringLiteral("hover"),   QStringLiteral("unknown icon") };
        for (int i = 0; i < looks.size(); ++i) {
            auto *tile = new TMenuMain(m_page.get());
            place(tile, i % 2, i / 2);
            tile->setImageName(looks[i] == QStringLiteral("unknown icon")
                                   ? QStringLiteral("no such picture")
                                   : QStringLiteral("open"));
            tile->setTitle(App::msg(24) + QStringLiteral(" (") + looks[i] + QLatin1Char(')'));
            tile->setDetails(App::msg(25));
            tile->setBackgroundColor(0xFF000000);
            if (looks[i] == QStringLiteral("disabled")) {
                tile->setDisabled(true);
            } else if (looks[i] == QStringLiteral("flash")) {
                tile->BackgroundDraw(TMenuMain::FlashColor, QString());
            } else if (looks[i] == QStringLiteral("re-enabled")) {
                tile->setDisabled(true);
                tile->setDisabled(false);
            } else if (looks[i] == QStringLiteral("hover")) {
                tile->BackgroundDraw(TMyButton::HoverColor, QString());
            }
            QCOMPARE(tile->size(), QSize(TileWidth, TileHeight));
        }
        save(QStringLiteral("command-tiles"));

        const uint32_t backgrounds[] = {
            0xFF000000, TMenuMain::DisabledColor, TMenuMain::FlashColor,
            0xFF000000, TMyButton::HoverColor,    0xFF000000
        };
        const QList<TMenuMain *> tiles = m_page->findChildren<TMenuMain *>();
        for (int i = 0; i < looks.size(); ++i) {
            const QRect area = placeIn(tiles[i]);
            const QColor background = QColor::fromRgba(backgrounds[i]);
            QVERIFY2(TestPixels::ofColour(m_image, topEdgeOf(area), background, 8)
                         == topEdgeOf(area).width(),
                     qPrintable(looks[i]));
            QVERIFY2((TestPixels::inkOver(m_image, iconOf(area), background) > 200)
                         == (looks[i] != QStringLiteral("unknown icon")),
                     qPrintable(looks[i]));
            // Enabled again, the title takes the colour that says so.
            QVERIFY2((TestPixels::ofColour(m_image, area,
                                           QColor::fromRgba(TMenuMain::EnabledTitleColor), 24)
                      > 30)
                         == (looks[i] == QStringLiteral("re-enabled")),
                     qPrintable(looks[i]));
        }
    }

    void separatorAndRecentFiles()
    {
        auto *separator = new TMenuSeparator(m_page.get());
        place(separator, 0, 0);
        separator->resize(TileWidth, 30);
        separator->setBackgroundColor(0xFF000000);
        QCOMPARE(separator->size(), QSize(TileWidth, 30));

        const struct
        {
            const char *name;
            bool current;
            bool hovered;
        } recents[] = {
            { "work.keyloft", true, false },
            { "home.keyloft", false, false },
            { "a map with a rather long name that cannot fit.keyloft", true, false },
            { "hovered.keyloft", false, true },
            { "a map with a rather long name that cannot fit.keyloft", false, false },
        };
        int slot = 1;
        for (const auto &recent : recents) {
            auto *tile = new TMyButtonLastFile(m_page.get());
            place(tile, slot % 2, slot / 2);
            ++slot;
            tile->setTitle(QString::fromUtf8(recent.name));
            tile->setIsCurrentFile(recent.current);
            tile->setBackgroundColor(0xFF020202);
            if (recent.hovered)
                tile->BackgroundDraw(TMyButton::HoverColor, QString());
            QCOMPARE(tile->size(), QSize(TileWidth, TileHeight));
        }
        save(QStringLiteral("separator-recent-files"));

        QVERIFY(TestPixels::ofColour(m_image, lineOf(placeIn(separator)), Qt::white, 64)
                > TileWidth - 40);
        checkRecentFiles();
    }

    void shortcutTiles()
    {
        const struct
        {
            const char *title;
            const char *details;
            const char *key;
            uint32_t glyphColor;
            const char *look;
        } shortcuts[] = {
            { "Web mail", "Opens the inbox", "", 0xFF1E90FF, "" },
            { "Refresh", "A single key", "F5", 0xFF1E90FF, "" },
            { "Copy the signature", "One modifier and a key", "CTRL-K", 0xFFFF8C00, "" },
            { "Project folder", "Two modifiers and a key", "CTRL-MAJ-K", 0xFF32CD32, "" },
            { "Build and deploy", "Three modifiers and a key", "CTRL-MAJ-ALT-K", 0xFFDC143C, "" },
            { "Hovered", "Mouse over it", "CTRL-K", 0xFF1E90FF, "hover" },
            { "Pressed", "Mouse button down", "CTRL-K", 0xFF1E90FF, "pressed" },
            { "Read-only", "No settings button", "F5", 0xFF000000, "read-only" },
            { "A title much too long for one tile of the map",
              "And details that run on far past the tile's right edge", "", 0xFF9370DB, "" },
        };
        int slot = 0;
        for (const auto &shortcut : shortcuts) {
            auto *tile = new TShortcut(m_page.get());
            place(tile, slot % 2, slot / 2);
            ++slot;
            tile->setShortcutStr(QString::fromLatin1(shortcut.key));
            tile->setBackgroundColor(0xFF000000);
            tile->setTitle(QString::fromUtf8(shortcut.title));
            tile->setDetails(QString::fromUtf8(shortcut.details));
            tile->setGlyphColor(shortcut.glyphColor);
            const QString look = QString::fromLatin1(shortcut.look);
            if (look == QStringLiteral("hover"))
                tile->BackgroundDraw(TMyButton::HoverColor, {});
            else if (look == QStringLiteral("pressed"))
                tile->BackgroundDraw(TMyButton::PressedColor, {});
            else if (look == QStringLiteral("read-only"))
                tile->setReadOnly(true);
            tile->Resize();
            QCOMPARE(tile->size(), QSize(TileWidth, TileHeight));
        }
        save(QStringLiteral("shortcut-tiles"));

        const QList<TShortcut *> tiles = m_page->findChildren<TShortcut *>();
        for (int i = 0; i < tiles.size(); ++i) {
            const QString look = QString::fromLatin1(shortcuts[i].look);
            const QRect area = placeIn(tiles[i]);
            uint32_t background = 0xFF000000;
            if (look == QStringLiteral("hover"))
                background = TMyButton::HoverColor;
            else if (look == QStringLiteral("pressed"))
                background = TMyButton::PressedColor;
            const QRect edge = topEdgeOf(area);
            QVERIFY2(TestPixels::ofColour(m_image, edge, QColor::fromRgba(background), 8)
                         == edge.width(),
                     shortcuts[i].title);
            // The glyph in the shortcut's colour; the white gear, except on a read-only map.
            if (shortcuts[i].glyphColor != 0xFF000000) {
                const QRect glyph = TShortcut::GlyphRect().translated(area.topLeft());
                QVERIFY2(TestPixels::ofColour(m_image, glyph,
                                              QColor::fromRgba(shortcuts[i].glyphColor), 48)
                             > 100,
                         shortcuts[i].title);
            }
            const QRect gear = tiles[i]->SettingsRect().translated(area.topLeft());
            QVERIFY2((TestPixels::ofColour(m_image, gear, Qt::white, 48) > 100)
                         == (look != QStringLiteral("read-only")),
                     shortcuts[i].title);
        }
    }

    // The settings button under the pointer, then pressed: two pages, as one pointer can
    // light only one button.
    void shortcutSettingsButton()
    {
        TShortcut *lit = nullptr;
        for (int slot = 0; slot < 2; ++slot) {
            auto *tile = new TShortcut(m_page.get());
            place(tile, slot, 0);
            tile->setShortcutStr(QStringLiteral("CTRL-K"));
            tile->setBackgroundColor(0xFF000000);
            tile->setTitle(slot == 0 ? QStringLiteral("Settings lit") : QStringLiteral("Resting"));
            tile->setDetails(slot == 0 ? QStringLiteral("Pointer on its button")
                                       : QStringLiteral("For comparison"));
            tile->setGlyphColor(0xFF1E90FF);
            if (slot == 0)
                lit = tile;
        }
        m_page->show();
        const QPoint button = lit->SettingsRect().center();
        // Only the lit tile's button takes the colour; the tile itself stays at rest.
        const auto onlyButtonLit = [&](uint32_t colour) {
            for (const TShortcut *tile : m_page->findChildren<TShortcut *>()) {
                const QRect area = placeIn(tile);
                const QRect square = tile->SettingsRect().translated(area.topLeft());
                QCOMPARE(TestPixels::ofColour(m_image, square, QColor::fromRgba(colour), 8) > 100,
                         tile == lit);
                QCOMPARE(TestPixels::ofColour(m_image, topEdgeOf(area), Qt::black, 8),
                         topEdgeOf(area).width());
            }
        };
        QTest::mouseMove(lit, button);
        save(QStringLiteral("shortcut-settings-hover"));
        onlyButtonLit(TMyButton::HoverColor);
        QTest::mousePress(lit, Qt::LeftButton, {}, button);
        save(QStringLiteral("shortcut-settings-pressed"));
        onlyButtonLit(TMyButton::PressedColor);
        QTest::mouseRelease(m_page.get(), Qt::LeftButton, {}, QPoint(1, 1));
    }

private:
    // Tiles sit in a grid of 265-wide columns; the 30 px each leaves transparent on its
    // right belongs to the tile.
    static void place(QWidget *tile, int column, int row)
    {
        tile->setGeometry(Margin + column * (TileWidth + ColumnGap),
                          Margin + row * (TileHeight + 10), TileWidth, TileHeight);
    }

    // The page fits its tiles, at least 600 wide.
    void save(const QString &name)
    {
        const QRect tiles = m_page->childrenRect();
        m_page->resize(qMax(600, tiles.right() + 1 + Margin), tiles.bottom() + 1 + Margin);
        m_page->show();
        const QPixmap picture = m_page->grab();
        QCOMPARE(picture.size(), m_page->size());
        QVERIFY(picture.save(QDir(m_folder).filePath(name + QStringLiteral(".png"))));
        m_image = picture.toImage();
    }

    // The open map's entry shows its gear and its name in its own colour; the others neither,
    // and the one under the pointer is lit.
    void checkRecentFiles()
    {
        for (TMyButtonLastFile *recent : m_page->findChildren<TMyButtonLastFile *>()) {
            const QRect area = placeIn(recent);
            const bool current = recent->IsCurrentFile();
            const QRect gear = placeIn(recent->findChild<TMyButton *>(QStringLiteral("Settings")));
            QCOMPARE(TestPixels::ofColour(m_image, gear, Qt::white, 48) > 100, current);
            QCOMPARE(TestPixels::ofColour(
                         m_image, area, QColor::fromRgba(TMyButtonLastFile::CurrentTitleColor), 24)
                         > 30,
                     current);
            QVERIFY(TestPixels::inkOver(m_image, area.adjusted(10, 0, -100, 0), colourOf(recent))
                    > 30);
        }
    }

    QRect placeIn(const QWidget *widget) const { return TestPixels::placeIn(widget, m_page.get()); }

    // The tile's current background colour.
    static QColor colourOf(const TMyButton *tile)
    {
        return QColor::fromRgba(tile->BackgroundColorCur());
    }
    // Where a command tile draws its picture.
    static QRect iconOf(const QRect &tile)
    {
        return QRect(tile.topLeft() + QPoint(2, 2),
                     QSize(TMenuMain::IconSize, TMenuMain::IconSize));
    }
    // The top row of a tile, which no text or picture reaches: its background alone.
    static QRect topEdgeOf(const QRect &tile)
    {
        return QRect(tile.left() + 50, tile.top() + 1, TileWidth - 50 - 80, 1);
    }
    // The separator's line across the tile.
    static QRect lineOf(const QRect &tile)
    {
        return QRect(tile.left(), tile.top() + TMenuSeparator::LineY, tile.width(), 1);
    }

    QString m_folder;
    std::unique_ptr<TestUiHome> m_home;
    std::unique_ptr<QWidget> m_page;
    QImage m_image;
};

QTEST_MAIN(TestTileRenders)
#include "tst_tilerenders.moc"
