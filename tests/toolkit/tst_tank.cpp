// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/cTank.h"

#include <QImage>
#include <QtTest>

class TestTank : public QObject
{
    Q_OBJECT

private slots:
    void lookups_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("index");
        QTest::newRow("first") << QStringLiteral("exclamation") << 0;
        QTest::newRow("case and blanks") << QStringLiteral(" Close ") << 7;
        QTest::newRow("last") << QStringLiteral("INFO") << 14;
        QTest::newRow("unknown") << QStringLiteral("clos") << -1;
        QTest::newRow("empty") << QString() << -1;
    }
    void lookups()
    {
        QFETCH(QString, name);
        QFETCH(int, index);
        TTank tank;
        QCOMPARE(tank.GetImageId(name), index);
        QCOMPARE(tank.GetBitmapByName(name) == nullptr, index < 0);
    }

    // Every picture renders at 48 x 48 with something drawn, once.
    void pictures()
    {
        TTank tank;
        QCOMPARE(Tank(), &tank);
        QCOMPARE(tank.objectName(), QStringLiteral("Tank"));
        QCOMPARE(TTank::ImageList().size(), TTank::ImageCount);
        for (int i = 0; i < TTank::ImageCount; ++i) {
            const QPixmap *pixmap = tank.GetBitmap(i);
            QVERIFY(pixmap);
            QCOMPARE(pixmap->size(), QSize(48, 48));
            const QImage image = pixmap->toImage();
            int painted = 0;
            for (int y = 0; y < 48; ++y) {
                for (int x = 0; x < 48; ++x)
                    painted += qAlpha(image.pixel(x, y)) > 0;
            }
            QVERIFY2(painted > 150, qPrintable(TTank::ImageList().at(i)));
            QCOMPARE(tank.GetBitmap(i), pixmap);
        }
        QVERIFY(!tank.GetBitmap(-1));
        QVERIFY(!tank.GetBitmap(15));
    }
};

QTEST_MAIN(TestTank)
#include "tst_tank.moc"
