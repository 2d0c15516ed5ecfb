// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/TestFiles.h"
#include "common/TestHome.h"
#include "common/ToolRun.h"
#include "documents/cJson.h"
#include "documents/cJsonWriter.h"
#include "documents/cMap.h"
#include "documents/cTxCrypt.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QtTest>

#include <memory>
#include <utility>

#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

const QByteArray byteOrderMark("\xEF\xBB\xBF");
const QString hashedPassword = u"correct horse"_s;
const QString plainPassword = u"Sesame 42"_s;

using Pairs = QList<std::pair<QString, QString>>;

QString toolPath() { return binPath(u"keyloft-map"_s); }

ToolRun runTool(const QStringList &arguments, const QByteArray &input = {})
{
    return runProgram(toolPath(), arguments, input);
}

QStringList withFile(QStringList arguments, const QString &path)
{
    arguments.replaceInStrings(u"FILE"_s, path);
    return arguments;
}

// The bytes of a map file holding these shortcut records ("" leaves a blank slot).
QByteArray mapBytes(const QStringList &records, const QString &storedPassword = {})
{
    TJson map;
    map.DataSet(u"version"_s, QString());
    if (!storedPassword.isEmpty())
        map.DataSet(u"password"_s, storedPassword);
    for (qsizetype i = 0; i < records.size(); ++i)
        map.DataSet(QString::number(i), records.at(i));
    map.DataSet(u"listcount"_s, QString::number(records.size()));
    return byteOrderMark + Tx::Crypt(JsonWriter::escapeAstral(map.JSonString())).toUtf8();
}

Pairs pairsOf(const TJson &json)
{
    Pairs pairs;
    if (const TJsonObject *object = json.JSONOBJECT())
        object->forEach([&](const QString &key, const TJsonValue &value) {
            pairs.append({ key, value.text });
        });
    return pairs;
}

Pairs pairsOf(const QString &jsonText) { return pairsOf(TJson(jsonText)); }

QStringList keysOf(const Pairs &pairs)
{
    QStringList keys;
    for (const auto &pair : pairs)
        keys.append(pair.first);
    return keys;
}

// A record's pairs apart from its id, which export and import are meant to change.
Pairs fieldsOf(const QString &recordText)
{
    Pairs pairs = pairsOf(recordText);
    pairs.removeIf([](const auto &pair) { return pair.first == u"id"_s; });
    return pairs;
}

std::unique_ptr<TJson> loadMap(const QString &path)
{
    auto map = std::make_unique<TJson>();
    map->LoadFromFile(path, u"crypted"_s);
    return map;
}

QByteArray exportLine(const QString &recordText)
{
    return TJson(recordText).JSonString().toUtf8().toBase64() + '\n';
}

const QString mail =
    uR"({"id":"0","title":"Mail","shortcut":"Ctrl+M","open":"https://example.org/inbox"})"_s;
const QString notes = uR"({"id":"1","title":"Notes","shortcut":"Meta+N"})"_s;
const QString odd = uR"({"id":"2","title":"a/b 😀","note":"first\nsecond","shortcut":"F5"})"_s;

} // namespace

class TestKeyloftMap : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY2(QFileInfo(toolPath()).isExecutable(),
                 qPrintable(u"keyloft-map not found; KEYLOFT_BIN_DIR is \""_s
                            + qEnvironmentVariable("KEYLOFT_BIN_DIR") + u'"'));
        // One Argon2id hash for the whole run; every protected fixture reuses its bytes.
        const TestHome home;
        const QString path = home.file(u"protected.keyloft"_s);
        QVERIFY(writeBytes(path, mapBytes({ mail, notes })));
        TMap map(path);
        QVERIFY(map.SetPassword(hashedPassword));
        map.cleanupfileandsave();
        QCOMPARE(map.LastSaveResult(), 0);
        m_hashedMap = readBytes(path);
        QVERIFY(m_hashedMap.startsWith(byteOrderMark));
    }

    void init()
    {
        m_home = std::make_unique<TestHome>();
        m_path = m_home->file(u"maps/test.keyloft"_s);
    }

    void cleanup() { m_home.reset(); }

    void writeThenShow_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QStringList>("keys");

        QTest::newRow("slash, emoji and line break")
            << uR"({"title":"a/b","icon":"😀 ünï","note":"one\ntwo\r\n\tthree"})"_s.toUtf8()
            << QStringList { u"title"_s, u"icon"_s, u"note"_s };
        TJson unordered;
        unordered.DataSet(u"zeta"_s, u"z"_s);
        unordered.DataSet(u"listcount"_s, u"3"_s);
        unordered.DataSet(u"2"_s, uR"({"id":"7","title":"C"})"_s);
        unordered.DataSet(u"0"_s, uR"({"id":"0"})"_s);
        unordered.DataSet(u"alpha"_s, u"a"_s);
        QTest::newRow("order and ids kept as given")
            << unordered.JSonString().toUtf8()
            << QStringList { u"zeta"_s, u"listcount"_s, u"2"_s, u"0"_s, u"alpha"_s };
        QTest::newRow("values that are not text")
            << QByteArray(R"({"n":12.5,"yes":true,"no":false,"none":null,"o":{"a":[1,"x"]}})")
            << QStringList { u"n"_s, u"yes"_s, u"no"_s, u"none"_s, u"o"_s };
        QTest::newRow("blank around the object")
            << QByteArray(" \n\t{\"a\":\"b\"}\r\n\n") << QStringList { u"a"_s };
        QTest::newRow("empty object") << QByteArray("{}") << QStringList();
    }

    void writeThenShow()
    {
        QFETCH(QByteArray, input);
        QFETCH(QStringList, keys);
        const QJsonObject expected = QJsonDocument::fromJson(input).object();

        for (const bool overExisting : { false, true }) {
            if (overExisting)
                QVERIFY(writeBytes(m_path, mapBytes({ mail, notes })));
            const ToolRun written = runTool({ u"write"_s, m_path }, input);
            QVERIFY2(written.exitCode == 0, written.err.constData());
            QCOMPARE(written.out, QByteArray());

            const QByteArray bytes = readBytes(m_path);
            QVERIFY(bytes.startsWith(byteOrderMark));
            const Pairs stored = pairsOf(*loadMap(m_path));
            QCOMPARE(stored, pairsOf(QString::fromUtf8(input)));
            QCOMPARE(keysOf(stored), keys);

            const ToolRun shown = runTool({ u"show"_s, m_path });
            QVERIFY2(shown.exitCode == 0, shown.err.constData());
            QCOMPARE(shown.out.count('\n'), 1);
            QVERIFY(shown.out.endsWith('\n'));
            QJsonParseError error;
            const QJsonDocument document = QJsonDocument::fromJson(shown.out, &error);
            QCOMPARE(error.error, QJsonParseError::NoError);
            QCOMPARE(document.object(), expected);
            QCOMPARE(keysOf(pairsOf(QString::fromUtf8(shown.out))), keys);
            QCOMPARE(readBytes(m_path), bytes);
        }
    }

    void writeRefusesWhatIsNotOneObject_data()
    {
        QTest::addColumn<QByteArray>("input");

        QTest::newRow("nothing") << QByteArray();
        QTest::newRow("blank") << QByteArray(" \n\n");
        QTest::newRow("plain text") << QByteArray("title=Mail\n");
        QTest::newRow("array") << QByteArray(R"([{"title":"Mail"}])");
        QTest::newRow("string") << QByteArray(R"("Mail")");
        QTest::newRow("unclosed object") << QByteArray(R"({"title":"Mail")");
        QTest::newRow("two objects") << QByteArray(R"({"a":"1"}{"b":"2"})");
        QTest::newRow("object and text") << QByteArray(R"({"a":"1"} trailing)");
    }

    void writeRefusesWhatIsNotOneObject()
    {
        QFETCH(QByteArray, input);

        const ToolRun onNew = runTool({ u"write"_s, m_path }, input);
        QVERIFY2(refusalFault(onNew).isEmpty(), qPrintable(refusalFault(onNew)));
        QVERIFY(!QFileInfo::exists(m_path));

        const QByteArray before = mapBytes({ mail, notes });
        QVERIFY(writeBytes(m_path, before));
        const ToolRun onExisting = runTool({ u"write"_s, m_path }, input);
        QVERIFY2(refusalFault(onExisting).isEmpty(), qPrintable(refusalFault(onExisting)));
        QCOMPARE(readBytes(m_path), before);
    }

    void list_data()
    {
        QTest::addColumn<QStringList>("records");
        QTest::addColumn<QString>("expected");

        QTest::newRow("one line per shortcut")
            << QStringList { mail, notes } << u"0\tMail\tCtrl+M\n1\tNotes\tMeta+N\n"_s;
        QTest::newRow("blank slot skipped, missing fields empty")
            << QStringList { uR"({"id":"0","title":"Only title"})"_s, QString(),
                             uR"({"id":"2","shortcut":"F2"})"_s }
            << u"0\tOnly title\t\n2\t\tF2\n"_s;
        QTest::newRow("tabs and line breaks in fields become blanks")
            << QStringList { uR"({"id":"0","title":"a\tb\nc\r\nd","shortcut":"Ctrl+\t"})"_s }
            << u"0\ta b c  d\tCtrl+ \n"_s;
        QTest::newRow("non-ASCII text")
            << QStringList { uR"({"id":"0","title":"a/b 😀 ünï","shortcut":"F5"})"_s }
            << u"0\ta/b 😀 ünï\tF5\n"_s;
        QTest::newRow("no shortcuts") << QStringList() << QString();
    }

    void list()
    {
        QFETCH(QStringList, records);
        QFETCH(QString, expected);
        const QByteArray before = mapBytes(records);
        QVERIFY(writeBytes(m_path, before));

        const ToolRun run = runTool({ u"list"_s, m_path });
        QVERIFY2(run.exitCode == 0, run.err.constData());
        QCOMPARE(QString::fromUtf8(run.out), expected);
        QCOMPARE(run.err, QByteArray());
        QCOMPARE(readBytes(m_path), before);
    }

    // The command each shortcut is run by: a shell hands the program exactly the map and
    // the title, whatever they hold; a title held by several shortcuts gets none.
    void listCommands()
    {
        const QString hostile = u"It's $HOME; \"x\" `id` \\ *"_s;
        // Read as an option unless "--" comes before it.
        const QString dashed = u"--help me"_s;
        m_path = m_home->file(u"maps/my maps/it's.keyloft"_s);
        const auto titled = [](const char *id, const QString &title) {
            return QString::fromUtf8(
                QJsonDocument(
                    QJsonObject { { u"id"_s, QString::fromLatin1(id) }, { u"title"_s, title } })
                    .toJson(QJsonDocument::Compact));
        };
        QVERIFY(writeBytes(m_path,
                           mapBytes({ mail, notes, titled("2", hostile),
                                      uR"({"id":"3","title":"Notes"})"_s, titled("4", dashed) })));

        const ToolRun run = runTool({ u"list"_s, u"--commands"_s, m_path });
        QVERIFY2(run.exitCode == 0, run.err.constData());
        const QStringList lines = QString::fromUtf8(run.out).split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 5);
        QCOMPARE(lines.at(1).section(u'\t', 3), QString());
        QCOMPARE(lines.at(3).section(u'\t', 3), QString());
        const QString program = u"'"_s + qEnvironmentVariable("KEYLOFT_BIN_DIR") + u"/keyloft'"_s;
        for (const auto &[line, title] :
             { std::pair { lines.at(0), u"Mail"_s }, std::pair { lines.at(2), hostile },
               std::pair { lines.at(4), dashed } }) {
            const QString command = line.section(u'\t', 3);
            QVERIFY2(command.startsWith(program + u' '), qPrintable(command));
            QProcess shell;
            shell.start(
                u"/bin/sh"_s,
                { u"-c"_s,
                  u"set -- "_s + command.mid(program.size() + 1) + uR"(; printf '%s\0' "$@")"_s });
            QVERIFY(shell.waitForFinished());
            const QStringList end =
                title.startsWith(u'-') ? QStringList { u"--"_s } : QStringList();
            const QStringList expected =
                QStringList { u"--run"_s, m_path } + end + QStringList { title, QString() };
            QCOMPARE(QString::fromUtf8(shell.readAllStandardOutput()).split(u'\0'), expected);
        }
    }

    void newMapHoldsNoShortcuts()
    {
        QVERIFY(writeBytes(m_path, byteOrderMark));

        const ToolRun shown = runTool({ u"show"_s, m_path });
        QVERIFY2(shown.exitCode == 0, shown.err.constData());
        QCOMPARE(shown.out, QByteArray("{}\n"));
        const ToolRun listed = runTool({ u"list"_s, m_path });
        QVERIFY2(listed.exitCode == 0, listed.err.constData());
        QCOMPARE(listed.out, QByteArray());
        QCOMPARE(readBytes(m_path), byteOrderMark);
    }

    // A map of about a megabyte crosses every block, buffer and piece boundary of the file
    // form: what write takes in, show and list give back as Qt reads it.
    void largeMapRoundTrip()
    {
        constexpr int count = 1200;
        QJsonObject map { { u"version"_s, QString() },
                          { u"note"_s, u"\x01\x1f\t\b\f/\\ 😀"_s },
                          { u"listcount"_s, QString::number(count) } };
        QByteArray listed;
        for (int i = 0; i < count; ++i) {
            const QString title =
                u"Raccourci n° %1 \"%2\" a/b 😀"_s.arg(i).arg(QChar(u'a' + i % 26));
            const QString shortcut = u"Ctrl+F%1"_s.arg(i % 12);
            const QJsonObject record {
                { u"id"_s, QString::number(i) },
                { u"title"_s, title },
                { u"shortcut"_s, shortcut },
                { u"localfilecontent"_s,
                  u"#!/bin/sh\n\techo \"€ %1\" \x01\\ 🍵\n"_s.arg(i).repeated(i % 40) },
            };
            map.insert(QString::number(i),
                       QString::fromUtf8(QJsonDocument(record).toJson(QJsonDocument::Compact)));
            listed +=
                QByteArray::number(i) + '\t' + title.toUtf8() + '\t' + shortcut.toUtf8() + '\n';
        }

        const ToolRun written = runTool({ u"write"_s, m_path }, QJsonDocument(map).toJson());
        QVERIFY2(written.exitCode == 0, written.err.constData());
        const QByteArray bytes = readBytes(m_path);
        QVERIFY(bytes.startsWith(byteOrderMark));

        const ToolRun shown = runTool({ u"show"_s, m_path });
        QVERIFY2(shown.exitCode == 0, shown.err.constData());
        QCOMPARE(shown.out.count('\n'), 1);
        QCOMPARE(QJsonDocument::fromJson(shown.out).object(), map);
        // The file holds the shown text scrambled, characters outside the basic plane escaped.
        QCOMPARE(Tx::UnCrypt(QString::fromUtf8(bytes.sliced(byteOrderMark.size()))),
                 JsonWriter::escapeAstral(QString::fromUtf8(shown.out.chopped(1))));

        const ToolRun listedRun = runTool({ u"list"_s, m_path });
        QVERIFY2(listedRun.exitCode == 0, listedRun.err.constData());
        QCOMPARE(listedRun.out, listed);
        QCOMPARE(readBytes(m_path), bytes);
    }

    void exportThenImport_data()
    {
        QTest::addColumn<QStringList>("source");
        QTest::addColumn<int>("id");
        QTest::addColumn<bool>("sameMap");
        // Without records the target is a new map holding only the byte-order mark.
        QTest::addColumn<QStringList>("target");

        QTest::newRow("into the same map")
            << QStringList { mail, notes } << 0 << true << QStringList();
        QTest::newRow("slash, emoji and line break")
            << QStringList { mail, notes, odd } << 2 << true << QStringList();
        QTest::newRow("into another map")
            << QStringList { mail, notes } << 1 << false << QStringList { odd, mail };
        QTest::newRow("into a map with a blank slot")
            << QStringList { mail, notes } << 0 << false << QStringList { notes, QString(), odd };
        QTest::newRow("into a new map")
            << QStringList { mail, notes } << 1 << false << QStringList();
    }

    void exportThenImport()
    {
        QFETCH(QStringList, source);
        QFETCH(int, id);
        QFETCH(bool, sameMap);
        QFETCH(QStringList, target);
        const QByteArray sourceBytes = mapBytes(source);
        QVERIFY(writeBytes(m_path, sourceBytes));
        QString targetPath = m_path;
        if (!sameMap) {
            targetPath = m_home->file(u"maps/target.keyloft"_s);
            QVERIFY(writeBytes(targetPath, target.isEmpty() ? byteOrderMark : mapBytes(target)));
        }

        const ToolRun exported = runTool({ u"export"_s, m_path, QString::number(id) });
        QVERIFY2(exported.exitCode == 0, exported.err.constData());
        QCOMPARE(exported.out.count('\n'), 1);
        QVERIFY(exported.out.endsWith('\n'));
        const auto decoded = QByteArray::fromBase64Encoding(
            exported.out.chopped(1), QByteArray::AbortOnBase64DecodingErrors);
        QVERIFY(decoded);
        TJson shortcut;
        QVERIFY(shortcut.LoadFromStringChecked(QString::fromUtf8(*decoded)));
        QVERIFY(shortcut.DataGetJSonValue(u"id"_s));
        QCOMPARE(shortcut.DataGet(u"id"_s), QString());
        QCOMPARE(fieldsOf(shortcut.JSonString()), fieldsOf(source.at(id)));
        QCOMPARE(readBytes(m_path), sourceBytes);

        const std::unique_ptr<TJson> before = loadMap(targetPath);
        QList<Pairs> kept;
        for (int i = 0; i < before->DataGet(u"listcount"_s).toInt(); ++i) {
            if (!before->DataGet(QString::number(i)).isEmpty())
                kept.append(fieldsOf(before->DataGet(QString::number(i))));
        }

        const ToolRun imported = runTool({ u"import"_s, targetPath }, exported.out);
        QVERIFY2(imported.exitCode == 0, imported.err.constData());
        QVERIFY(imported.out.endsWith('\n'));
        bool isNumber = false;
        const int position = imported.out.trimmed().toInt(&isNumber);
        QVERIFY2(isNumber, imported.out.constData());

        const std::unique_ptr<TJson> after = loadMap(targetPath);
        QCOMPARE(after->DataGet(u"listcount"_s), QString::number(position + 1));
        const QString added = after->DataGet(QString::number(position));
        QCOMPARE(TJson(added).DataGet(u"id"_s), QString::number(position));
        QCOMPARE(fieldsOf(added), fieldsOf(source.at(id)));
        QList<Pairs> stillThere;
        for (int i = 0; i < position; ++i) {
            if (!after->DataGet(QString::number(i)).isEmpty())
                stillThere.append(fieldsOf(after->DataGet(QString::number(i))));
        }
        QCOMPARE(stillThere, kept);
    }

    void exportRefusesUnknownId_data()
    {
        QTest::addColumn<QString>("id");

        QTest::newRow("past the end") << u"3"_s;
        QTest::newRow("negative") << u"-1"_s;
        QTest::newRow("not a number") << u"Mail"_s;
        QTest::newRow("empty") << QString();
        QTest::newRow("blank slot") << u"1"_s;
    }

    void exportRefusesUnknownId()
    {
        QFETCH(QString, id);
        const QByteArray before = mapBytes({ mail, QString(), notes });
        QVERIFY(writeBytes(m_path, before));

        const ToolRun run = runTool({ u"export"_s, m_path, id });
        QVERIFY2(refusalFault(run).isEmpty(), qPrintable(refusalFault(run)));
        QCOMPARE(readBytes(m_path), before);
    }

    void importRefusesBadLine_data()
    {
        QTest::addColumn<QByteArray>("input");

        QTest::newRow("nothing") << QByteArray();
        QTest::newRow("not Base64") << QByteArray("@@ not base64 @@\n");
        QTest::newRow("JSON instead of Base64") << QByteArray(R"({"title":"Mail"})");
        QTest::newRow("Base64 of plain text") << QByteArray("just a note").toBase64();
        QTest::newRow("Base64 of an array") << QByteArray(R"([{"title":"Mail"}])").toBase64();
        QTest::newRow("Base64 of a string") << QByteArray(R"("Mail")").toBase64();
        QTest::newRow("Base64 of an unclosed object")
            << QByteArray(R"({"title":"Mail")").toBase64();
        QTest::newRow("Base64 of an object and text")
            << QByteArray(R"({"title":"Mail"} and more)").toBase64();
        QTest::newRow("two lines") << exportLine(notes) + exportLine(mail);
    }

    void importRefusesBadLine()
    {
        QFETCH(QByteArray, input);
        const QByteArray before = mapBytes({ mail, notes });
        QVERIFY(writeBytes(m_path, before));

        const ToolRun run = runTool({ u"import"_s, m_path }, input);
        QVERIFY2(refusalFault(run).isEmpty(), qPrintable(refusalFault(run)));
        QCOMPARE(readBytes(m_path), before);
    }

    void refusesWhatIsNoMap_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QByteArray>("input");

        const QList<std::pair<QStringList, QByteArray>> commands {
            { { u"show"_s, u"FILE"_s }, {} },
            { { u"list"_s, u"FILE"_s }, {} },
            { { u"export"_s, u"FILE"_s, u"0"_s }, {} },
            { { u"import"_s, u"FILE"_s }, exportLine(mail) },
            { { u"write"_s, u"FILE"_s }, R"({"title":"replaced"})" },
        };
        const QStringList kinds { u"missing"_s,      u"folder"_s, u"below a file"_s,
                                  u"plain text"_s,   u"binary"_s, u"unscrambled map"_s,
                                  u"truncated map"_s };
        for (const QString &kind : kinds) {
            for (const auto &[arguments, input] : commands) {
                // Writing a map that does not exist yet is how maps are made.
                if (kind == u"missing"_s && arguments.first() == u"write"_s)
                    continue;
                QTest::addRow("%s: %s", qPrintable(kind), qPrintable(arguments.first()))
                    << kind << arguments << input;
            }
        }
    }

    void refusesWhatIsNoMap()
    {
        QFETCH(QString, kind);
        QFETCH(QStringList, arguments);
        QFETCH(QByteArray, input);
        QString path = m_path;
        QByteArray content;
        if (kind == u"folder"_s) {
            QVERIFY(QDir().mkpath(path));
        } else if (kind == u"below a file"_s) {
            QVERIFY(writeBytes(m_path, mapBytes({ mail })));
            path = m_path + u"/inner.keyloft"_s;
        } else if (kind == u"plain text"_s) {
            content = "Mail: Ctrl+M\nNotes: Meta+N\n";
        } else if (kind == u"binary"_s) {
            for (int i = 0; i < 300; ++i)
                content.append(char((i * 151 + 7) % 256));
        } else if (kind == u"unscrambled map"_s) {
            TJson map;
            map.DataSet(u"listcount"_s, u"1"_s);
            map.DataSet(u"0"_s, mail);
            content = byteOrderMark + map.JSonString().toUtf8();
        } else if (kind == u"truncated map"_s) {
            const QByteArray whole = mapBytes({ mail, notes });
            content = whole.left(whole.size() / 2);
        }
        if (!content.isEmpty())
            QVERIFY(writeBytes(path, content));
        const QByteArray neighbour = readBytes(m_path);

        const ToolRun run = runTool(withFile(arguments, path), input);
        QVERIFY2(refusalFault(run).isEmpty(), qPrintable(refusalFault(run)));
        if (kind == u"missing"_s)
            QVERIFY(!QFileInfo::exists(path));
        else if (kind == u"folder"_s)
            QVERIFY(QFileInfo(path).isDir());
        else if (kind == u"below a file"_s)
            QCOMPARE(readBytes(m_path), neighbour);
        else
            QCOMPARE(readBytes(path), content);
    }

    // A pipe, a device or a file over 256 MiB given as the map: refused with the reason, before
    // anything is read from it, and nothing is written.
    void refusesSpecialFiles_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QString>("reason");
        const QList<std::pair<QStringList, QByteArray>> commands {
            { { u"show"_s, u"FILE"_s }, {} },
            { { u"import"_s, u"FILE"_s }, exportLine(mail) },
            { { u"write"_s, u"FILE"_s }, R"({"title":"replaced"})" },
        };
        const QList<std::pair<QString, QString>> kinds {
            { u"pipe"_s, u": not a regular file"_s },
            { u"device"_s, u": not a regular file"_s },
            { u"oversized"_s, u": larger than 256 MiB"_s },
        };
        for (const auto &[kind, reason] : kinds) {
            for (const auto &[arguments, input] : commands)
                QTest::addRow("%s: %s", qPrintable(kind), qPrintable(arguments.first()))
                    << kind << arguments << input << reason;
        }
    }
    void refusesSpecialFiles()
    {
        QFETCH(QString, kind);
        QFETCH(QStringList, arguments);
        QFETCH(QByteArray, input);
        QFETCH(QString, reason);
        QVERIFY(QDir().mkpath(QFileInfo(m_path).path()));
        const QByteArray name = QFile::encodeName(m_path);
        if (kind == u"pipe"_s) {
            QCOMPARE(::mkfifo(name.constData(), 0600), 0);
        } else if (kind == u"device"_s) {
            QVERIFY(QFile::link(u"/dev/zero"_s, m_path));
        } else {
            QFile file(m_path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QVERIFY(file.resize(TMap::MaxFileBytes + 1));
        }

        const ToolRun run = runTool(withFile(arguments, m_path), input);
        QVERIFY2(refusalFault(run).isEmpty(), qPrintable(refusalFault(run)));
        QVERIFY2(QString::fromUtf8(run.err).contains(reason), run.err.constData());
        const QFileInfo after(m_path);
        QCOMPARE(after.isFile(), kind == u"oversized"_s);
        if (kind == u"oversized"_s)
            QCOMPARE(after.size(), TMap::MaxFileBytes + 1);
    }

    void protectedMap_data()
    {
        QTest::addColumn<bool>("hashed");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<bool>("accepted");

        const QStringList show { u"--password-stdin"_s, u"show"_s, u"FILE"_s };
        const QStringList import { u"--password-stdin"_s, u"import"_s, u"FILE"_s };
        const QStringList write { u"--password-stdin"_s, u"write"_s, u"FILE"_s };
        const QByteArray line = exportLine(odd);
        const QByteArray json = R"({"title":"replaced"})";
        const QByteArray right = hashedPassword.toUtf8() + '\n';

        QTest::newRow("show, right password") << true << show << right << true;
        QTest::newRow("show, wrong password") << true << show << QByteArray("correct\n") << false;
        QTest::newRow("show, empty password line") << true << show << QByteArray("\n") << false;
        QTest::newRow("show, no password off a terminal")
            << true << QStringList { u"show"_s, u"FILE"_s } << right << false;
        QTest::newRow("import, right password") << true << import << right + line << true;
        QTest::newRow("import, wrong password") << true << import << "wrong\n" + line << false;
        QTest::newRow("import, no password off a terminal")
            << true << QStringList { u"import"_s, u"FILE"_s } << line << false;
        QTest::newRow("write, right password") << true << write << right + json << true;
        QTest::newRow("write, wrong password") << true << write << "wrong\n" + json << false;
        QTest::newRow("write, no password off a terminal")
            << true << QStringList { u"write"_s, u"FILE"_s } << json << false;

        const QByteArray plain = plainPassword.toUtf8() + '\n';
        QTest::newRow("plain: list, option after the file")
            << false << QStringList { u"list"_s, u"FILE"_s, u"--password-stdin"_s } << plain
            << true;
        QTest::newRow("plain: import, right password") << false << import << plain + line << true;
        QTest::newRow("plain: other case")
            << false << show << plainPassword.toLower().toUtf8() + '\n'
            << false;
        QTest::newRow("plain: trailing blank") << false << show << plainPassword.toUtf8() + " \n"
                                               << false;
        QTest::newRow("plain: export, no password off a terminal")
            << false << QStringList { u"export"_s, u"FILE"_s, u"0"_s } << plain << false;
        QTest::newRow("plain: write, wrong password")
            << false << write << "sesame\n" + json << false;
    }

    void protectedMap()
    {
        QFETCH(bool, hashed);
        QFETCH(QStringList, arguments);
        QFETCH(QByteArray, input);
        QFETCH(bool, accepted);
        const QByteArray before = hashed ? m_hashedMap : mapBytes({ mail, notes }, plainPassword);
        QVERIFY(writeBytes(m_path, before));
        const QString stored = loadMap(m_path)->DataGet(u"password"_s);

        const ToolRun run = runTool(withFile(arguments, m_path), input);
        if (!accepted) {
            QVERIFY2(refusalFault(run).isEmpty(), qPrintable(refusalFault(run)));
            QCOMPARE(readBytes(m_path), before);
            return;
        }
        QVERIFY2(run.exitCode == 0, run.err.constData());
        const std::unique_ptr<TJson> after = loadMap(m_path);
        if (arguments.contains(u"show"_s)) {
            QCOMPARE(QJsonDocument::fromJson(run.out).object().value(u"password"_s).toString(),
                     stored);
        } else if (arguments.contains(u"list"_s)) {
            QCOMPARE(run.out, QByteArray("0\tMail\tCtrl+M\n1\tNotes\tMeta+N\n"));
        } else if (arguments.contains(u"import"_s)) {
            // The new shortcut must not cost the map its password.
            QCOMPARE(after->DataGet(u"password"_s), stored);
            QCOMPARE(run.out, QByteArray("2\n"));
            QCOMPARE(fieldsOf(after->DataGet(u"2"_s)), fieldsOf(odd));
        } else if (arguments.contains(u"write"_s)) {
            QCOMPARE(pairsOf(*after), (Pairs { { u"title"_s, u"replaced"_s } }));
        }
        if (!arguments.contains(u"write"_s) && !arguments.contains(u"import"_s))
            QCOMPARE(readBytes(m_path), before);
    }

    // The name given to write must not lead to a protected map other than the one checked.
    void writeKeepsProtectedNeighbour_data()
    {
        QTest::addColumn<QString>("protectedName");
        QTest::addColumn<QString>("givenName");

        QTest::newRow("blank before the suffix") << u"map.keyloft"_s << u"map .keyloft"_s;
        QTest::newRow("blank before the name") << u"map.keyloft"_s << u" map.keyloft"_s;
        QTest::newRow("blank after the folder") << u"sub/map.keyloft"_s << u"sub /map.keyloft"_s;
    }

    void writeKeepsProtectedNeighbour()
    {
        QFETCH(QString, protectedName);
        QFETCH(QString, givenName);
        const QString protectedPath = m_home->file(protectedName);
        const QByteArray before = mapBytes({ mail }, plainPassword);
        QVERIFY(writeBytes(protectedPath, before));

        runTool({ u"write"_s, m_home->file(givenName) }, R"({"title":"replaced"})");
        QCOMPARE(readBytes(protectedPath), before);
    }

    void usageErrors_data()
    {
        QTest::addColumn<QStringList>("arguments");

        QTest::newRow("nothing") << QStringList();
        QTest::newRow("only the option") << QStringList { u"--password-stdin"_s };
        QTest::newRow("command without file") << QStringList { u"show"_s };
        QTest::newRow("unknown command") << QStringList { u"remove"_s, u"FILE"_s };
        QTest::newRow("command in capitals") << QStringList { u"WRITE"_s, u"FILE"_s };
        QTest::newRow("show, extra argument") << QStringList { u"show"_s, u"FILE"_s, u"0"_s };
        QTest::newRow("write, extra argument") << QStringList { u"write"_s, u"FILE"_s, u"x"_s };
        QTest::newRow("import, extra argument") << QStringList { u"import"_s, u"FILE"_s, u"x"_s };
        QTest::newRow("export without id") << QStringList { u"export"_s, u"FILE"_s };
        QTest::newRow("export, extra argument")
            << QStringList { u"export"_s, u"FILE"_s, u"0"_s, u"1"_s };
        QTest::newRow("unknown option") << QStringList { u"--force"_s, u"write"_s, u"FILE"_s };
        QTest::newRow("unknown short option") << QStringList { u"write"_s, u"FILE"_s, u"-f"_s };
        QTest::newRow("value given to an option")
            << QStringList { u"--password-stdin=x"_s, u"write"_s, u"FILE"_s };
    }

    // Refused in one line, and nothing is written.
    void usageErrors()
    {
        QFETCH(QStringList, arguments);
        const QByteArray before = mapBytes({ mail, notes });
        QVERIFY(writeBytes(m_path, before));

        const ToolRun run = runTool(withFile(arguments, m_path), R"({"title":"replaced"})");
        QCOMPARE(run.exitCode, 2);
        QVERIFY2(refusalFault(run).isEmpty(), qPrintable(refusalFault(run)));
        QCOMPARE(readBytes(m_path), before);
    }

    // After "--" a file's name may begin with "-".
    void optionsEnd()
    {
        const QString folder = QFileInfo(m_path).path();
        QVERIFY(QDir().mkpath(folder));
        const QByteArray before = mapBytes({ mail, notes });
        QVERIFY(writeBytes(folder + u"/-v.keyloft"_s, before));
        const QByteArray where = QFile::encodeName(folder);
        const ToolRun run =
            runProgram(toolPath(), { u"list"_s, u"--"_s, u"-v.keyloft"_s }, {}, [&where] {
                // A child left in the wrong folder would list another file.
                if (::chdir(where.constData()) != 0)
                    ::_exit(127);
            });
        QVERIFY2(run.exitCode == 0, run.err.constData());
        QCOMPARE(run.out, QByteArray("0\tMail\tCtrl+M\n1\tNotes\tMeta+N\n"));
    }

private:
    QByteArray m_hashedMap;
    std::unique_ptr<TestHome> m_home;
    QString m_path;
};

QTEST_GUILESS_MAIN(TestKeyloftMap)
#include "tst_keyloftmap.moc"
