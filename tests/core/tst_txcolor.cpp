// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/cTxColor.h"

#include <QtTest>

class TestTxColor : public QObject
{
    Q_OBJECT

private slots:
    void toText_data()
    {
        QTest::addColumn<uint>("color");
        QTest::addColumn<QString>("text");
        QTest::newRow("named") << 0xFFF0F8FFu << QStringLiteral("Aliceblue");
        QTest::newRow("two names, first kept") << 0xFF00FFFFu << QStringLiteral("Aqua");
        QTest::newRow("gray before grey") << 0xFFA9A9A9u << QStringLiteral("Darkgray");
        QTest::newRow("transparent") << 0u << QStringLiteral("Null");
        QTest::newRow("no name") << 0x80123456u << QStringLiteral("#80123456");
        QTest::newRow("no name, opaque") << 0xFF0A0B0Cu << QStringLiteral("#FF0A0B0C");
    }
    void toText()
    {
        QFETCH(uint, color);
        QFETCH(QString, text);
        QCOMPARE(Tx::ColorToText(color), text);
        uint32_t back = 1;
        QVERIFY(Tx::ColorFromText(text, &back));
        QCOMPARE(back, color);
    }

    void fromText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("read");
        QTest::addColumn<uint>("color");
        QTest::newRow("lower-case name") << QStringLiteral("cyan") << true << 0xFF00FFFFu;
        QTest::newRow("cla prefix") << QStringLiteral("claRed") << true << 0xFFFF0000u;
        QTest::newRow("blanks around") << QStringLiteral(" Blue ") << true << 0xFF0000FFu;
        QTest::newRow("x and six digits") << QStringLiteral("x00ff00") << true << 0xFF00FF00u;
        QTest::newRow("hash and eight digits")
            << QStringLiteral("#7F010203") << true << 0x7F010203u;
        QTest::newRow("empty") << QString() << false << 0u;
        QTest::newRow("zero") << QStringLiteral("0") << false << 0u;
        QTest::newRow("unknown name") << QStringLiteral("Sunset") << false << 0u;
        QTest::newRow("hex of five digits") << QStringLiteral("#12345") << false << 0u;
        QTest::newRow("not hex") << QStringLiteral("#12345G") << false << 0u;
        QTest::newRow("hex with a sign") << QStringLiteral("#+1234567") << false << 0u;
    }
    void fromText()
    {
        QFETCH(QString, text);
        QFETCH(bool, read);
        QFETCH(uint, color);
        uint32_t value = 0xDEADBEEF;
        QCOMPARE(Tx::ColorFromText(text, &value), read);
        QCOMPARE(value, read ? color : 0xDEADBEEFu);
    }

    // Known pairs: the extremes, the lightest grey that still reads on white, and either way
    // round the same.
    void contrast_data()
    {
        QTest::addColumn<uint>("color");
        QTest::addColumn<uint>("other");
        QTest::addColumn<double>("ratio");
        QTest::newRow("black on white") << 0xFF000000u << 0xFFFFFFFFu << 21.0;
        QTest::newRow("white on black") << 0xFFFFFFFFu << 0xFF000000u << 21.0;
        QTest::newRow("same colour") << 0xFF8B0000u << 0xFF8B0000u << 1.0;
        QTest::newRow("767676 on white") << 0xFF767676u << 0xFFFFFFFFu << 4.54;
        QTest::newRow("777777 on white") << 0xFF777777u << 0xFFFFFFFFu << 4.48;
        QTest::newRow("pure red on black") << 0xFFFF0000u << 0xFF000000u << 5.25;
    }
    void contrast()
    {
        QFETCH(uint, color);
        QFETCH(uint, other);
        QFETCH(double, ratio);
        QVERIFY2(std::abs(Tx::ContrastRatio(color, other) - ratio) < 0.01,
                 qPrintable(QString::number(Tx::ContrastRatio(color, other))));
    }

    void namesAreSortedAndCapitalised()
    {
        const auto &colors = Tx::NamedColors();
        QVERIFY(colors.size() > 140);
        for (qsizetype i = 1; i < colors.size(); ++i)
            QVERIFY(colors[i - 1].first < colors[i].first);
        for (const auto &[name, value] : colors) {
            QVERIFY(name.at(0).isUpper());
            QCOMPARE(name.mid(1), name.mid(1).toLower());
        }
    }
};

QTEST_GUILESS_MAIN(TestTxColor)
#include "tst_txcolor.moc"
