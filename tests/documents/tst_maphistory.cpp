// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/TestFiles.h"
#include "common/TestHome.h"
#include "common/TestRecords.h"
#include "documents/cJson.h"
#include "documents/cMap.h"
#include "documents/cMapHistory.h"
#include "documents/cRecordKeys.h"

#include <QDir>
#include <QFileInfo>
#include <QtTest>

#include <memory>

class TestMapHistory : public QObject
{
    Q_OBJECT

private slots:
    void init() { m_home = std::make_unique<TestHome>(); }
    void cleanup() { m_home.reset(); }

    // Every kind of write keeps the file as it was, newest first, readable by the user alone;
    // a file made by the write has nothing before it.
    void eachWriteKeepsThePreviousFile()
    {
        TMap map(mapPath());
        map.UpdateShortcut(newShortcut({ { "title", QStringLiteral("a") } }));
        QVERIFY(MapHistory::Versions(mapPath()).isEmpty());
        QList<QByteArray> before { readBytes(mapPath()) };
        map.UpdateShortcut(newShortcut({ { "title", QStringLiteral("b") } }));
        before.prepend(readBytes(mapPath()));
        map.UpdateParams(QString(),
                         TJson::FromPairs({ { ParamKey::Name, QStringLiteral("[site]") },
                                            { ParamKey::Value, QStringLiteral("example.org") } }));
        before.prepend(readBytes(mapPath()));
        map.DeleteShortcut(map.ShortcutText(0));
        before.prepend(readBytes(mapPath()));
        map.MoveShortcut(0, 0);

        const QList<MapHistory::Version> versions = MapHistory::Versions(mapPath());
        QCOMPARE(versions.size(), before.size());
        for (int i = 0; i < versions.size(); ++i) {
            QCOMPARE(MapHistory::Read(versions.at(i)), before.at(i));
            QCOMPARE(fileMode(versions.at(i).file), 0600);
            if (i > 0)
                QVERIFY(versions.at(i).time < versions.at(i - 1).time);
        }
        QCOMPARE(fileMode(QDir::cleanPath(MapHistory::Folder())), 0700);
        // The name tells the map; another spelling of its path finds the same versions.
        QVERIFY(QFileInfo(versions.first().file).fileName().contains(QStringLiteral("main")));
        const QString spelled = QFileInfo(mapPath()).path() + QStringLiteral("/./main.keyloft");
        QCOMPARE(MapHistory::Versions(spelled).size(), versions.size());
        QVERIFY(MapHistory::Versions(m_home->file(QStringLiteral("other.keyloft"))).isEmpty());
    }

    // Only the newest versions of a map stay, and only so many bytes of all maps together: the
    // oldest go first, whichever map they belong to.
    void capsRemoveTheOldest()
    {
        TMap map(mapPath());
        QByteArray lastBefore;
        for (int i = 0; i < MapHistory::MaxVersionsPerMap + 5; ++i) {
            lastBefore = readBytes(mapPath());
            map.UpdateShortcut(newShortcut({ { "title", QString::number(i) } }));
        }
        QList<MapHistory::Version> versions = MapHistory::Versions(mapPath());
        QCOMPARE(versions.size(), MapHistory::MaxVersionsPerMap);
        QCOMPARE(MapHistory::Read(versions.first()), lastBefore);

        const QString other = m_home->file(QStringLiteral("maps/other.keyloft"));
        const qint64 third = MapHistory::MaxBytes / 3;
        QVERIFY(MapHistory::Keep(other, QByteArray(third, 'a')));
        QVERIFY(MapHistory::Keep(other, QByteArray(third, 'b')));
        QCOMPARE(MapHistory::Versions(mapPath()).size(), MapHistory::MaxVersionsPerMap);
        // With the third large version the small ones, older, pass the cap: they go first.
        QVERIFY(MapHistory::Keep(other, QByteArray(third, 'c')));
        QVERIFY(MapHistory::Versions(mapPath()).isEmpty());
        QCOMPARE(MapHistory::Versions(other).size(), 3);
        QVERIFY(MapHistory::Keep(mapPath(), QByteArray(third, 'd')));
        versions = MapHistory::Versions(other);
        QCOMPARE(versions.size(), 2);
        QCOMPARE(MapHistory::Read(versions.last()), QByteArray(third, 'b'));
        qint64 total = 0;
        for (const QFileInfo &file : QDir(MapHistory::Folder()).entryInfoList(QDir::Files))
            total += file.size();
        QVERIFY(total <= MapHistory::MaxBytes);
        // One version larger than all may be is not kept, and takes none of the others.
        QVERIFY(!MapHistory::Keep(other, QByteArray(MapHistory::MaxBytes + 1, 'e')));
        QCOMPARE(MapHistory::Versions(other).size(), 2);
    }

    // A protected map's versions are its own scrambled bytes, password included: nothing of it
    // is readable in them.
    void protectedMapKeepsNoClearText()
    {
        const QString secret = QStringLiteral("Marmalade recipe 1907");
        TMap map(mapPath());
        map.UpdateShortcut(newShortcut({ { "title", secret },
                                         { "clipboardpastedo", QStringLiteral("-1") },
                                         { "clipboardpastetext", QStringLiteral("hunter2") } }));
        QVERIFY(map.SetPassword(QStringLiteral("Tulip-93")));
        map.cleanupfileandsave();
        const QByteArray protectedFile = readBytes(mapPath());
        map.UpdateShortcut(newShortcut({ { "title", QStringLiteral("second") } }));

        const QList<MapHistory::Version> versions = MapHistory::Versions(mapPath());
        QVERIFY(!versions.isEmpty());
        QCOMPARE(MapHistory::Read(versions.first()), protectedFile);
        TJson kept;
        QVERIFY(kept.LoadFromScrambledFile(MapHistory::Read(versions.first())));
        QCOMPARE(kept.DataGet(MapKey::Password), map.Password());
        for (const QFileInfo &file : QDir(MapHistory::Folder()).entryInfoList(QDir::Files)) {
            const QByteArray bytes = readBytes(file.filePath());
            for (const QString &clear : { secret, QStringLiteral("hunter2") }) {
                QVERIFY(!bytes.contains(clear.toUtf8()));
                QVERIFY(!bytes.contains(
                    QByteArray(reinterpret_cast<const char *>(clear.utf16()), clear.size() * 2)));
            }
        }
    }

    // A history that cannot be written is logged; the map is saved all the same.
    void failingToKeepDoesNotStopTheSave()
    {
        QVERIFY(writeBytes(QDir::cleanPath(MapHistory::Folder()), "no folder"));
        TMap map(mapPath());
        map.UpdateShortcut(newShortcut({ { "title", QStringLiteral("a") } }));
        map.UpdateShortcut(newShortcut({ { "title", QStringLiteral("b") } }));
        QCOMPARE(map.LastSaveResult(), 0);
        QCOMPARE(storedTitles(mapPath()),
                 QStringList({ QStringLiteral("a"), QStringLiteral("b") }));
        QVERIFY(MapHistory::Versions(mapPath()).isEmpty());
    }

private:
    QString mapPath() const { return m_home->file(QStringLiteral("maps/main.keyloft")); }

    std::unique_ptr<TestHome> m_home;
};

QTEST_MAIN(TestMapHistory)
#include "tst_maphistory.moc"
