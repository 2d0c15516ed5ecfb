// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/MsgBoxRecorder.h"
#include "common/TestFiles.h"
#include "common/TestHome.h"
#include "core/cApp.h"
#include "core/cTx.h"
#include "core/cTxMsgBox.h"
#include "documents/cJson.h"
#include "localization/cLanguages.h"
#include "localization/cMsgs.h"

#include <QSet>
#include <QtTest>

#include <memory>

namespace {

// Prefix of every parse failure, put before the file path in the recorded box and in the reported
// error; errors() builds its expectations as this, the path and a CRLF, then the specific message.
const QString header = QStringLiteral("Enable to load resource file : ");

// Every number the interface asks for; each must have a text in every shipped language.
const QList<int> requiredNumbers = {
    3,   4,   10,  11,  12,  13,  14,  15,  16,  17,  18,  20,  21,  22,  23,  24,  25,  26,  27,
    28,  29,  30,  31,  32,  33,  34,  35,  36,  37,  38,  40,  41,  43,  44,  45,  46,  47,  48,
    49,  50,  51,  52,  53,  58,  60,  62,  64,  66,  67,  68,  70,  78,  79,  80,  81,  84,  88,
    89,  90,  91,  92,  94,  95,  96,  97,  100, 101, 102, 103, 104, 105, 106, 107, 109, 110, 111,
    113, 114, 115, 116, 117, 118, 119, 120, 121, 122, 123, 124, 125, 126, 127, 128, 129, 130, 131,
    132, 133, 134, 140, 141, 142, 150, 151, 153, 154, 155, 156, 157, 158, 160, 161, 162, 163, 164,
    165, 166, 170, 171, 172, 173, 180, 181, 182, 183, 184, 190, 191, 192, 193, 194, 195, 196, 197,
    198, 199, 200, 201, 202, 203, 204, 205, 206, 207, 208, 209, 210, 211, 220, 221, 222, 223, 224,
    227, 228, 229, 230, 250, 251, 252, 253, 254, 257, 270, 271, 272, 273, 274, 275, 276, 277, 300,
    390, 391, 392, 393, 394, 395, 396, 397, 398, 399, 400, 401, 402, 403
};

} // namespace

// Qt Test case for TMsgs, the numbered-text catalogue, and for the language choice made by
// Tx::LanguageManagement. Box texts are captured into m_boxes by a MsgBoxRecorder rather than
// shown, so tests can check exactly which boxes appeared.
class TestMsgs : public QObject
{
    Q_OBJECT

private slots:
    // Runs before every test function and every data row, so each row gets its own home folder and
    // an empty box list.
    void init()
    {
        m_home = std::make_unique<TestHome>();
        m_boxes.clear();
        // The recorder writes into m_boxes through a pointer, so it is created after the list is
        // cleared and, in cleanup, destroyed before anything else.
        m_recorder = std::make_unique<MsgBoxRecorder>(&m_boxes);
    }
    void cleanup()
    {
        // App::LanguageTable is shared by the whole program; clearing it keeps catalogues loaded
        // by one test from reaching the next, which languageChoice relies on when it expects
        // App::msg(3) to start empty.
        m_recorder.reset();
        App::LanguageTable().clear();
        m_home.reset();
    }

    // Columns are the raw file bytes, the number looked up and the text expected for it; an empty
    // QString means the number has no text.
    void parsing_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("text");
        // Number 3 carries the language id, as languageId() shows, and is otherwise an ordinary
        // line.
        QTest::newRow("basic") << QByteArray("1=Yes\r\n2=No\r\n3=english") << 2
                               << QStringLiteral("No");
        // A number absent from the file yields an empty text rather than a failed load.
        QTest::newRow("undefined") << QByteArray("1=Yes\r\n2=No\r\n3=english") << 4 << QString();
        // Only the first '=' separates number from text, so "5=a=b" gives "a=b".
        QTest::newRow("equals in the text") << QByteArray("5=a=b") << 5 << QStringLiteral("a=b");
        // An empty text reads the same as an undefined number.
        QTest::newRow("empty text") << QByteArray("11=x\r\n12=") << 12 << QString();
        // A leading apostrophe makes the line a comment, and the comment does not disturb the
        // ascending-order check for the line after it.
        QTest::newRow("comment") << QByteArray("'10=x\r\n11=y") << 10 << QString();
        QTest::newRow("indented comment") << QByteArray("   '10=x") << 10 << QString();
        // Lines without '=' and blank lines are skipped, and the text is trimmed: "11= z " gives
        // "z".
        QTest::newRow("no equals ignored")
            << QByteArray("hello\r\n\r\n11= z ") << 11 << QStringLiteral("z");
        // Unlike "repeated number" in errors_data, two lines numbered 0 load without error and the
        // later one wins.
        QTest::newRow("zeros replace")
            << QByteArray("0=a\r\n0=b\r\n1=c") << 0 << QStringLiteral("b");
        // Only CRLF ends a line: "1=a\n2=b" is one line, so number 1 gets "a\n2=b" and 2 stays
        // undefined.
        QTest::newRow("lone line feeds") << QByteArray("1=a\n2=b") << 1 << QStringLiteral("a\n2=b");
        QTest::newRow("byte-order mark") << QByteArray("\xEF\xBB\xBF"
                                                       "1=x")
                                         << 1 << QStringLiteral("x");
        // A negative number is skipped silently and does not count for the ascending order, so 1
        // may follow.
        QTest::newRow("negative ignored") << QByteArray("-4=x\r\n1=y") << 1 << QStringLiteral("y");
        // Asking beyond the highest number loaded returns an empty text.
        QTest::newRow("beyond the table") << QByteArray("1=y") << 1000 << QString();
    }
    void parsing()
    {
        QFETCH(QByteArray, content);
        QFETCH(int, number);
        QFETCH(QString, text);
        const QString path = m_home->file(QStringLiteral("test.keyloft-gui"));
        QVERIFY(writeBytes(path, content));
        QString error;
        // Create returns null on failure and then fills the error text, which QVERIFY2 prints.
        const std::unique_ptr<TMsgs> msgs = TMsgs::Create(path, &error);
        QVERIFY2(msgs, qPrintable(error));
        QCOMPARE(msgs->Msg(number), text);
        QCOMPARE(msgs->fullFilePath(), path);
        // A successful load raises no box.
        QVERIFY(m_boxes.isEmpty());
    }

    void languageId()
    {
        const QString path = m_home->file(QStringLiteral("test.keyloft-gui"));
        QVERIFY(writeBytes(path, "1=Yes\r\n2=No\r\n3=english\r\n"));
        // A null error pointer is accepted; this load succeeds, so nothing is written through it.
        const std::unique_ptr<TMsgs> msgs = TMsgs::Create(path, nullptr);
        QCOMPARE(msgs->LanguageId(), QStringLiteral("english"));
        // A default-constructed TMsgs holds no texts.
        QCOMPARE(TMsgs().Msg(1), QString());
    }

    // The box and the error hold the same message, except that for order errors the reported error
    // starts with a space the box lacks.
    void errors_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("error");
        const QString integer = QStringLiteral("No way to convert into integer prefix at : ");
        const QString order = QStringLiteral("Doesn't respect ascending order in messages at : ");
        // An empty number before '=' cannot be converted, and the whole offending line is quoted.
        QTest::newRow("empty number") << QByteArray("1=a\r\n=x") << integer + QStringLiteral("=x")
                                      << integer + QStringLiteral("=x");
        // Blanks are not trimmed from the number as they are from the text, so "7 " fails
        // conversion.
        QTest::newRow("blank before equals")
            << QByteArray("7 =x") << integer + QStringLiteral("7 =x")
            << integer + QStringLiteral("7 =x");
        QTest::newRow("letters") << QByteArray("1a=x") << integer + QStringLiteral("1a=x")
                                 << integer + QStringLiteral("1a=x");
        // 100000 is refused with the same conversion message as letters.
        QTest::newRow("too large") << QByteArray("100000=x") << integer + QStringLiteral("100000=x")
                                   << integer + QStringLiteral("100000=x");
        // A repeated number other than 0 breaks ascending order; the second of the two lines is
        // quoted.
        QTest::newRow("repeated number")
            << QByteArray("2=a\r\n2=b") << order + QStringLiteral("2=b")
            << QLatin1Char(' ') + order + QStringLiteral("2=b");
        QTest::newRow("descending") << QByteArray("5=a\r\n4=b") << order + QStringLiteral("4=b")
                                    << QLatin1Char(' ') + order + QStringLiteral("4=b");
    }
    void errors()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, box);
        QFETCH(QString, error);
        const QString path = m_home->file(QStringLiteral("bad.keyloft-gui"));
        QVERIFY(writeBytes(path, content));
        QString reported;
        // The failed load returns null and leaves exactly one box.
        QVERIFY(!TMsgs::Create(path, &reported));
        const QString start = header + path + QStringLiteral("\r\n");
        QCOMPARE(m_boxes, QStringList { start + box });
        QCOMPARE(reported, start + error);
    }

    void missingFile()
    {
        const QString path = m_home->file(QStringLiteral("none.keyloft-gui"));
        QString reported;
        QVERIFY(!TMsgs::Create(path, &reported));
        // A missing file is reported without the parse header and, unlike a parse error, shows no
        // box.
        QCOMPARE(reported, QStringLiteral("Doesn't exist : ") + path);
        QVERIFY(m_boxes.isEmpty());
    }

    // A failed reload leaves an empty table but keeps what identifies the catalogue.
    void failedRefreshEmptiesTable()
    {
        const QString path = m_home->file(QStringLiteral("x.keyloft-gui"));
        QVERIFY(writeBytes(path, "1=one\r\n3=xx"));
        const std::unique_ptr<TMsgs> msgs = TMsgs::Create(path, nullptr);
        // Rewritten in descending order so that the reload fails.
        QVERIFY(writeBytes(path, "2=a\r\n1=b"));
        QVERIFY(!msgs->Refresh(nullptr));
        // The text loaded earlier for number 1 is gone after the failed reload.
        QCOMPARE(msgs->Msg(1), QString());
        QCOMPARE(msgs->LanguageId(), QStringLiteral("xx"));
        QCOMPARE(msgs->fullFilePath(), path);
    }

    void languageChoice_data()
    {
        // LanguageId setting written before loading, and the text number 3 is expected to hold
        // afterwards.
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QString>("loaded");
        // Qt's own texts (the desktop's choosers, standard buttons) follow the language.
        QTest::addColumn<QString>("qtCancel");
        // No setting, or one naming a language without a file, falls back to English.
        QTest::newRow("none chosen")
            << QString() << QStringLiteral("english") << QStringLiteral("Cancel");
        QTest::newRow("french") << QStringLiteral("french") << QStringLiteral("french")
                                << QStringLiteral("Annuler");
        QTest::newRow("missing language")
            << QStringLiteral("klingon") << QStringLiteral("english") << QStringLiteral("Cancel");
    }
    void languageChoice()
    {
        QFETCH(QString, setting);
        QFETCH(QString, loaded);
        QFETCH(QString, qtCancel);
        // Before any catalogue is loaded, every number reads as empty.
        QCOMPARE(App::msg(3), QString());
        // Installs the message files into the test home; without them loading fails, as
        // noEnglishFile shows.
        m_home->installMessageFiles();
        App::IniWrite(QStringLiteral("LanguageId"), setting);
        QCOMPARE(Tx::LanguageManagement(), 0);
        QCOMPARE(App::msg(3), loaded);
        // Exactly one catalogue is loaded, even after a fallback.
        QCOMPARE(App::LanguageTable().size(), size_t(1));
        // Read back under a lower-case key, so keys match without regard to case; the setting
        // stays as written even when its language was missing.
        QCOMPARE(App::IniRead(QStringLiteral("languageid")), setting);
        // Qt's translator follows the chosen language: "Cancel" in the QPlatformTheme context
        // becomes "Annuler" for French.
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), qtCancel);
    }

    void noEnglishFile()
    {
        // With no message files installed, LanguageManagement returns 1 and shows a single box
        // naming the missing English file.
        QCOMPARE(Tx::LanguageManagement(), 1);
        QCOMPARE(m_boxes.size(), 1);
        QVERIFY(m_boxes.first().startsWith(QStringLiteral("Doesn't exist : ")));
        QVERIFY(m_boxes.first().endsWith(QStringLiteral("/resources/english.keyloft-gui")));
        QCOMPARE(App::msg(3), QString());
    }

    void refreshAllRereadsFiles()
    {
        m_home->installMessageFiles();
        Tx::LanguageManagement();
        // The one loaded catalogue keeps its file path, which the test rewrites on disk.
        const QString path = App::LanguageTable().front()->fullFilePath();
        // Number 3 now gives the language id "renamed"; the numbers stay ascending so the reread
        // succeeds.
        QVERIFY(writeBytes(path, "3=renamed\r\n10=Bye"));
        // Rereads the loaded catalogue from its file, so the new text for 10 becomes visible
        // without loading again.
        App::LanguagesRefreshAll();
        QCOMPARE(App::msg(10), QStringLiteral("Bye"));
    }

    // Keyloft's own message files load cleanly and cover every number in use.
    void shippedFiles_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("code");
        QTest::newRow("english") << QStringLiteral("english") << QStringLiteral("en");
        QTest::newRow("french") << QStringLiteral("french") << QStringLiteral("fr");
    }
    void shippedFiles()
    {
        QFETCH(QString, language);
        QFETCH(QString, code);
        // Reads the files from the source tree, not from a copy installed in the test home.
        const QString path = QStringLiteral(KEYLOFT_SOURCE_DIR "/resources/messages/") + language
            + QStringLiteral(".keyloft-gui");
        const QByteArray bytes = readBytes(path);
        // The parser splits only on CRLF, so every LF must belong to a CRLF pair and no CR may be
        // doubled.
        QVERIFY(!bytes.contains("\r\r"));
        QCOMPARE(bytes.count('\n'), bytes.count("\r\n"));
        // A number given twice means one of the two texts is never shown.
        QSet<QByteArray> numbers;
        // Compares the raw bytes before the first '=', so it also catches repeats the parser
        // accepts, such as a repeated 0.
        for (const QByteArray &line : bytes.split('\n')) {
            const QByteArray number = line.left(line.indexOf('='));
            // For a line without '=', indexOf gives -1 and left(-1) returns the whole line, so the
            // second test is what skips it; the empty line after a final CRLF is skipped by the
            // first.
            if (number.isEmpty() || line.indexOf('=') < 0)
                continue;
            QVERIFY2(!numbers.contains(number), number.constData());
            numbers.insert(number);
        }

        QString error;
        const std::unique_ptr<TMsgs> msgs = TMsgs::Create(path, &error);
        QVERIFY2(msgs, qPrintable(error));
        QCOMPARE(msgs->LanguageId(), language);
        // Number 4 holds the short language code, "en" or "fr".
        QCOMPARE(msgs->Msg(4), code);
        for (int number : requiredNumbers)
            QVERIFY2(!msgs->Msg(number).isEmpty(), qPrintable(QString::number(number)));

        // From number 500 up to the first empty text, each text is base64 of a UTF-8 JSON record
        // with a non-empty title. With AbortOnBase64DecodingErrors, any invalid character makes
        // the decode result false.
        int demonstrations = 0;
        for (int number = 500; !msgs->Msg(number).isEmpty(); ++number) {
            const auto decoded = QByteArray::fromBase64Encoding(
                msgs->Msg(number).toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
            QVERIFY(decoded);
            TJson record;
            QVERIFY(record.LoadFromStringChecked(QString::fromUtf8(*decoded)));
            QVERIFY(!record.DataGet(QStringLiteral("title")).isEmpty());
            ++demonstrations;
        }
        // At least four such records must be consecutive from 500, or the loop stops early and
        // this fails.
        QVERIFY(demonstrations >= 4);
    }

private:
    std::unique_ptr<TestHome> m_home;
    // Texts of the boxes shown during a test, in the order shown.
    QStringList m_boxes;
    std::unique_ptr<MsgBoxRecorder> m_recorder;
};

// Runs under a QCoreApplication with no GUI; the moc include is needed because the class declares
// Q_OBJECT inside this source file.
QTEST_GUILESS_MAIN(TestMsgs)
#include "tst_msgs.moc"
