// SPDX-License-Identifier: GPL-3.0-or-later
// A save keeps the records' text as it was read and writes again only what changed. The file
// must still hold, to the character, what reading and writing every record again gives: that
// full rebuild is kept here as the reference, and a large map mixing Keyloft's own records with
// hand-made ones is saved by each kind of change.
#include "common/TestHome.h"
#include "core/cApp.h"
#include "core/cFileUTF8.h"
#include "core/cTx.h"
#include "documents/cJsonWriter.h"
#include "documents/cMap.h"
#include "documents/cRecordKeys.h"
#include "documents/cTxCrypt.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtTest>

#include <memory>

namespace {

constexpr int Shortcuts = 3000;

// A text as a JSON string, quotes included, escaped as the store escapes it.
QString quoted(const QString &text)
{
    const QString pair = TJson::FromPairs({ { ShortcutKey::Title, text } });
    const qsizetype valueAt = ShortcutKey::Title.size() + 4;
    return pair.sliced(valueAt, pair.size() - valueAt - 1);
}

// What the shortcut editor writes, with the characters an escape is made of, controls, accents,
// characters beyond the basic plane and empty values; the id comes first, as the editor sets it.
QString editorRecord(int id, const QString &title)
{
    TJson record;
    record.DataSet(ShortcutKey::Id, QString::number(id));
    record.DataSet(ShortcutKey::Title, title);
    record.DataSet(ShortcutKey::Details,
                   QStringLiteral("\"q\" \\b/s\x01\b\t\n\f\r\x1f\x7f é « » ☕ 🍵 \U0001D11E"));
    record.DataSet(ShortcutKey::ClipboardPasteText, QString());
    record.DataSet(ShortcutKey::Shortcut, QStringLiteral("CTRL-MAJ-F") + QString::number(id % 12));
    return record.JSonString();
}

// The same record as a full save stores it: the id last.
QString savedRecord(int id, const QString &title)
{
    TJson record(editorRecord(id, title));
    record.DataSet(ShortcutKey::Id, QString::number(id));
    return record.JSonString();
}

// Records as another program may write them: each is either already in the saved form or
// must come out of a save in it, whatever was kept of it.
const QStringList &handMadeRecords()
{
    static const QStringList records {
        QStringLiteral(R"({"title":"id names another place","id":"7"})"),
        QStringLiteral(R"({"id":"3","title":"id first"})"),
        QStringLiteral(R"({"shortcut":"A","id":"3","title":"id between"})"),
        QStringLiteral(R"({"Title":"capital key","id":"3"})"),
        QStringLiteral(R"({" title ":"blank key","id":"3"})"),
        QStringLiteral(R"({ "title" : "blanks between" , "id" : "3" })"),
        QStringLiteral(R"({"title":"caf\u00e9","id":"3"})"),
        QStringLiteral(R"({"title":"\u0022","id":"3"})"),
        QStringLiteral(R"({"title":"\u001F","id":"3"})"),
        QStringLiteral(R"({"title":"\u0008","id":"3"})"),
        QStringLiteral(R"({"title":"a/b","id":"3"})"),
        QStringLiteral(R"({"title":"lower \u001f, \b and \/","id":"3"})"),
        QStringLiteral(R"({"title":"\ud83c\udf75 escaped","id":"3"})"),
        QStringLiteral(R"({"title":"first","title":"second","id":"3"})"),
        QStringLiteral(R"({"id":"1","title":"two ids","id":"3"})"),
        QStringLiteral(R"({"n":12,"t":true,"z":null,"o":{ "a" : [1, 2] },"l":[],"id":"3"})"),
        QStringLiteral(R"([{"title":"in brackets","id":"3"}])"),
        QStringLiteral(R"({"title":"cut off")"),
        QStringLiteral(R"(no record)"),
        QStringLiteral(R"({"title":"\ud800 half","id":"3"})"),
        QStringLiteral(R"({})"),
        QStringLiteral(R"({"title":"no id"})"),
        QStringLiteral(R"({"title":"negative id","id":"-2"})"),
        QStringLiteral(R"({"title":"word id","id":"abc"})"),
        QStringLiteral(R"({"title":"escaped id","id":"\/1"})"),
        QStringLiteral(R"({"a/b":"slash in key","id":"3"})"),
        QStringLiteral(R"({"a\/b":"escaped slash in key","id":"3"})"),
        QStringLiteral(R"({"\u0041":"key by escape","id":"3"})"),
        QStringLiteral(R"({"":"empty key","id":"3"})"),
        QStringLiteral(R"({"title":"blank after","id":"3"} )"),
        QStringLiteral(R"({"title":"text after","id":"3"}x)"),
        QStringLiteral(R"({"title":"comma after","id":"3",})"),
        QStringLiteral(R"({"title":"raw)") + QChar(0x01) + QStringLiteral(R"(control","id":"3"})"),
        QStringLiteral(R"({"title":"lone )") + QChar(0xDC00)
            + QStringLiteral(R"( half","id":"3"})"),
        QStringLiteral("   "),
    };
    return records;
}

// The map as another program writes it: keys in their own case and order, an unknown key,
// a number where a record was expected, a gap, and every tenth record hand-made.
QString handMadeMapText()
{
    QStringList pairs { QStringLiteral(R"("Version":"v 1")"),
                        QStringLiteral(R"("unknown":"dropped by a full save")"),
                        QStringLiteral(R"(" securitymessagesshow ":"0")") };
    const QStringList &handMade = handMadeRecords();
    for (int i = 0; i < Shortcuts; ++i) {
        QString value;
        if (i == 11)
            value = QStringLiteral("12");
        else if (i % 10 == 5)
            value = quoted(handMade.at((i / 10) % handMade.size()));
        else if (i != 17)
            value = quoted(savedRecord(i, QStringLiteral("Shortcut ") + QString::number(i)));
        if (!value.isEmpty())
            pairs.append(quoted(QString::number(i)) + QLatin1Char(':') + value);
    }
    pairs.append(QStringLiteral(R"("ListCount":"%1")").arg(Shortcuts));
    pairs.append(QStringLiteral(R"("paramcount":"1","p0":)")
                 + quoted(QStringLiteral(R"({"Name":"{DIR}", "value":"\/tmp"})")));
    return QLatin1Char('{') + pairs.join(QLatin1Char(',')) + QLatin1Char('}');
}

void writeScrambled(const QString &path, const QString &text)
{
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("\xEF\xBB\xBF" + Tx::Crypt(JsonWriter::escapeAstral(text)).toUtf8());
}

// What the file holds, unscrambled.
QString fileText(const QString &path)
{
    QString text;
    FileUTF8::loadFromFile(path, text);
    return Tx::UnCrypt(text);
}

// The full save that reads every record and writes it again: the reference for the bytes.
void referenceSave(TJson &map, const TJson *source = nullptr)
{
    TJson rebuilt;
    rebuilt.DataSet(MapKey::Version, map.DataGet(MapKey::Version));
    for (const QString &name : { MapKey::Password, MapKey::PasswordCreator }) {
        if (!map.DataGet(name).isEmpty())
            rebuilt.DataSet(name, map.DataGet(name));
    }
    QString creator = map.DataGet(MapKey::CreatorEmail);
    if (creator.isEmpty())
        creator = App::UserEmail();
    if (!creator.isEmpty())
        rebuilt.DataSet(MapKey::CreatorEmail, creator);
    rebuilt.DataSet(MapKey::SecurityMessagesShow,
                    map.DataGet(MapKey::SecurityMessagesShow) == RecordFlag::Off ? RecordFlag::Off
                                                                                 : RecordFlag::On);
    rebuilt.DataSet(MapKey::ReadOnly,
                    map.DataGet(MapKey::ReadOnly) == RecordFlag::On ? RecordFlag::On
                                                                    : RecordFlag::Off);
    const TJson &from = source ? *source : map;
    const int n = Tx::intValue(from.DataGet(MapKey::ListCount), 0);
    int count = 0;
    for (int i = 0; i < n; ++i) {
        const QString text = from.DataGet(MapKey::Shortcut(i));
        if (text.trimmed().isEmpty())
            continue;
        TJson record(text);
        record.DataSet(ShortcutKey::Id, MapKey::Shortcut(count));
        rebuilt.DataSet(MapKey::Shortcut(count), record.JSonString());
        ++count;
    }
    rebuilt.DataSet(MapKey::ListCount, MapKey::Shortcut(count));
    const int m = Tx::intValue(map.DataGet(MapKey::ParamCount), 0);
    rebuilt.DataSet(MapKey::ParamCount, QString::number(m));
    for (int i = 0; i < m; ++i)
        rebuilt.DataSet(MapKey::Param(i), map.DataGet(MapKey::Param(i)));
    map.LoadFromJSONValue(*rebuilt.JSONOBJECT());
}

// A drag of the shortcut at source onto the one at target, on the reference.
void referenceMove(TJson &map, int source, int target)
{
    TJson list;
    int count = 0;
    const auto append = [&](const QString &text) { list.DataSet(MapKey::Shortcut(count++), text); };
    const int n = Tx::intValue(map.DataGet(MapKey::ListCount), 0);
    for (int i = 0; i < n; ++i) {
        const QString text = map.DataGet(MapKey::Shortcut(i));
        if (text.trimmed().isEmpty() || Tx::intValue(TJson(text).DataGet(ShortcutKey::Id), -1) < 0)
            continue;
        if (i == source)
            continue;
        append(text);
        if (i == target)
            append(map.DataGet(MapKey::Shortcut(source)));
    }
    list.DataSet(MapKey::ListCount, MapKey::Shortcut(count));
    referenceSave(map, &list);
}

// One change of the given kind to the map and to the reference, made at the given position.
void change(TMap &map, TJson &reference, const QString &kind, int at)
{
    const QString stored = map.ShortcutText(at);
    if (kind == QLatin1String("edit")) {
        const QString edited = editorRecord(at, QStringLiteral("Edited \"é\" 🍵 ") + stored);
        map.UpdateShortcut(edited);
        reference.DataSet(MapKey::Shortcut(at), edited);
        referenceSave(reference);
    } else if (kind == QLatin1String("add")) {
        const QString added = editorRecord(-1, QStringLiteral("Added \\ \x02"));
        map.UpdateShortcut(added);
        const int count = Tx::intValue(reference.DataGet(MapKey::ListCount), 0);
        TJson record(added);
        record.DataSet(ShortcutKey::Id, MapKey::Shortcut(count));
        reference.DataSet(MapKey::Shortcut(count), record.JSonString());
        reference.DataSet(MapKey::ListCount, QString::number(count + 1));
        referenceSave(reference);
    } else if (kind == QLatin1String("delete")) {
        map.DeleteShortcut(stored);
        // The record deleted is the one at the place its id names.
        const QString id = TJson(stored).DataGet(ShortcutKey::Id);
        const int position = Tx::intValue(id, -1);
        if (position >= 0 && position < Tx::intValue(reference.DataGet(MapKey::ListCount), 0)
            && id == MapKey::Shortcut(position))
            reference.DataSet(MapKey::Shortcut(position), QString());
        referenceSave(reference);
    } else if (kind == QLatin1String("move")) {
        map.MoveShortcut(at, at + 40);
        referenceMove(reference, at, at + 40);
    } else if (kind == QLatin1String("map settings")) {
        for (TJson *json : { static_cast<TJson *>(&map), &reference }) {
            json->DataSet(MapKey::ReadOnly, RecordFlag::On);
            json->DataSet(MapKey::CreatorEmail, QStringLiteral("ann@example.org"));
        }
        map.cleanupfileandsave();
        referenceSave(reference);
    } else if (kind == QLatin1String("parameter")) {
        const QString param = TJson::FromPairs({ { ParamKey::Name, QStringLiteral("{NEW}") },
                                                 { ParamKey::Value, QStringLiteral("\"v\"") } });
        map.UpdateParams(QString(), param);
        const int m = Tx::intValue(reference.DataGet(MapKey::ParamCount), 0);
        reference.DataSet(MapKey::Param(m), param);
        reference.DataSet(MapKey::ParamCount, QString::number(m + 1));
    }
}

// Where two texts first differ, with a little of each around it.
QString firstDifference(const QString &actual, const QString &expected)
{
    qsizetype at = 0;
    while (at < actual.size() && at < expected.size() && actual.at(at) == expected.at(at))
        ++at;
    const qsizetype from = qMax<qsizetype>(0, at - 60);
    return QStringLiteral("at %1:\n  saved    %2\n  expected %3")
        .arg(QString::number(at), actual.mid(from, 160), expected.mid(from, 160));
}

} // namespace

class TestMapSave : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_home = std::make_unique<TestHome>();
        m_path = m_home->file(QStringLiteral("maps/large.keyloft"));
    }
    void cleanup() { m_home.reset(); }

    // Each change comes first after the map was read, when the hand-made records are still as
    // they were read, then again once the save has written every record in its own form.
    void savedAsAFullRebuildWrites_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("then");
        for (const char *kind : { "edit", "add", "delete", "move", "map settings", "parameter" })
            QTest::newRow(kind) << QString::fromLatin1(kind) << QStringLiteral("edit");
        QTest::newRow("edit, then move") << QStringLiteral("edit") << QStringLiteral("move");
        QTest::newRow("move, then delete") << QStringLiteral("move") << QStringLiteral("delete");
        QTest::newRow("edit, then add") << QStringLiteral("edit") << QStringLiteral("add");
    }
    void savedAsAFullRebuildWrites()
    {
        QFETCH(QString, kind);
        QFETCH(QString, then);
        const QString text = handMadeMapText();
        writeScrambled(m_path, text);
        TMap map(m_path);
        QVERIFY(!map.Damaged());
        TJson reference;
        QVERIFY(reference.LoadFromStringChecked(text));

        // Every hand-made record is reached: each change lands among them.
        for (const auto &[step, at] : { std::pair { kind, 5 }, std::pair { then, 1205 } }) {
            change(map, reference, step, at);
            QCOMPARE(map.LastSaveResult(), FileUTF8::WriteToFile_OK);
            const QString saved = fileText(m_path);
            const QString expected = JsonWriter::escapeAstral(reference.JSonString());
            if (saved != expected)
                QFAIL(qPrintable(step + QLatin1Char(' ') + firstDifference(saved, expected)));
            QCOMPARE(map.JSonString(), reference.JSonString());
        }
    }

private:
    std::unique_ptr<TestHome> m_home;
    QString m_path;
};

QTEST_GUILESS_MAIN(TestMapSave)
#include "tst_mapsave.moc"
