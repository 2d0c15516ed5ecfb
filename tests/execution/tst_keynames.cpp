#include "execution/cTxKeyName.h"

#include <QKeyEvent>
#include <QtTest>

class TestKeyNames : public QObject
{
    Q_OBJECT

private slots:
    void keyEvents_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("name");
        const int ctrl = Qt::ControlModifier;
        const int shift = Qt::ShiftModifier;
        const int meta = Qt::MetaModifier;
        const int alt = Qt::AltModifier;
        QTest::newRow("ctrl a") << int(Qt::Key_A) << ctrl << QStringLiteral("\x01")
                                << QStringLiteral("CTRL-A");
        QTest::newRow("ctrl shift a")
            << int(Qt::Key_A) << (ctrl | shift) << QString() << QStringLiteral("CTRL-MAJ-A");
        QTest::newRow("ctrl meta alt 5") << int(Qt::Key_5) << (ctrl | meta | alt) << QString()
                                         << QStringLiteral("CTRL-CMD-ALT-5");
        QTest::newRow("ctrl k types a control character")
            << int(Qt::Key_K) << ctrl << QStringLiteral("\x0b") << QStringLiteral("CTRL-K");
        QTest::newRow("meta return names nothing")
            << int(Qt::Key_Return) << meta << QString() << QString();
        QTest::newRow("return") << int(Qt::Key_Return) << 0 << QStringLiteral("\r")
                                << QStringLiteral("RETURN");
        QTest::newRow("keypad enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier)
                                      << QStringLiteral("\r") << QStringLiteral("RETURN");
        QTest::newRow("shift return")
            << int(Qt::Key_Return) << shift << QStringLiteral("\r") << QStringLiteral("MAJ-RETURN");
        QTest::newRow("escape") << int(Qt::Key_Escape) << 0 << QStringLiteral("\x1b")
                                << QStringLiteral("ESCAPE");
        QTest::newRow("f12") << int(Qt::Key_F12) << 0 << QString() << QStringLiteral("F12");
        QTest::newRow("f24") << int(Qt::Key_F24) << 0 << QString() << QStringLiteral("F24");
        QTest::newRow("arrows") << int(Qt::Key_Left) << 0 << QString() << QStringLiteral("LEFT");
        QTest::newRow("plain letter as typed")
            << int(Qt::Key_Q) << 0 << QStringLiteral("q") << QStringLiteral("q");
        QTest::newRow("shift letter")
            << int(Qt::Key_Q) << shift << QStringLiteral("Q") << QStringLiteral("MAJ-Q");
        QTest::newRow("typed symbol")
            << int(Qt::Key_Dollar) << shift << QStringLiteral("$") << QStringLiteral("MAJ-$");
        QTest::newRow("control alone") << int(Qt::Key_Control) << ctrl << QString() << QString();
        QTest::newRow("ctrl with other key")
            << int(Qt::Key_Space) << ctrl << QStringLiteral(" ") << QString();
    }
    void keyEvents()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, text);
        QFETCH(QString, name);
        const QKeyEvent event(QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers), text);
        QCOMPARE(Tx::ShorcutStrFromKeyEvent(&event), name);
    }

    void codes()
    {
        QCOMPARE(Tx::ShorcutStrFromKeyDown(137, QChar(), 0), QStringLiteral("ESCAPE"));
        QCOMPARE(Tx::ShorcutStrFromKeyDown(97, QChar(), Tx::ssAlt), QStringLiteral("ALT-a"));
        QCOMPARE(Tx::ShorcutStrFromKeyDown(0, QChar(), Tx::ssShift), QString());
    }
};

QTEST_GUILESS_MAIN(TestKeyNames)
#include "tst_keynames.moc"
