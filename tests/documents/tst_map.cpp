// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/ScopedHook.h"
#include "common/TestFiles.h"
#include "common/TestHome.h"
#include "common/TestRecords.h"
#include "core/cApp.h"
#include "core/cFileUTF8.h"
#include "documents/cAppMap.h"
#include "documents/cMap.h"
#include "documents/cTxCrypt.h"

#include <QDir>
#include <QFile>
#include <QtTest>

#include <memory>

namespace {

// Builds a shortcut record as JSON text; the tests pass the id "-1" to ask for a new shortcut and
// a position number to name an existing one.
QString record(const QString &id, const QString &title)
{
    return recordOf({ { "id", id }, { "title", title } });
}

// Builds a parameter as JSON text with the "name" and "value" keys that UpdateParams and
// DeleteParam take.
QString param(const QString &name, const QString &value)
{
    TJson p;
    p.DataSet(QStringLiteral("name"), name);
    p.DataSet(QStringLiteral("value"), value);
    return p.JSonString();
}

// The titles of the stored shortcuts in order, each checked to carry its position as id.
QStringList titles(const TJson &map)
{
    QStringList result;
    // A missing or non-numeric "listcount" converts to 0, which gives an empty list.
    const int count = map.DataGet(QStringLiteral("listcount")).toInt();
    for (int i = 0; i < count; ++i) {
        // Each record is stored as JSON text under its decimal position as key: "0", "1", and so
        // on.
        const TJson r(map.DataGet(QString::number(i)));
        // A mismatch returns a one-entry list naming the position, so the caller's QCOMPARE fails
        // and shows where the numbering broke.
        if (r.DataGet(QStringLiteral("id")) != QString::number(i))
            return { QStringLiteral("bad id at ") + QString::number(i) };
        result.append(r.DataGet(QStringLiteral("title")));
    }
    return result;
}

// What the file holds, unscrambled.
QString fileText(const QString &path)
{
    QString text;
    // The load's result is not checked; a failed read shows up as a mismatch in the caller's
    // comparison.
    FileUTF8::loadFromFile(path, text);
    // Undoes the scrambling that the map's "crypted" saves apply, so tests can compare the plain
    // JSON text.
    return Tx::UnCrypt(text);
}

// Every record gets the id "-1", so the file is built in list order with no positions given.
QStringList titleRecords(const QStringList &titles)
{
    QStringList records;
    for (const QString &title : titles)
        records.append(record(QStringLiteral("-1"), title));
    return records;
}

// One change of each kind, as the editors, a drag and the map settings make it, on a map
// that held the shortcuts A, B and C (and no parameter) when it was read.
void change(TMap &map, const QString &kind)
{
    // Each branch but "read-only" goes through a map method that saves by itself; "read-only" sets
    // the flag in memory, so it needs the explicit full save.
    if (kind == QStringLiteral("new shortcut"))
        map.UpdateShortcut(record(QStringLiteral("-1"), QStringLiteral("new")));
    else if (kind == QStringLiteral("change B"))
        map.UpdateShortcut(record(QStringLiteral("1"), QStringLiteral("B2")));
    else if (kind == QStringLiteral("delete B"))
        map.DeleteShortcut(record(QStringLiteral("1"), QStringLiteral("B")));
    else if (kind == QStringLiteral("move A onto C"))
        map.MoveShortcut(0, 2);
    else if (kind == QStringLiteral("read-only")) {
        // Flags are stored as the strings "-1" for on and "0" for off, as the saved file text in
        // newMap shows.
        map.DataSet(QStringLiteral("readonly"), QStringLiteral("-1"));
        map.cleanupfileandsave();
    } else if (kind == QStringLiteral("parameter"))
        map.UpdateParams(QString(), param(QStringLiteral("P"), QStringLiteral("1")));
}

} // namespace

// Each test gets a fresh home folder and the path of one map file inside it; most tests check a
// save by reading the file back into a second TMap.
class TestMap : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // A new TestHome per test keeps files written by one test out of the next.
        m_home = std::make_unique<TestHome>();
        m_path = m_home->file(QStringLiteral("maps/test.keyloft"));
    }
    void cleanup() { m_home.reset(); }

    void newMap()
    {
        // No file exists at the path yet, so the map starts with nothing loaded.
        TMap fresh(m_path);
        QCOMPARE(fresh.JSONOBJECT(), nullptr);
        QCOMPARE(fresh.JSonString(), QString());
        // Saving an empty map succeeds (0) and writes only the UTF-8 byte order mark checked
        // below.
        QCOMPARE(fresh.SaveToFile(fresh.FullFilePath(), QStringLiteral("crypted")), 0);
        QFile file(fresh.FullFilePath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("\xEF\xBB\xBF"));
        // A file that holds only that mark reads back as a map with no shortcuts.
        QCOMPARE(TMap(fresh.FullFilePath()).Count(), 0);

        // A new record goes to the first free position, here 0, and the id "-1" is replaced by it.
        QCOMPARE(fresh.UpdateShortcut(record(QStringLiteral("-1"), QStringLiteral("first"))), 0);
        // The first save of a shortcut also writes the map-wide defaults: empty version, security
        // messages on, read-only off, and zero parameters.
        QCOMPARE(
            fileText(fresh.FullFilePath()),
            QStringLiteral("{\"version\":\"\",\"securitymessagesshow\":\"-1\",\"readonly\":\"0\","
                           "\"0\":\"{\\\"title\\\":\\\"first\\\",\\\"id\\\":\\\"0\\\"}\","
                           "\"listcount\":\"1\",\"paramcount\":\"0\"}"));
    }

    void updateAndDelete()
    {
        TMap map(m_path);
        // Three new records take positions 0, 1 and 2.
        for (const QString &title :
             { QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c") })
            map.UpdateShortcut(record(QStringLiteral("-1"), title));
        // The id "1" names an existing position, so B replaces b in place and 1 is returned.
        QCOMPARE(map.UpdateShortcut(record(QStringLiteral("1"), QStringLiteral("B"))), 1);
        // A fresh TMap reads the file, which shows UpdateShortcut saved by itself.
        QCOMPARE(titles(TMap(m_path)),
                 QStringList({ QStringLiteral("a"), QStringLiteral("B"), QStringLiteral("c") }));

        // Deleting needs only the id; the empty title plays no part.
        map.DeleteShortcut(record(QStringLiteral("1"), QString()));
        // c moves down from 2 to 1, and titles() checks that its stored id was renumbered as well.
        QCOMPARE(titles(TMap(m_path)), QStringList({ QStringLiteral("a"), QStringLiteral("c") }));
        // The in-memory count follows the delete, not only the file.
        QCOMPARE(map.DataGet(QStringLiteral("listcount")), QStringLiteral("2"));

        // A record whose id names no position of the map (none, not a number, stale since the
        // map changed) is stored as a new one, never dropped while its position is returned.
        QCOMPARE(map.UpdateShortcut(QStringLiteral("{\"title\":\"no id\"}")), 2);
        QCOMPARE(map.UpdateShortcut(record(QStringLiteral("x"), QStringLiteral("letters"))), 3);
        // The listcount is 4 at this point, so "7" is past the end and the record is appended at
        // 4.
        QCOMPARE(map.UpdateShortcut(record(QStringLiteral("7"), QStringLiteral("stale"))), 4);
        QCOMPARE(titles(TMap(m_path)),
                 QStringList({ QStringLiteral("a"), QStringLiteral("c"), QStringLiteral("no id"),
                               QStringLiteral("letters"), QStringLiteral("stale") }));
    }

    // The returned position is where the record is after the save has closed the gaps.
    void positionsAfterGapsClose()
    {
        TMap map(m_path);
        // The records are set directly in memory, with an empty entry at "1"; nothing is saved
        // until the update below.
        map.DataSet(QStringLiteral("0"), record(QStringLiteral("0"), QStringLiteral("a")));
        map.DataSet(QStringLiteral("1"), QString());
        map.DataSet(QStringLiteral("2"), record(QStringLiteral("2"), QStringLiteral("c")));
        map.DataSet(QStringLiteral("listcount"), QStringLiteral("3"));
        // The save drops the empty position 1, so C, updated at 2, ends up at 1, and that position
        // is returned.
        QCOMPARE(map.UpdateShortcut(record(QStringLiteral("2"), QStringLiteral("C"))), 1);
        // Whitespace counts as a gap too: this overwrites "a", so after the next save C is at 0
        // and the appended d is at 1.
        map.DataSet(QStringLiteral("0"), QStringLiteral(" "));
        QCOMPARE(map.UpdateShortcut(record(QStringLiteral("-1"), QStringLiteral("d"))), 1);
        QCOMPARE(titles(TMap(m_path)), QStringList({ QStringLiteral("C"), QStringLiteral("d") }));
    }

    void fullSaveDropsStrayRecords()
    {
        TMap map(m_path);
        // Read-only is set before the save to show that the cleanup keeps map-wide flags.
        map.DataSet(QStringLiteral("readonly"), QStringLiteral("-1"));
        map.DataSet(QStringLiteral("0"), record(QStringLiteral("0"), QStringLiteral("zero")));
        // Position 1 is blank, position 2 carries the wrong id 9, position 5 lies past listcount
        // 3, and paramcount is not a number.
        map.DataSet(QStringLiteral("1"), QStringLiteral("   "));
        map.DataSet(QStringLiteral("2"), record(QStringLiteral("9"), QStringLiteral("two")));
        map.DataSet(QStringLiteral("5"), record(QStringLiteral("5"), QStringLiteral("five")));
        map.DataSet(QStringLiteral("listcount"), QStringLiteral("3"));
        map.DataSet(QStringLiteral("paramcount"), QStringLiteral("junk"));
        map.cleanupfileandsave();

        const TMap back(m_path);
        // The blank entry is dropped and "two" is renumbered from 2 to 1, with its id rewritten to
        // match.
        QCOMPARE(titles(back), QStringList({ QStringLiteral("zero"), QStringLiteral("two") }));
        // Records beyond the stored listcount are not carried into the file.
        QCOMPARE(back.DataGet(QStringLiteral("5")), QString());
        // A paramcount that is not a number is written back as 0.
        QCOMPARE(back.DataGet(QStringLiteral("paramcount")), QStringLiteral("0"));
        QVERIFY(back.ReadOnly());
    }

    void flagsAndCreator()
    {
        TMap map(m_path);
        // Setting a title leaves the flags unset; they read false until a full save fills in the
        // defaults.
        map.DataSet(QStringLiteral("title"), QStringLiteral("x"));
        QVERIFY(!map.SecurityMessagesShow());
        QVERIFY(!map.ReadOnly());
        map.cleanupfileandsave();
        // The full save sets securitymessagesshow to its default "-1", as in newMap's file text.
        QVERIFY(map.SecurityMessagesShow());
        // With no user email in the settings, no creator is recorded.
        QCOMPARE(map.Creator(), QString());

        // The next full save takes the creator from the "useremail" setting.
        App::IniWrite(QStringLiteral("useremail"), QStringLiteral("me@example.org"));
        map.cleanupfileandsave();
        QCOMPARE(TMap(m_path).Creator(), QStringLiteral("me@example.org"));

        // setCreator trims the spaces and the tab around the address.
        map.setCreator(QStringLiteral("  other@example.org \t"));
        QCOMPARE(map.Creator(), QStringLiteral("other@example.org"));
        map.DataSet(QStringLiteral("securitymessagesshow"), QStringLiteral("0"));
        map.DataSet(QStringLiteral("version"), QStringLiteral("7"));
        map.DataSet(QStringLiteral("passwordcreator"), QStringLiteral("kept"));
        // Values set before a full save are kept, not reset to defaults: the explicit creator wins
        // over the email setting, and the flag "0", version "7" and password creator stay.
        map.cleanupfileandsave();
        const TMap back(m_path);
        QCOMPARE(back.Creator(), QStringLiteral("other@example.org"));
        QVERIFY(!back.SecurityMessagesShow());
        QCOMPARE(back.DataGet(QStringLiteral("version")), QStringLiteral("7"));
        QCOMPARE(back.PasswordCreator(), QStringLiteral("kept"));
    }

    // The moved record lands just after the target record. For "down", taking 0 out leaves 1 2 3,
    // and placing it after 2 gives 1 2 0 3. For "up", taking 3 out leaves 0 1 2, and placing it
    // after 0 gives 0 3 1 2.
    void move_data()
    {
        QTest::addColumn<int>("source");
        QTest::addColumn<int>("target");
        QTest::addColumn<QString>("order");
        QTest::newRow("down") << 0 << 2 << QStringLiteral("1 2 0 3");
        QTest::newRow("up") << 3 << 0 << QStringLiteral("0 3 1 2");
        QTest::newRow("onto the next") << 1 << 2 << QStringLiteral("0 2 1 3");
        QTest::newRow("onto itself") << 2 << 2 << QStringLiteral("0 1 2 3");
    }
    void move()
    {
        QFETCH(int, source);
        QFETCH(int, target);
        QFETCH(QString, order);
        TMap map(m_path);
        // Titles "0" to "3" match their starting positions, so the expected order lists titles.
        for (int i = 0; i < 4; ++i)
            map.UpdateShortcut(record(QStringLiteral("-1"), QString::number(i)));
        // The flag is set only in memory; the file still holds "-1" from the saves above.
        map.DataSet(QStringLiteral("securitymessagesshow"), QStringLiteral("0"));

        int refreshed = 0;
        {
            // The block limits the counting hook to the one ShortcutMapChanged call.
            const ScopedHook<std::function<void()>> refresh(App::setMapViewRefreshHook,
                                                            [&] { ++refreshed; });
            QCOMPARE(App::ShortcutMapChanged(map, source, target), 0);
        }

        // A move onto the record itself changes nothing and asks for no refresh.
        QCOMPARE(refreshed, source == target ? 0 : 1);
        const TMap back(m_path);
        QCOMPARE(titles(back).join(QLatin1Char(' ')), order);
        // Map-wide settings come from memory, records from the file.
        QCOMPARE(back.SecurityMessagesShow(), source == target);
    }

    void parameters()
    {
        TMap map(m_path);
        // An empty first argument adds a parameter; names that differ only in case are separate,
        // and a repeated "Dir" is added again, giving three entries.
        map.UpdateParams(QString(), param(QStringLiteral("Dir"), QStringLiteral("1")));
        map.UpdateParams(QString(), param(QStringLiteral("dir"), QStringLiteral("2")));
        map.UpdateParams(QString(), param(QStringLiteral("Dir"), QStringLiteral("3")));

        // Only the first parameter named exactly "Dir" (p0) is updated; p2 keeps the value "3".
        map.UpdateParams(QStringLiteral("Dir"),
                         param(QStringLiteral("Dir"), QStringLiteral("changed")));
        TMap back(m_path);
        QCOMPARE(back.DataGet(QStringLiteral("paramcount")), QStringLiteral("3"));
        QCOMPARE(TJson(back.DataGet(QStringLiteral("p0"))).DataGet(QStringLiteral("value")),
                 QStringLiteral("changed"));
        QCOMPARE(TJson(back.DataGet(QStringLiteral("p2"))).DataGet(QStringLiteral("value")),
                 QStringLiteral("3"));

        // The name is matched with case, so "DIR" matches no entry and is stored as a fourth
        // parameter.
        map.UpdateParams(QStringLiteral("DIR"),
                         param(QStringLiteral("DIR"), QStringLiteral("new")));
        QCOMPARE(TMap(m_path).DataGet(QStringLiteral("paramcount")), QStringLiteral("4"));

        // Every parameter named "Dir" is removed (p0 and p2); the rest close up to p0 and p1, and
        // p2 is left empty.
        map.DeleteParam(param(QStringLiteral("Dir"), QString()));
        // Reloads the existing object from the file in the scrambled format.
        back.LoadFromFile(m_path, QStringLiteral("crypted"));
        QCOMPARE(back.DataGet(QStringLiteral("paramcount")), QStringLiteral("2"));
        QCOMPARE(TJson(back.DataGet(QStringLiteral("p0"))).DataGet(QStringLiteral("name")),
                 QStringLiteral("dir"));
        QCOMPARE(TJson(back.DataGet(QStringLiteral("p1"))).DataGet(QStringLiteral("name")),
                 QStringLiteral("DIR"));
        QCOMPARE(back.DataGet(QStringLiteral("p2")), QString());
    }

    void emojiSurvivesTheFile()
    {
        // Mixes a character inside the Basic Multilingual Plane with two that need surrogate
        // pairs, to check the file's UTF-8 round trip.
        const QString title = QStringLiteral("Coffee ☕ 😀 and 𝄞 notes");
        TMap map(m_path);
        map.UpdateShortcut(record(QStringLiteral("-1"), title));
        QCOMPARE(titles(TMap(m_path)), QStringList { title });
    }

    void passwordIsStoredHashed()
    {
        const QString password = QStringLiteral("Cr\u00e8me s3cret");
        TMap map(m_path);
        QVERIFY(map.SetPassword(password));
        // SetPassword changes only memory; the full save writes it.
        map.cleanupfileandsave();

        QVERIFY(!fileText(m_path).contains(QStringLiteral("s3cret")));
        const TMap back(m_path);
        // The stored value is an Argon2id hash in its encoded form, not the text.
        QVERIFY(back.Password().startsWith(QStringLiteral("$argon2id$")));
        QVERIFY(back.PasswordMatches(password));
        // The same text typed in decomposed form.
        QVERIFY(back.PasswordMatches(QStringLiteral("Cre\u0300me s3cret")));
        // Matching is case-sensitive.
        QVERIFY(!back.PasswordMatches(QStringLiteral("cr\u00e8me s3cret")));
        QVERIFY(!back.PasswordMatches(QString()));

        // An empty password clears the stored one rather than hashing the empty text.
        QVERIFY(map.SetPassword(QString()));
        map.cleanupfileandsave();
        QCOMPARE(TMap(m_path).DataGet(QStringLiteral("password")), QString());
    }

    void plainStoredPasswordStillMatches()
    {
        TMap map(m_path);
        // A password stored directly as text, not as a hash, is compared as it stands.
        map.DataSet(QStringLiteral("password"), QStringLiteral("Plain"));
        map.cleanupfileandsave();
        const TMap back(m_path);
        QVERIFY(back.PasswordMatches(QStringLiteral("Plain")));
        // Matching is exact: a different case or a trailing space fails.
        QVERIFY(!back.PasswordMatches(QStringLiteral("plain")));
        QVERIFY(!back.PasswordMatches(QStringLiteral("Plain ")));
    }

    // A file that is no map reads as an empty map and is never written; a new map that holds
    // nothing yet is a map.
    void damagedMapIsNeverWritten_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<bool>("damaged");
        // A file with no bytes, or with only the byte order mark, is a new map and not damaged;
        // the other fixtures hold bytes that do not read as a map.
        QTest::newRow("empty") << QStringLiteral("empty.keyloft") << false;
        QTest::newRow("mark only") << QStringLiteral("bom-only.keyloft") << false;
        QTest::newRow("binary") << QStringLiteral("binary.keyloft") << true;
        QTest::newRow("garbage") << QStringLiteral("garbage.keyloft") << true;
        QTest::newRow("plain json") << QStringLiteral("plain-json.keyloft") << true;
        QTest::newRow("truncated") << QStringLiteral("truncated.keyloft") << true;
    }
    void damagedMapIsNeverWritten()
    {
        QFETCH(QString, fixture);
        QFETCH(bool, damaged);
        // The copy does not create the maps folder, so it is made first.
        QDir().mkpath(QFileInfo(m_path).path());
        QVERIFY(QFile::copy(QStringLiteral(KEYLOFT_TEST_DATA "/maps/") + fixture, m_path));
        // The bytes before the change, to prove a damaged file is left untouched.
        const QByteArray before = readBytes(m_path);
        TMap map(m_path);
        QCOMPARE(map.Damaged(), damaged);
        QCOMPARE(map.Count(), 0);
        map.UpdateShortcut(record(QStringLiteral("-1"), QStringLiteral("new")));
        // The save reports failure exactly when the file was damaged.
        QCOMPARE(map.LastSaveResult() != FileUTF8::WriteToFile_OK, damaged);
        if (damaged)
            QCOMPARE(readBytes(m_path), before);
        else
            QCOMPARE(titles(TMap(m_path)), QStringList { QStringLiteral("new") });
    }

    // Written again by another program at the same size and within the same clock step: the
    // bytes tell.
    void fileChangedByContentAlone()
    {
        TMap map(m_path);
        map.UpdateShortcut(record(QStringLiteral("-1"), QStringLiteral("before")));
        // The map's own save does not count as a change from outside.
        QVERIFY(!map.FileChanged());
        const qint64 size = QFileInfo(m_path).size();
        const timespec time = modifiedAt(m_path);

        TMap other(m_path);
        // "behind" is as long as "before", so the rewritten file keeps its size.
        other.UpdateShortcut(record(QStringLiteral("0"), QStringLiteral("behind")));
        // The old modification time is restored, so only the bytes differ.
        QVERIFY(setModifiedAt(m_path, time));
        QCOMPARE(QFileInfo(m_path).size(), size);
        QVERIFY(map.FileChanged());
    }

    // Another program wrote the map while it was open here: the change is made to what the
    // file holds now, a changed shortcut found again by its text where its position no longer
    // holds it, else stored as a new one.
    void changeMadeToWhatAnotherProgramWrote_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("elsewhere"); // empty: the file was left alone
        QTest::addColumn<QStringList>("stored");
        // Splits a space-separated title list, skipping empty parts.
        const auto list = [](const char *titles) {
            return QString::fromLatin1(titles).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        };
        // Rows with an empty "elsewhere" leave the file alone. In "change, reordered", B is found
        // by its text at position 2 and replaced there; in "change of a shortcut changed there
        // too", X stands where B was, B's text is not found, and B2 is appended.
        QTest::newRow("left alone")
            << QStringLiteral("change B") << QStringList() << list("A B2 C");
        QTest::newRow("new shortcut, two added")
            << QStringLiteral("new shortcut") << list("A B C D E") << list("A B C D E new");
        QTest::newRow("change, reordered")
            << QStringLiteral("change B") << list("C A B D") << list("C A B2 D");
        QTest::newRow("change of a shortcut changed there too")
            << QStringLiteral("change B") << list("A X C") << list("A X C B2");
        QTest::newRow("delete, reordered")
            << QStringLiteral("delete B") << list("D C B A") << list("D C A");
        QTest::newRow("delete of a shortcut gone there")
            << QStringLiteral("delete B") << list("A C") << list("A C");
        // A is moved after C in the file's own order: D C B A becomes D C A B.
        QTest::newRow("move, reordered")
            << QStringLiteral("move A onto C") << list("D C B A") << list("D C A B");
        QTest::newRow("read-only, one added")
            << QStringLiteral("read-only") << list("A B C D") << list("A B C D");
        QTest::newRow("parameter, one added")
            << QStringLiteral("parameter") << list("A B C D") << list("A B C D");
    }
    void changeMadeToWhatAnotherProgramWrote()
    {
        QFETCH(QString, kind);
        QFETCH(QStringList, elsewhere);
        QFETCH(QStringList, stored);
        // The map is read from a file holding A, B and C, matching what change() expects.
        writeMap(m_path,
                 titleRecords({ QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C") }));
        TMap map(m_path);
        // The file is rewritten after the map has read it, so the map's memory is out of date.
        if (!elsewhere.isEmpty())
            writeMapElsewhere(m_path, titleRecords(elsewhere));

        change(map, kind);
        // The save succeeds whether or not it merged.
        QCOMPARE(map.LastSaveResult(), 0);
        QCOMPARE(map.TakeFileCheck(),
                 elsewhere.isEmpty() ? TMap::FileCheck::Same : TMap::FileCheck::Merged);
        // Taking the check resets it, so a second take reports Same.
        QCOMPARE(map.TakeFileCheck(), TMap::FileCheck::Same);
        const TMap back(m_path);
        QCOMPARE(titles(back), stored);
        // The memory is brought up to what was written, not left with the stale list.
        QCOMPARE(titles(map), stored);
        // Read-only and the parameter count show that map-wide changes were applied over the
        // file's records.
        QCOMPARE(back.ReadOnly(), kind == QStringLiteral("read-only"));
        QCOMPARE(back.DataGet(QStringLiteral("paramcount")),
                 kind == QStringLiteral("parameter") ? QStringLiteral("1") : QStringLiteral("0"));
        // What the map wrote is what it knows: nothing more to catch up with.
        QVERIFY(!map.FileChanged());
    }

    // A file that another program replaced by bytes that are no map is never written over, by
    // any change; the map says so.
    void fileThatIsNoMapAnyMoreIsNotWritten_data()
    {
        QTest::addColumn<QString>("kind");
        for (const char *kind :
             { "new shortcut", "change B", "delete B", "move A onto C", "read-only", "parameter" })
            QTest::newRow(kind) << QString::fromLatin1(kind);
    }
    void fileThatIsNoMapAnyMoreIsNotWritten()
    {
        QFETCH(QString, kind);
        writeMap(m_path,
                 titleRecords({ QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C") }));
        TMap map(m_path);
        // The file is replaced after the map was read, so the map only finds out when it saves.
        const QByteArray garbage =
            readBytes(QStringLiteral(KEYLOFT_TEST_DATA "/maps/garbage.keyloft"));
        QVERIFY(writeBytes(m_path, garbage));

        change(map, kind);
        QVERIFY(map.LastSaveResult() != FileUTF8::WriteToFile_OK);
        QCOMPARE(map.TakeFileCheck(), TMap::FileCheck::NoMap);
        // The file keeps the replaced bytes exactly.
        QCOMPARE(readBytes(m_path), garbage);
    }

    // The file saved is the file that was loaded, a trailing dot included.
    void trailingDotKept()
    {
        // A path ending in a dot, to check that the save does not drop or change it.
        const QString dotted = m_home->file(QStringLiteral("maps/map."));
        TMap map(dotted);
        map.UpdateShortcut(record(QStringLiteral("-1"), QStringLiteral("one")));
        QVERIFY(QFileInfo::exists(dotted));
        // No file appears under the name without the dot.
        QVERIFY(!QFileInfo::exists(m_home->file(QStringLiteral("maps/map"))));
        QCOMPARE(titles(TMap(dotted)), QStringList { QStringLiteral("one") });
    }

private:
    // Made fresh in init() and reset in cleanup(), so each test has its own files.
    std::unique_ptr<TestHome> m_home;
    // The map file path inside the test home, used by most tests.
    QString m_path;
};

// Runs the tests with a non-GUI application object; the map tests need no windows.
QTEST_GUILESS_MAIN(TestMap)
#include "tst_map.moc"
