#include "common/TestHome.h"
#include "common/TestService.h"

#include <QFileInfo>
#include <QProcess>
#include <QtTest>

// On a fresh home with the service running, the program fetches and unpacks the resource
// pack, records its settings and stays up with its window.
class TestKeyloft : public QObject
{
    Q_OBJECT

private slots:
    void startsOnFreshHome()
    {
        TestHome home;
        const TestService service;
        QVERIFY(service.isRunning());
        service.makeCurrent();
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
        QTest::qWait(500);
        QCOMPARE(keyloft.state(), QProcess::Running);
        keyloft.kill();
        keyloft.waitForFinished(10000);
    }
};

QTEST_GUILESS_MAIN(TestKeyloft)
#include "tst_keyloft.moc"
