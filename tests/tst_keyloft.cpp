// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/TestHome.h"
#include "common/TestService.h"

#include <QFileInfo>
#include <QProcess>
#include <QtTest>

#include <optional>

// On a fresh home the program installs its texts, from the service when one runs, else those
// built into it, and stays up with its window.
class TestKeyloft : public QObject
{
    Q_OBJECT

private slots:
    void startsOnFreshHome_data()
    {
        QTest::addColumn<bool>("service");
        QTest::newRow("service") << true;
        QTest::newRow("no service") << false;
    }
    void startsOnFreshHome()
    {
        QFETCH(bool, service);
        TestHome home;
        std::optional<TestService> running;
        if (service) {
            running.emplace();
            QVERIFY(running->isRunning());
            running->makeCurrent();
        }
        QProcess keyloft;
        keyloft.start(qEnvironmentVariable("KEYLOFT_BIN_DIR") + QStringLiteral("/keyloft"), {});
        QVERIFY(keyloft.waitForStarted(10000));

        const QString resources = home.file(QStringLiteral(".local/share/Keyloft/resources/"));
        QTRY_VERIFY_WITH_TIMEOUT(
            QFileInfo::exists(resources + QStringLiteral("french.keyloft-gui")), 30000);
        QVERIFY(QFileInfo::exists(resources + QStringLiteral("english.keyloft-gui")));
        // The pack comes first; the boot then prepares its folders.
        QTRY_VERIFY_WITH_TIMEOUT(
            QFileInfo(home.file(QStringLiteral(".local/share/Keyloft/temp"))).isDir(), 30000);
        QVERIFY(QFileInfo(home.file(QStringLiteral("Documents/Keyloft"))).isDir());
        QTest::qWait(500); // Keyloft may not end within this time
        QCOMPARE(keyloft.state(), QProcess::Running);
        keyloft.kill();
        keyloft.waitForFinished(10000);
    }
};

QTEST_GUILESS_MAIN(TestKeyloft)
#include "tst_keyloft.moc"
