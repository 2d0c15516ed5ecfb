#include "common/TestHome.h"

#include <QProcess>
#include <QtTest>

// The program starts, runs the boot and names the folders and the settings file it uses.
class TestKeyloft : public QObject
{
    Q_OBJECT

private slots:
    void bootsAndReportsFolders()
    {
        TestHome home;
        QProcess keyloft;
        keyloft.start(qEnvironmentVariable("KEYLOFT_BIN_DIR") + QStringLiteral("/keyloft"), {});
        QVERIFY(keyloft.waitForFinished(60000));
        QCOMPARE(keyloft.exitCode(), 0);
        const QString out = QString::fromUtf8(keyloft.readAllStandardOutput());
        QVERIFY2(out.contains(home.file(QStringLiteral(".local/share/Keyloft/Keyloft.ini"))),
                 qPrintable(out));
        QVERIFY(out.contains(home.file(QStringLiteral("Documents/Keyloft/"))));
        QVERIFY(QFileInfo(home.file(QStringLiteral(".local/share/Keyloft/temp"))).isDir());
    }
};

QTEST_GUILESS_MAIN(TestKeyloft)
#include "tst_keyloft.moc"
