// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/TestUiHome.h"
#include "core/cApp.h"
#include "mainwindow/cMenuMain.h"
#include "mainwindow/cShortcut.h"
#include "toolkit/cMyButton.h"
#include "toolkit/cTank.h"

#include <QPainter>
#include <QSvgRenderer>
#include <QtTest>

#include <cstdlib>
#include <memory>

namespace {

constexpr qreal Scale = 2.0;
constexpr uint32_t Black = 0xFF000000;
constexpr uint32_t White = 0xFFFFFFFF;
constexpr uint32_t Yellow = 0xFFFFCC00;

// The picture as sharp as the screen allows: its artwork drawn straight at the screen's
// pixels over the colour it stands on.
QImage sharpPicture(const QString &name, int side, uint32_t background)
{
    const int pixels = qRound(side * Scale);
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor::fromRgba(background));
    QSvgRenderer artwork(QStringLiteral(":/images/") + name + QStringLiteral(".svg"));
    QPainter painter(&image);
    artwork.render(&painter, QRectF(image.rect()));
    return image;
}

// The pixels inside an area of a grab that differ visibly from the wanted image; the edge of
// the area, where rounded corners may show, is left out.
int differing(const QImage &shot, const QPoint &at, const QImage &wanted)
{
    constexpr int Edge = 4;
    constexpr int Tolerance = 24;
    int count = 0;
    for (int y = Edge; y < wanted.height() - Edge; ++y) {
        for (int x = Edge; x < wanted.width() - Edge; ++x) {
            const QColor got = shot.pixelColor(at + QPoint(x, y));
            const QColor want = wanted.pixelColor(x, y);
            if (std::abs(got.red() - want.red()) > Tolerance
                || std::abs(got.green() - want.green()) > Tolerance
                || std::abs(got.blue() - want.blue()) > Tolerance)
                ++count;
        }
    }
    return count;
}

} // namespace

// On a screen at scale 2 the pictures are drawn at the screen's pixels, as sharp as the text
// beside them, not pictures of the ordinary size stretched.
class TestHighDpi : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_home = std::make_unique<TestUiHome>();
        m_window = std::make_unique<QWidget>();
        m_window->resize(400, 200);
    }
    void cleanup()
    {
        m_window.reset();
        m_home.reset();
    }

    void picturesAreSharp_data()
    {
        QTest::addColumn<QString>("widget");
        QTest::addColumn<QString>("picture");
        QTest::addColumn<QRect>("area");
        QTest::addColumn<uint>("background");
        QTest::newRow("shortcut tile's glyph")
            << QStringLiteral("shortcut") << QStringLiteral("shortcutblack")
            << TShortcut::GlyphRect() << uint(Yellow);
        QTest::newRow("shortcut tile's gear")
            << QStringLiteral("shortcut") << QStringLiteral("settings")
            << QRect(App::StdWidth - 61, 4, 24, 24) << uint(Black);
        QTest::newRow("menu tile")
            << QStringLiteral("menu") << QStringLiteral("open")
            << QRect(2, 2, TMenuMain::IconSize, TMenuMain::IconSize) << uint(Black);
        QTest::newRow("a box's close button") << QStringLiteral("button") << QStringLiteral("close")
                                              << QRect(2, 2, 24, 24) << uint(White);
    }
    void picturesAreSharp()
    {
        QFETCH(QString, widget);
        QFETCH(QString, picture);
        QFETCH(QRect, area);
        QFETCH(uint, background);
        TTank tank;
        TMyButton *button = nullptr;
        if (widget == QStringLiteral("shortcut")) {
            auto *tile = new TShortcut(m_window.get());
            tile->resize(App::StdWidth, App::StdHeight);
            tile->setTitle(QStringLiteral("Mail"));
            tile->setBackgroundColor(Black);
            tile->setGlyphColor(Yellow);
            button = tile;
        } else if (widget == QStringLiteral("menu")) {
            auto *tile = new TMenuMain(m_window.get());
            tile->resize(App::StdWidth, App::StdHeight);
            tile->setImageName(picture);
            tile->setBackgroundColor(Black);
            button = tile;
        } else {
            button = new TMyButton(m_window.get());
            button->resize(28, 28);
            button->setImageName(picture);
            button->setBackgroundColor(White);
        }
        // Away from the pointer, which would light the widget up.
        button->move(40, 40);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));

        const QPixmap shot = button->grab();
        QCOMPARE(shot.devicePixelRatio(), Scale);
        const QImage wanted = sharpPicture(picture, area.width(), background);
        const int blurred = differing(shot.toImage(), area.topLeft() * Scale, wanted);
        QVERIFY2(blurred < wanted.width(), qPrintable(QString::number(blurred)));
    }

private:
    std::unique_ptr<TestUiHome> m_home;
    std::unique_ptr<QWidget> m_window;
};

int main(int argc, char *argv[])
{
    // A screen at scale 2 (as a Wayland output at scale 2), set before the application reads it.
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication app(argc, argv);
    TestHighDpi test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_highdpi.moc"
