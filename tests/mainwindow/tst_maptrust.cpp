// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/TestHome.h"
#include "documents/cJson.h"
#include "documents/cMap.h"
#include "documents/cPasswordHash.h"
#include "editors/cPasswordKeys.h"
#include "mainwindow/cMapTrust.h"

#include <QtTest>

#include <memory>

namespace {

// The password holds a non-ASCII è, which it must keep through saving and through the JSON answer
// for the right row to open the map.
const QString Password = QStringLiteral("Cr\u00e8me s3cret");

// The prompt's answer as it hands it back: the typed password checked against the stored
// form it was given.
QString promptAnswer(const QString &path, const QString &typed, const QString &stored)
{
    TJson answer;
    answer.DataSet(PasswordKey::Password, typed);
    answer.DataSet(PasswordKey::FullFilePath, path);
    answer.DataSet(PasswordKey::Hash, stored);
    // Matches is the string "-1" for a match and "0" otherwise, worked out against the stored form
    // passed in, not against what the file holds now.
    answer.DataSet(PasswordKey::Matches,
                   PasswordHash::matches(typed, stored) ? QStringLiteral("-1")
                                                        : QStringLiteral("0"));
    return answer.JSonString();
}

} // namespace

// Whether the password prompt's answer opens the map, without any window.
class TestMapTrust : public QObject
{
    Q_OBJECT

private slots:
    // Each test gets a fresh home with protected.keyloft saved under Password; the stored form is
    // read back through a new TMap of the file and must not be empty.
    void init()
    {
        m_home = std::make_unique<TestHome>();
        m_path = m_home->file(QStringLiteral("protected.keyloft"));
        TMap map(m_path);
        QVERIFY(map.SetPassword(Password));
        map.cleanupfileandsave();
        m_stored = TMap(m_path).Password();
        QVERIFY(!m_stored.isEmpty());
    }
    void cleanup() { m_home.reset(); }

    void passwordAnswered_data()
    {
        QTest::addColumn<QString>("typed");
        // What happens to the file while the prompt is open.
        QTest::addColumn<QString>("fileChange");
        QTest::addColumn<bool>("opens");
        QTest::addColumn<bool>("refused");

        QTest::newRow("right") << Password << QString() << true << false;
        // This differs from the right password only in the case of its first letter, and it is
        // refused.
        QTest::newRow("wrong") << QStringLiteral("cr\u00e8me s3cret") << QString() << false << true;
        QTest::newRow("none typed") << QString() << QString() << false << true;
        // The prompt checked against a stored form the file no longer holds.
        QTest::newRow("password changed meanwhile")
            << Password << QStringLiteral("other password") << false << true;
        // Removing sets an empty password and saves; the file's stored form then differs from the
        // answer's, so this is refused too.
        QTest::newRow("password removed meanwhile")
            << Password << QStringLiteral("remove") << false << true;
        // Nothing left to tell about.
        QTest::newRow("file gone meanwhile")
            << Password << QStringLiteral("delete") << false << false;
    }
    void passwordAnswered()
    {
        QFETCH(QString, typed);
        QFETCH(QString, fileChange);
        QFETCH(bool, opens);
        QFETCH(bool, refused);
        // The answer is built before the file changes, so it carries the stored form the prompt
        // was shown.
        const QString answer = promptAnswer(m_path, typed, m_stored);
        if (fileChange == QStringLiteral("delete")) {
            QVERIFY(QFile::remove(m_path));
        } else if (!fileChange.isEmpty()) {
            TMap map(m_path);
            QVERIFY(
                map.SetPassword(fileChange == QStringLiteral("remove") ? QString() : fileChange));
            map.cleanupfileandsave();
        }

        // The file is refused whenever no map opens and the file still exists; refusedPath stays
        // empty both when the map opens and when the file is gone.
        const TMapTrust::PasswordAnswer result = TMapTrust::PasswordAnswered(answer);
        QCOMPARE(result.map != nullptr, opens);
        if (opens)
            QCOMPARE(result.map->FullFilePath(), m_path);
        QCOMPARE(result.refusedPath, refused ? m_path : QString());
    }

    // Even a claimed match opens nothing without a path, and there is no path to refuse either.
    void answerWithoutPathOpensNothing()
    {
        TJson answer;
        answer.DataSet(PasswordKey::Matches, QStringLiteral("-1"));
        const TMapTrust::PasswordAnswer result = TMapTrust::PasswordAnswered(answer.JSonString());
        QVERIFY(!result.map);
        QVERIFY(result.refusedPath.isEmpty());
    }

private:
    std::unique_ptr<TestHome> m_home;
    QString m_path;
    QString m_stored;
};

QTEST_GUILESS_MAIN(TestMapTrust)
#include "tst_maptrust.moc"
