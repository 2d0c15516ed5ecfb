// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/cMapLayout.h"

#include <QtTest>

using Layout = TMapLayout;

namespace {

// The main menu's tiles in their order: commands, separators, the product tile.
const QList<Layout::MenuTile> Menu = {
    Layout::MenuTile::Command,   Layout::MenuTile::Separator, Layout::MenuTile::Command,
    Layout::MenuTile::Command,   Layout::MenuTile::Command,   Layout::MenuTile::Command,
    Layout::MenuTile::Separator, Layout::MenuTile::Command,   Layout::MenuTile::Separator,
    Layout::MenuTile::Command,   Layout::MenuTile::Command,   Layout::MenuTile::Command,
};

// A record from words: blank, newcolumn, separator (one below it), run (starts a colour
// run), manual, and a colour as #AARRGGBB. No word: a plain record.
Layout::Record record(const QString &words)
{
    // Starts from a default record, so an empty string gives a plain record; words may come in any
    // order, and a repeated word only sets the same field again.
    Layout::Record parsed;
    // Splits on single spaces and skips empty parts, so a double space between words changes
    // nothing.
    for (const QString &word : words.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (word == QStringLiteral("blank"))
            parsed.blank = true;
        else if (word == QStringLiteral("newcolumn"))
            parsed.newColumn = true;
        else if (word == QStringLiteral("separator"))
            parsed.withSeparator = true;
        else if (word == QStringLiteral("run"))
            parsed.isSeparator = true;
        else if (word == QStringLiteral("manual"))
            parsed.colorManual = true;
        else if (word.startsWith(QLatin1Char('#')))
            parsed.color = word.mid(1).toUInt(nullptr, 16);
        else
            qFatal("unknown word %s", qPrintable(word));
    }
    return parsed;
}

// A normal window's input; its view is two narrower, as the window makes it.
Layout::Input input(const QSize &window, const QStringList &records = {}, int recentMaps = 0)
{
    Layout::Input in;
    in.window = window;
    // An 860 wide window gives an 858 wide view, which is the content width the rows expect
    // wherever everything fits in sight.
    in.view = window - QSize(2, 0);
    // Every normal window assumes a 1920 by 1080 screen; only the transparent tests replace it.
    in.screen = QSize(1920, 1080);
    // Every input carries the full twelve-tile menu, so every result begins with these twelve menu
    // tiles.
    in.menu = Menu;
    // Names run from map0 upward; with recentMaps left at 0 the list stays empty and no recent
    // tile is placed.
    for (int i = 0; i < recentMaps; ++i)
        in.recentNames.append(QStringLiteral("map%1.keyloft").arg(i));
    // Each string becomes one record in order, so a record's position here is the index its
    // shortcut tile reports.
    for (const QString &words : records)
        in.records.append(record(words));
    return in;
}

// Keeps the tiles of one kind in the order Place returned them, so positions can be compared one
// to one with an expected list.
QList<Layout::Tile> tilesOf(const Layout::Result &result, Layout::Kind kind)
{
    QList<Layout::Tile> found;
    for (const Layout::Tile &tile : result.tiles) {
        if (tile.kind == kind)
            found.append(tile);
    }
    return found;
}

// Only top-left corners are compared here; sizes are checked on their own where they matter.
QList<QPoint> positions(const QList<Layout::Tile> &tiles)
{
    QList<QPoint> points;
    for (const Layout::Tile &tile : tiles)
        points.append(tile.rect.topLeft());
    return points;
}

// count tiles stacked from (x, y).
QList<QPoint> column(int x, int y, int count)
{
    QList<QPoint> points;
    // Each step adds TileHeight, so column(561, 30, 3) gives y of 30, 30 + TileHeight and 30 + 2 *
    // TileHeight.
    for (int i = 0; i < count; ++i)
        points.append(QPoint(x, y + i * Layout::TileHeight));
    return points;
}

} // namespace

// Registers Input with the meta-type system so a whole input can be a data column read back by
// QFETCH.
Q_DECLARE_METATYPE(TMapLayout::Input)

class TestMapLayout : public QObject
{
    Q_OBJECT

private slots:
    // The first start shows the menu alone; a transparent window is not fitted to it.
    void menu_data()
    {
        QTest::addColumn<Layout::Input>("in");
        QTest::addColumn<QList<QPoint>>("expected");
        QTest::addColumn<QSize>("content");

        // At 790 high all twelve tiles fit in one column at x 30: commands step 50 and separators
        // 30, so y runs 30, 80, 110, 160 and on to 520, and the content is just the 858 by 790
        // view.
        QTest::newRow("one column")
            << input(QSize(860, 790))
            << QList<QPoint> { { 30, 30 },  { 30, 80 },  { 30, 110 }, { 30, 160 },
                               { 30, 210 }, { 30, 260 }, { 30, 310 }, { 30, 340 },
                               { 30, 390 }, { 30, 420 }, { 30, 470 }, { 30, 520 } }
            << QSize(858, 790);
        // Past the narrow window a command needs 18 more below it for the scroll bar, a
        // separator none: "close" and "exitapp" start columns, the last separator just fits.
        QTest::newRow("short narrow window")
            << input(QSize(250, 231))
            << QList<QPoint> { { 30, 30 },   { 30, 80 },  { 30, 110 }, { 295, 30 },
                               { 295, 80 },  { 560, 30 }, { 560, 80 }, { 560, 110 },
                               { 560, 160 }, { 825, 30 }, { 825, 80 }, { 1090, 30 } }
            << QSize(1355, 213);
        // The window's size comes from TransparentArea for a full HD screen, while the view is set
        // to 580 by 790; the content keeps the 580 width and is 18 less high, 772.
        Layout::Input transparent = input(Layout::TransparentArea(QSize(1920, 1080)));
        transparent.transparent = true;
        transparent.view = QSize(580, 790);
        // Tiles start 1 from the edges instead of 30, so each y is the one-column row's less 29.
        QTest::newRow("transparent")
            << transparent << QList<QPoint> { { 1, 1 },   { 1, 51 },  { 1, 81 },  { 1, 131 },
                                              { 1, 181 }, { 1, 231 }, { 1, 281 }, { 1, 311 },
                                              { 1, 361 }, { 1, 391 }, { 1, 441 }, { 1, 491 } }
            << QSize(580, 772);
    }
    // Whatever the row holds, the content is forced to MenuOnly with one recent name and one
    // record, so the count below proves that neither is placed.
    void menu()
    {
        QFETCH(Layout::Input, in);
        QFETCH(QList<QPoint>, expected);
        QFETCH(QSize, content);
        in.content = Layout::Content::MenuOnly;
        in.recentNames = { QStringLiteral("shown.keyloft") };
        in.records = { Layout::Record() };

        const Layout::Result result = Layout::Place(in);
        // One tile comes back per menu entry, in menu order, each 265 wide and 50 or 30 high by
        // its MenuTile kind.
        QCOMPARE(result.tiles.size(), Menu.size());
        for (int i = 0; i < Menu.size(); ++i) {
            QCOMPARE(result.tiles[i].kind, Layout::Kind::Menu);
            QCOMPARE(result.tiles[i].index, i);
            QCOMPARE(result.tiles[i].rect.size(),
                     QSize(265, Menu[i] == Layout::MenuTile::Separator ? 30 : 50));
        }
        QCOMPARE(positions(result.tiles), expected);
        QCOMPARE(result.content, content);
        // A window that is not transparent gets no window rectangle from Place.
        QVERIFY(!result.window);
    }

    void recentMaps_data()
    {
        QTest::addColumn<QSize>("window");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QList<int>>("indexes");
        QTest::addColumn<QList<QPoint>>("expected");

        // The entry with an empty name gets no tile, yet the others keep their own indexes: index
        // 1 is missing and b.keyloft sits at y 80 straight under a.keyloft.
        QTest::newRow("without a name, left out")
            << QSize(860, 790)
            << QStringList { QStringLiteral("a.keyloft"), QString(), QStringLiteral("b.keyloft") }
            << QList<int> { 0, 2 } << QList<QPoint> { { 295, 30 }, { 295, 80 } };
        // The menu takes two columns; the recent maps' second starts 1 from the top.
        QStringList ten;
        for (int i = 0; i < 10; ++i)
            ten.append(QStringLiteral("map%1.keyloft").arg(i));
        // At 500 high eight recent tiles fit from y 30 at x 560, and the last two wrap to x 825.
        QTest::newRow("short window")
            << QSize(860, 500) << ten << QList<int> { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9 }
            << column(560, 30, 8) + column(825, 1, 2);
        // The menu's second column lies past the window: each needs 18 free below it, and the
        // ninth no longer fits.
        QTest::newRow("narrow short window")
            << QSize(250, 521) << ten << QList<int> { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9 }
            << column(560, 30, 8) + column(825, 1, 2);
    }
    // A tile's index is its position in recentNames, not a running count of placed tiles.
    void recentMaps()
    {
        QFETCH(QSize, window);
        QFETCH(QStringList, names);
        QFETCH(QList<int>, indexes);
        QFETCH(QList<QPoint>, expected);
        Layout::Input in = input(window);
        in.recentNames = names;

        const QList<Layout::Tile> recent = tilesOf(Layout::Place(in), Layout::Kind::Recent);
        QList<int> placed;
        for (const Layout::Tile &tile : recent)
            placed.append(tile.index);
        QCOMPARE(placed, indexes);
        QCOMPARE(positions(recent), expected);
    }

    // In a window of 860 by 790 unless the row says otherwise.
    void shortcuts_data()
    {
        QTest::addColumn<Layout::Input>("in");
        QTest::addColumn<QList<QPoint>>("expected");
        QTest::addColumn<QList<QRect>>("separators");
        QTest::addColumn<QSize>("content");
        const QSize window(860, 790);
        // Fourteen plain records, one more than a 790 high column takes.
        const QStringList plain14(14, QString());

        // Where the first record is blank the shortcuts start at 295; a shown first record starts
        // at 561 instead.
        QTest::newRow("first record starts a column")
            << input(window, { QString() }) << QList<QPoint> { { 561, 30 } } << QList<QRect>()
            << QSize(858, 790);
        // A tile fits with 25 free below it above the window's last 41. Beyond the window the
        // content keeps 18 free for the scroll bar.
        QTest::newRow("13 to a column at 790 high")
            << input(window, plain14) << column(561, 30, 13) + column(826, 30, 1) << QList<QRect>()
            << QSize(1091, 772);
        // Traced with 50 high tiles from y 30: the thirteenth ends at 680, the fourteenth would
        // end at 730, and 730 + 25 = 755 is past 795 - 41 = 754, so it still wraps.
        QTest::newRow("still 13 at 795 high")
            << input(QSize(860, 795), plain14) << column(561, 30, 13) + column(826, 30, 1)
            << QList<QRect>() << QSize(1091, 777);
        // At 796 the limit is 755 exactly, so the fourteenth fits and only the fifteenth record
        // wraps; in these rows the content is the window height less 18: 772, 777 and 778.
        QTest::newRow("14 at 796 high")
            << input(QSize(860, 796), QStringList(15, QString()))
            << column(561, 30, 14) + column(826, 30, 1) << QList<QRect>() << QSize(1091, 778);
        QStringList withSeparator(11, QString());
        withSeparator << QStringLiteral("separator") << QString() << QString();
        // The twelfth tile at y 580 ends at 630 and fits with 25 below; its separator takes 630 to
        // 660, the thirteenth starts at 660, and only the fourteenth wraps to x 826.
        QTest::newRow("separator below, the tile alone must fit")
            << input(window, withSeparator)
            << column(561, 30, 12) + QList<QPoint> { { 561, 660 }, { 826, 30 } }
            << QList<QRect> { { 561, 630, 265, 30 } } << QSize(1091, 772);
        // The record marked newcolumn starts its column at x 827, one further than the 826 a
        // wrapped column gets, and the content widens to 1092 while keeping the full 790 height.
        QTest::newRow("newcolumn")
            << input(window, { QString(), QString(), QStringLiteral("newcolumn"), QString() })
            << column(561, 30, 2) + column(827, 30, 2) << QList<QRect>() << QSize(1092, 790);
        // A blank first record is skipped but still the first: the next is not.
        QTest::newRow("blank first record")
            << input(window, { QStringLiteral("blank"), QString(), QString() })
            << column(295, 30, 2) << QList<QRect>() << QSize(858, 790);
        // With one recent map the same two records move on to x 561, past the recent maps' column
        // at 295.
        QTest::newRow("blank first record, recent maps")
            << input(window, { QStringLiteral("blank"), QString(), QString() }, 1)
            << column(561, 30, 2) << QList<QRect>() << QSize(858, 790);
        // The menu takes two columns, the recent maps two more.
        QTest::newRow("short window, ten recent maps")
            << input(QSize(860, 500), { QString() }, 10) << QList<QPoint> { { 1091, 30 } }
            << QList<QRect>() << QSize(1356, 500);

        // A Demonstration ignores both the newColumn flag on the sixth record and the height
        // limit: twenty tiles stack at x 295, the last ending at 30 + 20 * 50 = 1030, the content
        // height.
        Layout::Input demonstration = input(window, QStringList(20, QString()));
        demonstration.content = Layout::Content::Demonstration;
        demonstration.records[5].newColumn = true;
        QTest::newRow("demonstration never wraps")
            << demonstration << column(295, 30, 20) << QList<QRect>() << QSize(858, 1030);
        // One recent map, then a separator record and a plain one: the second shortcut sits at
        // 110, 30 lower than a plain step, with the separator between at 80.
        demonstration = input(window, { QStringLiteral("separator"), QString() }, 1);
        demonstration.content = Layout::Content::Demonstration;
        QTest::newRow("demonstration after recent maps")
            << demonstration << QList<QPoint> { { 561, 30 }, { 561, 110 } }
            << QList<QRect> { { 561, 80, 265, 30 } } << QSize(858, 790);
    }
    void shortcuts()
    {
        QFETCH(Layout::Input, in);
        QFETCH(QList<QPoint>, expected);
        QFETCH(QList<QRect>, separators);
        QFETCH(QSize, content);

        const Layout::Result result = Layout::Place(in);
        const QList<Layout::Tile> shortcuts = tilesOf(result, Layout::Kind::Shortcut);
        QCOMPARE(positions(shortcuts), expected);
        QList<QRect> below;
        for (const Layout::Tile &tile : shortcuts) {
            // No tile ever comes from a blank record; blank records are skipped, not placed empty.
            QVERIFY(!in.records[tile.index].blank);
            QCOMPARE(tile.rect.size(), QSize(265, 50));
            // A null separator rectangle means the record has none; only the set ones are
            // collected and compared in order.
            if (!tile.separator.isNull())
                below.append(tile.separator);
        }
        QCOMPARE(below, separators);
        QCOMPARE(result.content, content);
        QVERIFY(!result.window);
        // The view creates the tiles in this order: menu, recent maps, shortcuts by record.
        QCOMPARE(result.tiles.size(),
                 Menu.size() + tilesOf(result, Layout::Kind::Recent).size() + shortcuts.size());
        // The kind expected at each position follows from the counts alone, so the tiles must form
        // three blocks with no kind interleaved.
        for (int i = 0; i < result.tiles.size(); ++i) {
            const Layout::Kind kind = i < Menu.size()        ? Layout::Kind::Menu
                : i < result.tiles.size() - shortcuts.size() ? Layout::Kind::Recent
                                                             : Layout::Kind::Shortcut;
            QCOMPARE(result.tiles[i].kind, kind);
        }
        // Shortcut indexes strictly rise: records are placed in record order and none twice.
        for (int i = 1; i < shortcuts.size(); ++i)
            QVERIFY(shortcuts[i - 1].index < shortcuts[i].index);
    }

    void colourRuns_data()
    {
        QTest::addColumn<QStringList>("records");
        QTest::addColumn<QList<uint>>("glyphs");

        // A plain record before any run gets 0xFF000000; the run record sets 0xFF112233 for itself
        // and the plain one after; a manual colour holds for its own record, and manual with no
        // colour gives 0. The blank run record is dropped without starting a run, so the last
        // record shows 0xFF112233 despite its own colour.
        QTest::newRow("run, manual colours")
            << QStringList { QString(),
                             QStringLiteral("run #FF112233"),
                             QString(),
                             QStringLiteral("manual #FFFF0000"),
                             QStringLiteral("manual"),
                             QStringLiteral("blank run #FF445566"),
                             QStringLiteral("#FF778899") }
            << QList<uint> { 0xFF000000, 0xFF112233, 0xFF112233, 0xFFFF0000, 0, 0xFF112233 };
        // A run record with no colour keeps the colour of the run before it.
        QTest::newRow("run record without a colour")
            << QStringList { QStringLiteral("run #FF112233"), QStringLiteral("run"), QString() }
            << QList<uint> { 0xFF112233, 0xFF112233, 0xFF112233 };
        // A manual run record with no colour shows 0, and one with a colour passes it on to the
        // plain record after it.
        QTest::newRow("manual run record")
            << QStringList { QStringLiteral("run manual"), QStringLiteral("run manual #FF00FF00"),
                             QString() }
            << QList<uint> { 0, 0xFF00FF00, 0xFF00FF00 };
    }
    void colourRuns()
    {
        QFETCH(QStringList, records);
        QFETCH(QList<uint>, glyphs);
        // Both contents must give the same glyph colours from the same records.
        for (const Layout::Content content :
             { Layout::Content::Map, Layout::Content::Demonstration }) {
            Layout::Input in = input(QSize(860, 790), records);
            in.content = content;
            // The demonstration input gets no blank records, so dropping them first leaves the
            // expected list the same for both contents.
            if (content == Layout::Content::Demonstration)
                in.records.removeIf([](const Layout::Record &record) { return record.blank; });
            QList<uint> shown;
            for (const Layout::Tile &tile : tilesOf(Layout::Place(in), Layout::Kind::Shortcut))
                shown.append(tile.glyphColor);
            QCOMPARE(shown, glyphs);
        }
    }

    // A transparent window starts at 95% of the screen, places its tiles 1 from its edges
    // with no margin below the shortcuts, then fits them and sits a little above the middle.
    void transparentWindowFits_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<int>("records");
        QTest::addColumn<QPoint>("last");
        QTest::addColumn<QRect>("window");
        QTest::addColumn<QSize>("content");

        // In each row the window is 18 higher than the content: 566 against 548, 876 against 858,
        // 576 against 558; here three records stack at x 532 from y 1 down to 101.
        QTest::newRow("one column") << QSize(1920, 1080) << 3 << QPoint(532, 101)
                                    << QRect(581, 217, 798, 566) << QSize(798, 548);
        // 855 high: 17 fit where a normal window's margin would leave room for 16.
        QTest::newRow("17 to a column") << QSize(1600, 900) << 18 << QPoint(797, 1)
                                        << QRect(295, -11, 1063, 876) << QSize(1063, 858);
        // On an 800 by 600 screen the window comes out 797 wide while the content is 1062, so the
        // last column lies outside the window.
        QTest::newRow("last column past the window ends it")
            << QSize(800, 600) << 12 << QPoint(797, 1) << QRect(21, -4, 797, 576)
            << QSize(1062, 558);
    }
    void transparentWindowFits()
    {
        QFETCH(QSize, screen);
        QFETCH(int, records);
        QFETCH(QPoint, last);
        QFETCH(QRect, window);
        QFETCH(QSize, content);
        // The window size comes from TransparentArea of the row's own screen, which also replaces
        // the default screen.
        Layout::Input in = input(Layout::TransparentArea(screen), QStringList(records, QString()));
        in.transparent = true;
        in.screen = screen;
        in.view = QSize(580, 790);

        const Layout::Result result = Layout::Place(in);
        // In every row the menu starts at 1,1 and the first shortcut at 532,1.
        QCOMPARE(result.tiles.first().rect.topLeft(), QPoint(1, 1));
        const QList<Layout::Tile> shortcuts = tilesOf(result, Layout::Kind::Shortcut);
        QCOMPARE(shortcuts.size(), records);
        QCOMPARE(shortcuts.first().rect.topLeft(), QPoint(532, 1));
        QCOMPARE(shortcuts.last().rect.topLeft(), last);
        QVERIFY(result.window);
        // The transparent window's rectangle is compared whole, position included.
        QCOMPARE(*result.window, window);
        QCOMPARE(result.content, content);
    }
};

// QTEST_GUILESS_MAIN runs without a widget application, so Place is tested with no window on
// screen.
QTEST_GUILESS_MAIN(TestMapLayout)
#include "tst_maplayout.moc"
