// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/TestFiles.h"
#include "common/TestHome.h"
#include "core/cFileUTF8.h"
#include "core/cTx.h"
#include "documents/cJson.h"
#include "documents/cTxCrypt.h"

#include <QDir>
#include <QFile>
#include <QtTest>

#include <memory>

class TestJson : public QObject
{
    Q_OBJECT

private slots:
    void init() { m_home = std::make_unique<TestHome>(); }
    void cleanup() { m_home.reset(); }

    void keysAreNormalised()
    {
        TJson store;
        store.DataSet(QStringLiteral(" Name\t"), QStringLiteral("x"));
        QCOMPARE(store.DataGet(QStringLiteral("NAME")), QStringLiteral("x"));
        QCOMPARE(store.JSonString(), QStringLiteral("{\"name\":\"x\"}"));
        store.DataRemove(QStringLiteral("nAmE "));
        QCOMPARE(store.Count(), 0);
        QCOMPARE(store.JSonString(), QStringLiteral("{}"));
    }

    void setMovesKeyToEnd()
    {
        TJson store;
        store.DataSet(QStringLiteral("b"), QStringLiteral("1"));
        store.DataSet(QStringLiteral("a"), QStringLiteral("2"));
        store.DataSet(QStringLiteral("b"), QStringLiteral("3"));
        QCOMPARE(store.JSonString(), QStringLiteral("{\"a\":\"2\",\"b\":\"3\"}"));
        QCOMPARE(store.Count(), 2);
    }

    // Many removals in a long record keep order and lookups right across compactions.
    void longRecordStaysConsistent()
    {
        TJson store;
        for (int i = 0; i < 100; ++i)
            store.DataSet(QString::number(i), QString::number(i));
        for (int i = 0; i < 100; i += 2)
            store.DataRemove(QString::number(i));
        for (int i = 1; i < 50; i += 2)
            store.DataSet(QString::number(i), QStringLiteral("moved"));
        QCOMPARE(store.Count(), 50);
        QCOMPARE(store.DataGet(QStringLiteral("51")), QStringLiteral("51"));
        QCOMPARE(store.DataGet(QStringLiteral("1")), QStringLiteral("moved"));
        QCOMPARE(store.DataGet(QStringLiteral("2")), QString());
        QVERIFY(store.JSonString().startsWith(QStringLiteral("{\"51\":\"51\",\"53\"")));
        QVERIFY(store.JSonString().endsWith(QStringLiteral("\"49\":\"moved\"}")));
    }

    // Small records are searched in order, longer ones through an index: both behave alike,
    // also across the size where one turns into the other.
    void churnMatchesModel_data()
    {
        QTest::addColumn<int>("size");
        for (int size : { 5, 16, 17, 18, 40 })
            QTest::newRow(qPrintable(QString::number(size))) << size;
    }
    void churnMatchesModel()
    {
        QFETCH(int, size);
        TJson store;
        QList<std::pair<QString, QString>> model;
        const auto set = [&](const QString &key, const QString &value) {
            store.DataSet(key, value);
            model.removeIf([&](const auto &pair) { return pair.first == key; });
            model.append({ key, value });
        };
        for (int i = 0; i < size; ++i)
            set(QString::number(i), QString::number(i));
        for (int i = 0; i < size; i += 2) {
            store.DataRemove(QString::number(i));
            model.removeIf([&](const auto &pair) { return pair.first == QString::number(i); });
        }
        for (int i = 1; i < size; i += 4)
            set(QString::number(i), QStringLiteral("moved"));
        set(QStringLiteral("0"), QStringLiteral("back"));

        QString expected = QStringLiteral("{");
        for (const auto &[key, value] : model)
            expected +=
                QLatin1Char('"') + key + QStringLiteral("\":\"") + value + QStringLiteral("\",");
        expected.back() = QLatin1Char('}');
        QCOMPARE(store.JSonString(), expected);
        QCOMPARE(store.Count(), int(model.size()));
        for (int i = 0; i < size; ++i) {
            const auto found = std::find_if(model.cbegin(), model.cend(), [&](const auto &pair) {
                return pair.first == QString::number(i);
            });
            QCOMPARE(store.DataGet(QString::number(i)),
                     found == model.cend() ? QString() : found->second);
        }
    }

    void textForm_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("written");
        QTest::newRow("leading blanks kept")
            << QStringLiteral("  x ") << QStringLiteral("\"  x \"");
        QTest::newRow("slash") << QStringLiteral("a/b") << QStringLiteral("\"a\\/b\"");
        QTest::newRow("quote and backslash")
            << QStringLiteral("\"\\") << QStringLiteral("\"\\\"\\\\\"");
        QTest::newRow("named controls")
            << QStringLiteral("\b\t\n\f\r") << QStringLiteral("\"\\b\\t\\n\\f\\r\"");
        QTest::newRow("other controls")
            << QStringLiteral("\x01\x1f") << QStringLiteral("\"\\u0001\\u001f\"");
        QTest::newRow("non-ascii as is") << QStringLiteral("é€😀") << QStringLiteral("\"é€😀\"");
        // Escapes that take far more room than the characters they stand for.
        const QString controls = QStringLiteral("\x01\"/\n").repeated(300);
        const QString controlsWritten = QStringLiteral("\\u0001\\\"\\/\\n").repeated(300);
        QTest::newRow("escapes outgrow the text")
            << (QStringLiteral("ab") + controls + QStringLiteral("é"))
            << (QStringLiteral("\"ab") + controlsWritten + QStringLiteral("é\""));
    }
    void textForm()
    {
        QFETCH(QString, value);
        QFETCH(QString, written);
        TJson store;
        store.DataSet(QStringLiteral("k"), value);
        QCOMPARE(store.JSonString(), QStringLiteral("{\"k\":") + written + QLatin1Char('}'));
        const TJson back(store.JSonString());
        QCOMPARE(back.DataGet(QStringLiteral("k")), value);
    }

    void otherValueKinds_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("read");
        QTest::newRow("number") << QStringLiteral("1.50") << QStringLiteral("1.50");
        QTest::newRow("negative exponent") << QStringLiteral("-2e-3") << QStringLiteral("-2e-3");
        QTest::newRow("true") << QStringLiteral("true") << QStringLiteral("true");
        QTest::newRow("false") << QStringLiteral("false") << QStringLiteral("false");
        QTest::newRow("null") << QStringLiteral("null") << QStringLiteral("null");
        QTest::newRow("object") << QStringLiteral("{\"a\": [1, 2]}") << QString();
        QTest::newRow("array") << QStringLiteral("[ 1, \"x\" ]") << QString();
    }
    void otherValueKinds()
    {
        QFETCH(QString, json);
        QFETCH(QString, read);
        const TJson store(QStringLiteral("{\"v\": ") + json
                          + QStringLiteral(", \"after\":\"ok\"}"));
        QCOMPARE(store.DataGet(QStringLiteral("v")), read);
        QCOMPARE(store.DataGet(QStringLiteral("after")), QStringLiteral("ok"));
        // Written back as they came, without the blanks.
        QString compact = json;
        compact.remove(QLatin1Char(' '));
        QVERIFY(
            store.JSonString().startsWith(QStringLiteral("{\"v\":") + compact + QLatin1Char(',')));
    }

    void loading_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<bool>("valid");
        QTest::newRow("bracketed")
            << QStringLiteral("[{\"a\":\"1\"}]") << QStringLiteral("{\"a\":\"1\"}") << false;
        QTest::newRow("blanks around")
            << QStringLiteral(" \n{ \"a\" : \"1\" }\n") << QStringLiteral("{\"a\":\"1\"}") << true;
        QTest::newRow("duplicate keys") << QStringLiteral("{\"a\":\"1\",\"A\":\"2\"}")
                                        << QStringLiteral("{\"a\":\"2\"}") << true;
        QTest::newRow("empty text") << QString() << QStringLiteral("{}") << false;
        QTest::newRow("not json") << QStringLiteral("hello") << QStringLiteral("{}") << false;
        QTest::newRow("array") << QStringLiteral("[1,2]") << QStringLiteral("{}") << false;
        QTest::newRow("truncated")
            << QStringLiteral("{\"a\":\"1\",\"b\":") << QStringLiteral("{}") << false;
        QTest::newRow("error after a pair") << QStringLiteral("{\"a\":\"1\",\"b\":tru,\"c\":\"2\"}")
                                            << QStringLiteral("{}") << false;
        QTest::newRow("trailing garbage")
            << QStringLiteral("{\"a\":\"1\"} x") << QStringLiteral("{}") << false;
        QTest::newRow("leading U+FEFF kept") << QStringLiteral("{\"a\":\"\uFEFFx\"}")
                                             << QStringLiteral("{\"a\":\"\uFEFFx\"}") << true;
        QTest::newRow("escaped astral") << QStringLiteral("{\"a\":\"\\ud83d\\ude00\"}")
                                        << QStringLiteral("{\"a\":\"😀\"}") << true;
    }
    void loading()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QFETCH(bool, valid);
        TJson store;
        store.DataSet(QStringLiteral("old"), QStringLiteral("gone"));
        QCOMPARE(store.LoadFromStringChecked(text), valid);
        if (!text.startsWith(QLatin1Char('[')))
            QCOMPARE(store.JSonString(), expected);
        QCOMPARE(TJson(text).JSonString(), expected);
    }

    // Malformed texts found by fuzzing: never a crash, always no valid JSON, wherever in the
    // document the fault sits.
    void invalidTexts_data()
    {
        QTest::addColumn<QString>("text");
        const QDir fixtures(QStringLiteral(KEYLOFT_TEST_DATA "/json"));
        for (const QString &name : fixtures.entryList(QDir::Files))
            QTest::newRow(qPrintable(name))
                << QString::fromUtf8(readBytes(fixtures.filePath(name)));
    }
    void invalidTexts()
    {
        QFETCH(QString, text);
        TJson store;
        QVERIFY(!store.LoadFromStringChecked(text));
        QCOMPARE(store.Count(), 0);
    }

    void nullStoreReadsEmpty()
    {
        const TJson *missing = nullptr;
        QCOMPARE(TJson::DataGet(missing, QStringLiteral("key")), QString());
    }

    void copyFromObject()
    {
        const TJson source(QStringLiteral("{\"a\":\"1\",\"n\":2}"));
        TJson copy;
        copy.LoadFromJSONValue(*source.JSONOBJECT());
        QCOMPARE(copy.JSonString(), source.JSonString());
        copy.DataSet(QStringLiteral("a"), QStringLiteral("changed"));
        QCOMPARE(source.DataGet(QStringLiteral("a")), QStringLiteral("1"));
    }

    void fileForm()
    {
        const QString path = m_home->file(QStringLiteral("sub/record.json"));
        TJson empty;
        QCOMPARE(empty.SaveToFile(path, QString()), 0);
        QCOMPARE(readBytes(path), QByteArray("\xEF\xBB\xBF{}"));
        TJson back;
        back.DataSet(QStringLiteral("old"), QStringLiteral("x"));
        QCOMPARE(back.LoadFromFile(path, QString()), 0);
        QCOMPARE(back.Count(), 0);

        TJson two;
        two.DataSet(QStringLiteral("a"), QStringLiteral("1,"));
        two.DataSet(QStringLiteral("b"), QStringLiteral("2"));
        QCOMPARE(two.SaveToFile(path, QStringLiteral("unescaped")), 0);
        QCOMPARE(readBytes(path), QByteArray("\xEF\xBB\xBF{\"a\":\"1,\",\n\"b\":\"2\"}"));

        // Blanks around the name parts are dropped when the path is rebuilt.
        QCOMPARE(two.SaveToFile(m_home->file(QStringLiteral("sub/ spaced .json")), QString()), 0);
        QVERIFY(QFile::exists(m_home->file(QStringLiteral("sub/spaced.json"))));
    }

    void missingFileKeepsRecord()
    {
        TJson store;
        store.DataSet(QStringLiteral("kept"), QStringLiteral("yes"));
        QCOMPARE(store.LoadFromFile(m_home->file(QStringLiteral("none.json")), QString()), 1);
        QCOMPARE(store.DataGet(QStringLiteral("kept")), QStringLiteral("yes"));
    }

    void scrambledRoundTrip_data()
    {
        QTest::addColumn<QString>("value");
        QTest::newRow("line breaks") << QStringLiteral("one\r\ntwo\nthree");
        QTest::newRow("emoji") << QStringLiteral("tea 🍵 and 😀😀 x");
        QTest::newRow("everything") << QStringLiteral("\"/\\\t\u0001é€🍵,\n");
        QTest::newRow("long") << QString(1000, QLatin1Char('w'));
    }
    void scrambledRoundTrip()
    {
        QFETCH(QString, value);
        const QString path = m_home->file(QStringLiteral("scrambled.keyloft"));
        TJson store;
        store.DataSet(QStringLiteral("first"), QStringLiteral("1"));
        store.DataSet(QStringLiteral("value"), value);
        store.DataSet(QStringLiteral("last"), QStringLiteral("2"));
        QCOMPARE(store.SaveToFile(path, QStringLiteral("crypted")), 0);

        const QByteArray bytes = readBytes(path);
        QVERIFY(!bytes.contains("first"));
        QVERIFY(!bytes.contains('\n'));
        // Every stored character is a whole one: the text survives a UTF-8 round trip.
        QCOMPARE(Tx::fromUtf8Exact(bytes).toUtf8(), bytes);

        TJson back;
        QCOMPARE(back.LoadFromFile(path, QStringLiteral("crypted")), 0);
        QCOMPARE(back.JSonString(), store.JSonString());
    }

    // Characters outside the basic plane are stored as escape pairs, so that no block of the
    // scrambled form ever splits one.
    void scrambledFileText_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("written");
        QTest::newRow("emoji") << QStringLiteral("tea 🍵") << QStringLiteral("tea \\ud83c\\udf75");
        QTest::newRow("next to escapes")
            << QStringLiteral("a/😀😀\n") << QStringLiteral("a\\/\\ud83d\\ude00\\ud83d\\ude00\\n");
        QTest::newRow("basic plane as is") << QStringLiteral("é€☕") << QStringLiteral("é€☕");
    }
    void scrambledFileText()
    {
        QFETCH(QString, value);
        QFETCH(QString, written);
        const QString path = m_home->file(QStringLiteral("scrambled.keyloft"));
        TJson store;
        store.DataSet(QStringLiteral("k"), value);
        QCOMPARE(store.SaveToFile(path, QStringLiteral("crypted")), 0);
        const QByteArray bytes = readBytes(path);
        QVERIFY(bytes.startsWith(FileUTF8::ByteOrderMark));
        QCOMPARE(Tx::UnCrypt(QString::fromUtf8(bytes.sliced(3))),
                 QStringLiteral("{\"k\":\"") + written + QStringLiteral("\"}"));
    }

    // Large records are written in pieces; nothing may be lost or split where they meet.
    void largeScrambledRecord()
    {
        const QString path = m_home->file(QStringLiteral("large.keyloft"));
        TJson store;
        for (int i = 0; i < 300; ++i)
            store.DataSet(QString::number(i),
                          QString(i * 3 + 500, QChar(u'a' + i % 26)) + QStringLiteral("/😀\n")
                              + QString::number(i));
        QCOMPARE(store.SaveToFile(path, QStringLiteral("crypted")), 0);
        TJson back;
        QCOMPARE(back.LoadFromFile(path, QStringLiteral("crypted")), 0);
        QCOMPARE(back.JSonString(), store.JSonString());

        QCOMPARE(store.SaveToFile(path, QString()), 0);
        QString text;
        FileUTF8::loadFromFile(path, text);
        QCOMPARE(text.count(QStringLiteral(",\n")), 299);
        text.remove(QLatin1Char('\n'));
        QCOMPARE(text, store.JSonString());
    }

    // Damaged or foreign files never crash and load as far as they can be read.
    void damagedScrambledFiles_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<int>("count");
        QTest::newRow("empty") << QStringLiteral("empty.keyloft") << 0;
        QTest::newRow("mark only") << QStringLiteral("bom-only.keyloft") << 0;
        QTest::newRow("plain json") << QStringLiteral("plain-json.keyloft") << 0;
        QTest::newRow("binary") << QStringLiteral("binary.keyloft") << 0;
        QTest::newRow("garbage") << QStringLiteral("garbage.keyloft") << 0;
        QTest::newRow("truncated") << QStringLiteral("truncated.keyloft") << 0;
        QTest::newRow("valid") << QStringLiteral("valid.keyloft") << 7;
    }
    void damagedScrambledFiles()
    {
        QFETCH(QString, fixture);
        QFETCH(int, count);
        TJson store;
        QCOMPARE(store.LoadFromFile(QStringLiteral(KEYLOFT_TEST_DATA "/maps/") + fixture,
                                    QStringLiteral("crypted")),
                 0);
        QCOMPARE(store.Count(), count);
    }

private:
    std::unique_ptr<TestHome> m_home;
};

QTEST_GUILESS_MAIN(TestJson)
#include "tst_json.moc"
