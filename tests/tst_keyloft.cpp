#include "common/TestHome.h"
#include "common/TestService.h"

#include <QProcess>
#include <QtTest>

// On a fresh home with the service running, the program fetches the resource pack, loads
// English and names the folders and the settings file it uses.
class TestKeyloft : public QObject
{
    Q_OBJECT

private slots:
    void bootsAndReportsFolders()
    {
        TestHome home;
        const TestService service;
        QVERIFY(service.isRunning());
        service.makeCurrent();
        QProcess keyloft;
        keyloft.start(qEnvironmentVariable("KEYLOFT_BIN_DIR") + QStringLiteral("/keyloft"), {});
        QVERIFY(keyloft.waitForFinished(60000));
        QCOMPARE(keyloft.exitCode(), 0);
        const QString out = QString::fromUtf8(keyloft.readAllStandardOutput());
        QVERIFY2(out.contains(home.file(QStringLiteral(".local/share/Keyloft/Keyloft.ini"))),
                 qPrintable(out));
        QVERIFY(out.contains(home.file(QStringLiteral("Documents/Keyloft/"))));
        QVERIFY(QFileInfo(home.file(QStringLiteral(".local/share/Keyloft/temp"))).isDir());
        QVERIFY(out.contains(QStringLiteral("Interface language:      english")));
        QVERIFY(QFileInfo::exists(home.file(QStringLiteral(".local/share/Keyloft/resources/french.keyloft-gui"))));
    }
};

QTEST_GUILESS_MAIN(TestKeyloft)
#include "tst_keyloft.moc"
