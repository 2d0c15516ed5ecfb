// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/TestHome.h"
#include "core/cApp.h"
#include "execution/cTxKeyName.h"
#include "localization/cLanguages.h"

#include <QKeyEvent>
#include <QtTest>

// Checks how key presses turn into stored shortcut names and how those names are shown to users.
// keyEvents builds a QKeyEvent from each row and compares Tx::ShorcutStrFromKeyEvent with the
// expected stored name. display switches the interface language through the ini file, reloads it,
// and compares Tx::KeyNameDisplay in English and in French. codes feeds raw codes to
// Tx::ShorcutStrFromKeyDown. In the stored form, going by these rows, MAJ stands for Shift and CMD
// for Meta, joined by dashes and upper-cased except for plain typed characters.
class TestKeyNames : public QObject
{
    Q_OBJECT

private slots:
    void keyEvents_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        // A real key press carries its X or Wayland keycode; synthetic ones carry 0.
        QTest::addColumn<int>("scanCode");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("name");
        // Modifiers are kept as plain ints so they fit an int column; keyEvents turns them back
        // into Qt::KeyboardModifiers.
        const int ctrl = Qt::ControlModifier;
        const int shift = Qt::ShiftModifier;
        const int meta = Qt::MetaModifier;
        const int alt = Qt::AltModifier;
        // The name comes from the key, not from the control character that Ctrl+A types.
        QTest::newRow("ctrl a") << int(Qt::Key_A) << ctrl << 0 << QStringLiteral("\x01")
                                << QStringLiteral("CTRL-A");
        QTest::newRow("ctrl shift a")
            << int(Qt::Key_A) << (ctrl | shift) << 0 << QString() << QStringLiteral("CTRL-MAJ-A");
        QTest::newRow("ctrl meta alt 5") << int(Qt::Key_5) << (ctrl | meta | alt) << 0 << QString()
                                         << QStringLiteral("CTRL-CMD-ALT-5");
        QTest::newRow("ctrl k types a control character")
            << int(Qt::Key_K) << ctrl << 0 << QStringLiteral("\x0b") << QStringLiteral("CTRL-K");
        // An empty expected name marks a press that yields no shortcut, as here and for Ctrl+F1,
        // Control alone and Ctrl+Space.
        QTest::newRow("meta return names nothing")
            << int(Qt::Key_Return) << meta << 0 << QString() << QString();
        QTest::newRow("return") << int(Qt::Key_Return) << 0 << 0 << QStringLiteral("\r")
                                << QStringLiteral("RETURN");
        QTest::newRow("keypad enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << 0
                                      << QStringLiteral("\r") << QStringLiteral("RETURN");
        QTest::newRow("shift return") << int(Qt::Key_Return) << shift << 0 << QStringLiteral("\r")
                                      << QStringLiteral("MAJ-RETURN");
        QTest::newRow("escape") << int(Qt::Key_Escape) << 0 << 0 << QStringLiteral("\x1b")
                                << QStringLiteral("ESCAPE");
        QTest::newRow("f12") << int(Qt::Key_F12) << 0 << 0 << QString() << QStringLiteral("F12");
        QTest::newRow("ctrl f1 is no letter")
            << int(Qt::Key_F1) << ctrl << 67 << QString() << QString();
        QTest::newRow("f24") << int(Qt::Key_F24) << 0 << 0 << QString() << QStringLiteral("F24");
        QTest::newRow("arrows") << int(Qt::Key_Left) << 0 << 0 << QString()
                                << QStringLiteral("LEFT");
        // Without modifiers the name is the character exactly as typed, case included; with Shift
        // the typed character follows MAJ-.
        QTest::newRow("plain letter as typed")
            << int(Qt::Key_Q) << 0 << 0 << QStringLiteral("q") << QStringLiteral("q");
        QTest::newRow("shift letter")
            << int(Qt::Key_Q) << shift << 0 << QStringLiteral("Q") << QStringLiteral("MAJ-Q");
        QTest::newRow("typed symbol")
            << int(Qt::Key_Dollar) << shift << 0 << QStringLiteral("$") << QStringLiteral("MAJ-$");
        QTest::newRow("control alone")
            << int(Qt::Key_Control) << ctrl << 0 << QString() << QString();
        // Ctrl+Space gives no name even though it types a space.
        QTest::newRow("ctrl with other key")
            << int(Qt::Key_Space) << ctrl << 0 << QStringLiteral(" ") << QString();

        // In a chord the digit row is named by place, whatever the key types there.
        QTest::newRow("ctrl shift 1") << int(Qt::Key_Exclam) << (ctrl | shift) << 10
                                      << QStringLiteral("!") << QStringLiteral("CTRL-MAJ-1");
        // Going by these rows, scan codes 10 to 19 are the digit row: 10 names 1, 14 names 5, 18
        // names 9 and 19 names 0.
        QTest::newRow("shift meta 5") << int(Qt::Key_Percent) << (shift | meta) << 14
                                      << QStringLiteral("%") << QStringLiteral("MAJ-CMD-5");
        QTest::newRow("azerty ctrl 1") << int(Qt::Key_Ampersand) << ctrl << 10
                                       << QStringLiteral("&") << QStringLiteral("CTRL-1");
        QTest::newRow("azerty ctrl 9") << int(Qt::Key_Ccedilla) << ctrl << 18 << QStringLiteral("ç")
                                       << QStringLiteral("CTRL-9");
        QTest::newRow("azerty alt 0")
            << int(Qt::Key_Agrave) << alt << 19 << QStringLiteral("à") << QStringLiteral("ALT-0");
        // Scan code 24 is outside the row, so Key_A still gives A.
        QTest::newRow("azerty ctrl a stays a letter")
            << int(Qt::Key_A) << ctrl << 24 << QString() << QStringLiteral("CTRL-A");
        // Scan codes 9 and 20 lie just outside the row, so Ctrl+Escape and Ctrl+Minus fall back to
        // the key and name nothing.
        QTest::newRow("ctrl escape before the row")
            << int(Qt::Key_Escape) << ctrl << 9 << QString() << QString();
        QTest::newRow("ctrl minus after the row")
            << int(Qt::Key_Minus) << ctrl << 20 << QStringLiteral("-") << QString();
        // Same press as ctrl shift 1 but with scan code 0: a synthetic event cannot be placed on
        // the row, so it names nothing.
        QTest::newRow("synthetic ctrl shift 1")
            << int(Qt::Key_Exclam) << (ctrl | shift) << 0 << QStringLiteral("!") << QString();
        // Without a chord, the typed character stays.
        QTest::newRow("shift 1 types")
            << int(Qt::Key_Exclam) << shift << 10 << QStringLiteral("!") << QStringLiteral("MAJ-!");
        // With no modifier the typed ampersand is the name itself, not the digit of its place.
        QTest::newRow("azerty 1 types")
            << int(Qt::Key_Ampersand) << 0 << 10 << QStringLiteral("&") << QStringLiteral("&");
        QTest::newRow("azerty shift 1 types")
            << int(Qt::Key_1) << shift << 10 << QStringLiteral("1") << QStringLiteral("MAJ-1");
    }
    void keyEvents()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(int, scanCode);
        QFETCH(QString, text);
        QFETCH(QString, name);
        // Native scan code comes from the row; native virtual key and native modifiers are both 0.
        const QKeyEvent event(QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers),
                              quint32(scanCode), 0, 0, text);
        QCOMPARE(Tx::ShorcutStrFromKeyEvent(&event), name);
    }

    // Stored names read as the desktop writes keys, in the interface language; the stored
    // form itself never changes.
    void display_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("french");
        // The empty stored name gets the tag nothing, so its row still has a readable name.
        const auto row = [](const char *stored, const char *english, const char *french) {
            QTest::newRow(*stored ? stored : "nothing")
                << QString::fromUtf8(stored) << QString::fromUtf8(english)
                << QString::fromUtf8(french);
        };
        row("CTRL-MAJ-1", "Ctrl+Shift+1", "Ctrl+Maj+1");
        row("CTRL-A", "Ctrl+A", "Ctrl+A");
        // A lower-case stored name displays the same as its upper-case form.
        row("ctrl-a", "Ctrl+A", "Ctrl+A");
        row("CTRL-CMD-ALT-5", "Ctrl+Alt+Super+5", "Ctrl+Alt+Super+5");
        row("MAJ-CMD-5", "Shift+Super+5", "Maj+Super+5");
        row("ALT-0", "Alt+0", "Alt+0");
        row("F5", "F5", "F5");
        row("RETURN", "Return", "Entrée");
        row("MAJ-RETURN", "Shift+Return", "Maj+Entrée");
        row("ESCAPE", "Esc", "Échap");
        row("LEFT", "Left", "Gauche");
        row("MAJ-RIGHT", "Shift+Right", "Maj+Droite");
        // A stored single space is shown by its word in each language.
        row(" ", "Space", "Espace");
        row("q", "Q", "Q");
        row("MAJ-$", "Shift+$", "Maj+$");
        row("-", "-", "-");
        // In MAJ-- the second dash is the key itself, shown after Shift+ or Maj+.
        row("MAJ--", "Shift+-", "Maj+-");
        row("", "", "");
    }
    void display()
    {
        QFETCH(QString, stored);
        QFETCH(QString, english);
        QFETCH(QString, french);
        // A fresh home for each row, with message files installed before any language is switched.
        TestHome home;
        home.installMessageFiles();
        for (const auto &[language, shown] : { std::pair { QStringLiteral("english"), english },
                                               std::pair { QStringLiteral("french"), french } }) {
            // The language is chosen by writing LanguageId, then Tx::LanguageManagement must run,
            // returning 0, before KeyNameDisplay reflects it.
            App::IniWrite(QStringLiteral("LanguageId"), language);
            QCOMPARE(Tx::LanguageManagement(), 0);
            QCOMPARE(Tx::KeyNameDisplay(stored), shown);
        }
        // Clearing the table keeps the last loaded language, French, from carrying over into later
        // rows or tests.
        App::LanguageTable().clear();
    }

    void codes()
    {
        // ShorcutStrFromKeyDown takes a key code, a character and a modifier set: 137 gives
        // ESCAPE, 97 with ssAlt gives ALT-a in lower case, and code 0 gives nothing even with
        // Shift.
        QCOMPARE(Tx::ShorcutStrFromKeyDown(137, QChar(), 0), QStringLiteral("ESCAPE"));
        QCOMPARE(Tx::ShorcutStrFromKeyDown(97, QChar(), Tx::ssAlt), QStringLiteral("ALT-a"));
        QCOMPARE(Tx::ShorcutStrFromKeyDown(0, QChar(), Tx::ssShift), QString());
    }
};

// Runs without a GUI application; the key events are only built and passed by pointer, never
// delivered.
QTEST_GUILESS_MAIN(TestKeyNames)
#include "tst_keynames.moc"
