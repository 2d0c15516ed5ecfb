// SPDX-License-Identifier: GPL-3.0-or-later
#include "documents/cTxCrypt.h"

#include <QtTest>

#include <algorithm>

class TestCrypt : public QObject
{
    Q_OBJECT

private slots:
    void permutationIsComplete()
    {
        std::array<int, 8> sorted = Tx::ScramblePermutation;
        std::sort(sorted.begin(), sorted.end());
        QCOMPARE(sorted, (std::array<int, 8> { 0, 1, 2, 3, 4, 5, 6, 7 }));
    }

    void lengths_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("scrambled");
        QTest::newRow("empty") << 0 << 0;
        QTest::newRow("7") << 7 << 7;
        QTest::newRow("8") << 8 << 9;
        QTest::newRow("16") << 16 << 18;
        QTest::newRow("17") << 17 << 19;
        QTest::newRow("1000") << 1000 << 1125;
    }
    void lengths()
    {
        QFETCH(int, length);
        QFETCH(int, scrambled);
        QString text;
        for (int i = 0; i < length; ++i)
            text += QChar(u'a' + char16_t(i % 26));
        const QString crypted = Tx::Crypt(text);
        QCOMPARE(crypted.size(), scrambled);
        QCOMPARE(Tx::UnCrypt(crypted), text);
        if (length < 8)
            QCOMPARE(crypted, text);
        if (length % 8)
            QCOMPARE(crypted.back(), text.back());
        for (qsizetype filler = 8; filler < crypted.size(); filler += 9)
            QVERIFY(crypted.at(filler) >= QLatin1Char('A')
                    && crypted.at(filler) <= QLatin1Char('X'));
    }

    void scramblesEachBlock()
    {
        const QString text = QStringLiteral("01234567");
        const QString crypted = Tx::Crypt(text);
        for (int k = 0; k < 8; ++k)
            QCOMPARE(crypted.at(k), text.at(Tx::ScramblePermutation[size_t(k)]));
    }

    void lineBreaksAreDropped()
    {
        const QString text = QStringLiteral("{\"a\":\"1\",\n\"b\":\"2\",\r\n\"c\":\"345678\"}");
        QString flat = text;
        flat.remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
        const QString crypted = Tx::Crypt(text);
        QCOMPARE(Tx::UnCrypt(crypted), flat);

        QString wrapped;
        for (qsizetype i = 0; i < crypted.size(); i += 5)
            wrapped += crypted.mid(i, 5) + QStringLiteral("\r\n");
        QCOMPARE(Tx::UnCrypt(wrapped), flat);
    }

    // Texts scrambled by hand or wrapped by an editor: a filler follows each block of eight
    // wherever the line breaks fall, and eight last characters without one are a block still.
    void unscramblesAnyLayout_data()
    {
        QTest::addColumn<QString>("scrambled");
        QTest::addColumn<QString>("plain");
        QTest::newRow("short tail as is") << QStringLiteral("abc") << QStringLiteral("abc");
        QTest::newRow("only line breaks") << QStringLiteral("\r\n\n") << QString();
        QTest::newRow("eight without filler")
            << QStringLiteral("ABCDEFGH") << QStringLiteral("DGBEHAFC");
        QTest::newRow("filler dropped")
            << QStringLiteral("ABCDEFGHxyz") << QStringLiteral("DGBEHAFCyz");
        QTest::newRow("breaks inside a block")
            << QStringLiteral("A\nBCDEFG\r\nHx\ny\nz\n") << QStringLiteral("DGBEHAFCyz");
        QTest::newRow("break before each filler")
            << QStringLiteral("ABCDEFGH\nxABCDEFGH\r\nyABCDEFGH")
            << QStringLiteral("DGBEHAFCDGBEHAFCDGBEHAFC");
    }
    void unscramblesAnyLayout()
    {
        QFETCH(QString, scrambled);
        QFETCH(QString, plain);
        const QString kept = scrambled;
        QCOMPARE(Tx::UnCrypt(scrambled), plain);
        QCOMPARE(scrambled, kept);
    }

    // A map's bytes are unscrambled where they lie: what the UTF-16 form gives, byte for byte,
    // or nothing touched where only the UTF-16 form unscrambles as the file was written.
    void utf8FormUnscramblesAsUtf16_data()
    {
        QTest::addColumn<QByteArray>("scrambled");
        QTest::addColumn<bool>("taken");
        QTest::newRow("plain text")
            << Tx::Crypt(QStringLiteral("{\"title\":\"Raccourci\",\"open\":\"x\"}")).toUtf8()
            << true;
        QTest::newRow("accents and signs across blocks")
            << Tx::Crypt(QStringLiteral("n° « projets » – étape €42, ça déçoit à peine ñ")).toUtf8()
            << true;
        QTest::newRow("multi-byte filler and line breaks")
            << QByteArray("\303\251\n\342\202\254\302\253ABCD\r\nEF\303\261gh\303\251") << true;
        QTest::newRow("eight multi-byte without filler")
            << QByteArray("\303\244\303\266\303\274\303\237\303\240\303\247\342\202\254\303\251")
            << true;
        QTest::newRow("byte-order mark inside") << QByteArray("a\357\273\277bcdefghXij") << true;
        QTest::newRow("invalid byte") << QByteArray("abc\377defghXij") << false;
        QTest::newRow("outside the basic plane")
            << QByteArray("ab\360\237\215\265cdefghXij") << false;
        QTest::newRow("encoded surrogate") << QByteArray("ab\355\240\200cdefghXij") << false;
    }
    void utf8FormUnscramblesAsUtf16()
    {
        QFETCH(QByteArray, scrambled);
        QFETCH(bool, taken);
        QByteArray bytes = scrambled;
        QCOMPARE(Tx::UnCryptUtf8(bytes), taken);
        if (taken)
            QCOMPARE(bytes, Tx::UnCrypt(QString::fromUtf8(scrambled)).toUtf8());
        else
            QCOMPARE(bytes, scrambled);
    }

    void fillersAreRandom()
    {
        const QString text(400, QLatin1Char('z'));
        const QString first = Tx::Crypt(text);
        const QString second = Tx::Crypt(text);
        QVERIFY(first != second);
        QCOMPARE(Tx::UnCrypt(first), Tx::UnCrypt(second));
    }

    void plainTextGivesGarbage()
    {
        const QString text = QStringLiteral("{\"version\":\"\",\"listcount\":\"0\"}");
        const QString garbage = Tx::UnCrypt(text);
        QVERIFY(garbage != text);
        QVERIFY(qAbs(garbage.size() - text.size()) <= text.size() / 9 + 1);
    }
};

QTEST_GUILESS_MAIN(TestCrypt)
#include "tst_crypt.moc"
