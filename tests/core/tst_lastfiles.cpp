// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/TestFiles.h"
#include "common/TestHome.h"
#include "core/cApp.h"
#include "core/cAppLastFiles.h"

#include <QFile>
#include <QtTest>

#include <memory>

class TestLastFiles : public QObject
{
    Q_OBJECT

private slots:
    void init() { m_home = std::make_unique<TestHome>(); }
    void cleanup() { m_home.reset(); }

    void pushOrders()
    {
        const QString a = map(QStringLiteral("a"));
        const QString b = map(QStringLiteral("b"));
        App::LastFilesListPush(a);
        App::LastFilesListPush(b);
        App::LastFilesListPush(a);
        App::LastFilesListPush(QStringLiteral("   "));
        QCOMPARE(App::LastFilesGetList().mid(0, 3), QStringList({ a, b, QString() }));
        QCOMPARE(App::LastFilesGetList().size(), App::LastFilesMax);
    }

    void missingFiles()
    {
        const QString a = map(QStringLiteral("a"));
        const QString b = map(QStringLiteral("b"));
        App::LastFilesListPush(a);
        App::LastFilesListPush(b);

        // A deleted file is skipped but stays in the settings until the next push.
        QFile::remove(b);
        QCOMPARE(App::LastFilesGetList().mid(0, 2), QStringList({ a, QString() }));
        QCOMPARE(App::IniRead(QStringLiteral("lastfile0")), b);

        App::LastFilesListPush(m_home->file(QStringLiteral("gone.keyloft")));
        QCOMPARE(App::IniRead(QStringLiteral("lastfile0")), QString());
        QCOMPARE(App::IniRead(QStringLiteral("lastfile1")), a);
        QCOMPARE(App::LastFilesGetList().first(), a);
    }

    void eleventhFileDropsOldest()
    {
        QStringList pushed;
        for (int i = 0; i < 11; ++i) {
            pushed.prepend(map(QString::number(i)));
            App::LastFilesListPush(pushed.first());
        }
        QCOMPARE(App::LastFilesGetList(), pushed.mid(0, 10));
    }

private:
    QString map(const QString &name)
    {
        const QString path = m_home->file(name + QStringLiteral(".keyloft"));
        writeBytes(path, "x");
        return path;
    }

    std::unique_ptr<TestHome> m_home;
};

QTEST_GUILESS_MAIN(TestLastFiles)
#include "tst_lastfiles.moc"
