// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/ScopedHook.h"
#include "core/cAppWindow.h"
#include "documents/cJson.h"
#include "toolkit/ICommandExecute.h"
#include "toolkit/cTxCommand.h"

#include <QPointer>
#include <QtTest>

#include <optional>

namespace {

QStringList received;

// A receiver that notes which object got which command.
class Receiver : public QObject, public TiCommandExecute
{
public:
    Receiver(const QString &name, QObject *parent)
        : QObject(parent)
    {
        setObjectName(name);
    }
    void CommandExecute(const QString &, const QString &aProcName, const QString &aParam) override
    {
        received.append(property("tag").toString() + QLatin1Char(':') + aProcName + QLatin1Char(':')
                        + aParam);
    }
};

} // namespace

class TestCommands : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        received.clear();
        // main (receiver "mainform1")
        //   panel ("box") > inner receiver "target" [tag deep]
        //   receiver "target" [tag late]
        //   receiver "mainform1" [tag child]
        //   plain QObject "plain"
        m_main = new Receiver(QStringLiteral("mainform1"), nullptr);
        m_main->setProperty("tag", QStringLiteral("main"));
        auto *panel = new QObject(m_main);
        panel->setObjectName(QStringLiteral("box"));
        (new Receiver(QStringLiteral("target"), panel))->setProperty("tag", QStringLiteral("deep"));
        (new Receiver(QStringLiteral("target"), m_main))
            ->setProperty("tag", QStringLiteral("late"));
        (new Receiver(QStringLiteral("mainform1"), m_main))
            ->setProperty("tag", QStringLiteral("child"));
        (new QObject(m_main))->setObjectName(QStringLiteral("plain"));
        new Receiver(QString(), m_main);
        m_mainForm.emplace(App::setMainForm, m_main);
    }
    void cleanup()
    {
        m_mainForm.reset();
        delete m_main;
    }

    void dispatch_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("receiver");
        QTest::newRow("main window before its namesake")
            << QStringLiteral("mainform1") << QStringLiteral("main");
        QTest::newRow("case differs: searched in the tree")
            << QStringLiteral("MAINFORM1") << QString();
        QTest::newRow("pre-order: deeper earlier child first")
            << QStringLiteral("target") << QStringLiteral("deep");
        QTest::newRow("not a receiver") << QStringLiteral("plain") << QString();
        QTest::newRow("unknown") << QStringLiteral("nobody") << QString();
        QTest::newRow("empty name") << QString() << QString();
    }
    void dispatch()
    {
        QFETCH(QString, target);
        QFETCH(QString, receiver);
        Tx::CommandExecute(target, QStringLiteral("go"), QStringLiteral("p"), QString());
        QCOMPARE(received,
                 receiver.isEmpty() ? QStringList()
                                    : QStringList { receiver + QStringLiteral(":go:p") });
    }

    void vanishedReceiver()
    {
        QPointer<QObject> deep = Tx::FmxObjectByName(QStringLiteral("target"), m_main);
        QVERIFY(deep);
        delete deep;
        Tx::CommandExecute(QStringLiteral("target"), QStringLiteral("go"), QString(), QString());
        QCOMPARE(received, QStringList { QStringLiteral("late:go:") });
        QVERIFY(!Tx::FmxObjectByName(QStringLiteral("box"), nullptr));
        QVERIFY(!Tx::FmxObjectByName(QStringLiteral("mainform1"), m_main->children().first()));
    }

    void commandLists()
    {
        TJson list;
        Tx::addcommand(list, QStringLiteral("t"), QStringLiteral("p"), QStringLiteral("Yes"),
                       QStringLiteral("{\"a\":1}"), QStringLiteral("RETURN"));
        Tx::addcommand(list, QStringLiteral("t"), QString(), QStringLiteral("No"), QString(),
                       QStringLiteral("ESCAPE"));
        QCOMPARE(TJson(list.DataGet(QStringLiteral("0"))).JSonString(),
                 QStringLiteral("{\"targetname\":\"t\",\"procname\":\"p\",\"title\":\"Yes\","
                                "\"param\":\"{\\\"a\\\":1}\",\"shortcut\":\"RETURN\"}"));
        list.DataSet(QStringLiteral("2"), QStringLiteral("x"));
        Tx::addcommand(list, QStringLiteral("t"), QString(), QStringLiteral("Later"), QString(),
                       QString());
        QCOMPARE(TJson(list.DataGet(QStringLiteral("3"))).DataGet(QStringLiteral("title")),
                 QStringLiteral("Later"));
    }

private:
    std::optional<ScopedHook<QObject *>> m_mainForm;
    QObject *m_main = nullptr;
};

QTEST_GUILESS_MAIN(TestCommands)
#include "tst_commands.moc"
