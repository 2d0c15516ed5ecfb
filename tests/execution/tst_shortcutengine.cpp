#include "common/TestFiles.h"
#include "common/TestMapHome.h"
#include "core/cApp.h"
#include "core/cTx.h"
#include "documents/cAppMap.h"
#include "documents/cJson.h"
#include "documents/cMap.h"
#include "execution/IShortcutEffects.h"
#include "execution/cShortcutEngine.h"
#include "localization/cLanguages.h"
#include "localization/cMessageIds.h"

#include <QtTest>

#include <memory>

namespace {

const QString target = QStringLiteral("tile7");

// Writes down every effect asked for, one line each, in order.
class RecordingEffects : public TiShortcutEffects
{
public:
    void ClipboardSet(const QString &aText) override
    {
        log << QStringLiteral("clipboard ") + aText;
    }
    void Open(const QString &aTarget) override { log << QStringLiteral("open ") + aTarget; }
    bool OpenWithApp(const QString &aAppFullPath, const QString &aTarget) override
    {
        log << QStringLiteral("open with ") + aAppFullPath + QLatin1Char(' ') + aTarget;
        return appStarts;
    }
    QString LocalFileWrite(const QString &aFolder, const QString &aStem, const QString &aSuffix,
                           const QByteArray &aContent) override
    {
        log << QStringLiteral("write ") + aSuffix + QLatin1Char(' ')
                + QString::fromUtf8(QByteArray(aContent).replace("\xEF\xBB\xBF", "<BOM>"));
        folder = aFolder;
        stem = aStem;
        return writable ? aFolder + aStem + QStringLiteral("1") + aSuffix : QString();
    }
    void InfoShow(const QString &aText) override { log << QStringLiteral("info ") + aText; }
    void QuestionAsk(const QString &aText, const QString &aCommands) override
    {
        log << QStringLiteral("ask");
        question = aText;
        commands = aCommands;
    }
    void AlertShow(const QString &aText) override { log << QStringLiteral("alert ") + aText; }
    void Minimise() override { log << QStringLiteral("minimise"); }
    void Quit() override { log << QStringLiteral("quit"); }

    QStringList log;
    QString question;
    QString commands;
    QString folder;
    QString stem;
    bool writable = true;
    bool appStarts = true;
};

// A record from "key=value" pairs.
QString record(const QStringList &pairs)
{
    TJson json;
    json.DataSet(QStringLiteral("id"), QStringLiteral("0"));
    json.DataSet(QStringLiteral("title"), QStringLiteral("Demo <b>"));
    for (const QString &pair : pairs)
        json.DataSet(pair.section(QLatin1Char('='), 0, 0), pair.section(QLatin1Char('='), 1));
    return json.JSonString();
}

// One button of a question's command list.
struct Button
{
    QString target;
    QString step;
    QString title;
    QString key;
};

Button button(const QString &commands, int index)
{
    const TJson list(commands);
    const TJson command(list.DataGet(QString::number(index)));
    return { command.DataGet(QStringLiteral("targetname")),
             command.DataGet(QStringLiteral("procname")), command.DataGet(QStringLiteral("title")),
             command.DataGet(QStringLiteral("shortcut")) };
}

QString withValue(int message, const QString &value)
{
    return App::msg(message).replace(QStringLiteral("[p1]"), value.toHtmlEscaped());
}

} // namespace

// The engine of a shortcut, against recorded effects: which questions it asks and what their
// buttons carry, what it does in which order, and what it refuses to do at all.
class TestShortcutEngine : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_home = std::make_unique<TestMapHome>();
        m_home->installMessageFiles();
        Tx::LanguageManagement();
    }
    void cleanup()
    {
        App::LanguageTable().clear();
        m_home.reset();
    }

    // Each question is answered Yes; the steps run only once every question is answered.
    // Rows: the questions asked, each as message, Yes's step, Yes's key and No's key.
    void questions_data()
    {
        QTest::addColumn<QStringList>("flags");
        QTest::addColumn<bool>("byKey");
        QTest::addColumn<QString>("map");
        QTest::addColumn<QStringList>("asked");
        const QString clickTime = QStringLiteral("security clickfinal - RETURN");
        const QString confirmation = QStringLiteral("81 execute RETURN ESCAPE");
        const QString runTime = QStringLiteral("security executeshowinfo RETURN ESCAPE");
        const QStringList shell = { QStringLiteral("executeinbash") };
        const QStringList chosenApp = { QStringLiteral("opendo"),
                                        QStringLiteral("openappopening") };
        const QString asks = QStringLiteral("asks");
        QTest::newRow("nothing to ask") << QStringList() << false << asks << QStringList();
        QTest::newRow("confirmation") << QStringList { QStringLiteral("confirmationdialog") }
                                      << false << asks << QStringList { confirmation };
        QTest::newRow("shell, clicked") << shell << false << asks << QStringList { clickTime };
        QTest::newRow("shell, by key") << shell << true << asks << QStringList();
        QTest::newRow("shell, questions off")
            << shell << false << QStringLiteral("quiet") << QStringList();
        QTest::newRow("shell, no map") << shell << false << QStringLiteral("none") << QStringList();
        QTest::newRow("local file") << QStringList { QStringLiteral("localfileexecuteinbash") }
                                    << true << asks << QStringList { runTime };
        QTest::newRow("chosen application")
            << chosenApp << false << asks << QStringList { runTime };
        QTest::newRow("chosen application, questions off")
            << chosenApp << true << QStringLiteral("quiet") << QStringList();
        QTest::newRow("default opener")
            << QStringList { QStringLiteral("opendo") } << false << asks << QStringList();
        const QStringList all = { QStringLiteral("executeinbash"),
                                  QStringLiteral("confirmationdialog"),
                                  QStringLiteral("localfileexecuteinbash") };
        QTest::newRow("all, clicked")
            << all << false << asks << QStringList { clickTime, confirmation, runTime };
        QTest::newRow("all, by key")
            << all << true << asks << QStringList { confirmation, runTime };
    }
    void questions()
    {
        QFETCH(QStringList, flags);
        QFETCH(bool, byKey);
        QFETCH(QString, map);
        QFETCH(QStringList, asked);
        if (map == QStringLiteral("quiet"))
            m_home->map().DataSet(QStringLiteral("securitymessagesshow"), QStringLiteral("0"));
        if (map == QStringLiteral("none"))
            App::setCurrentMap(nullptr);
        QStringList pairs = { QStringLiteral("clipboardpastedo=-1"),
                              QStringLiteral("clipboardpastetext=ran"),
                              QStringLiteral("open=https://example.org/"),
                              QStringLiteral("openappfullfilepath=/usr/bin/viewer"),
                              QStringLiteral("localfileextension=txt") };
        for (const QString &flag : flags)
            pairs << flag + QStringLiteral("=-1");
        RecordingEffects effects;
        const TShortcutEngine engine(effects, target, record(pairs));
        if (byKey)
            engine.Key(QStringLiteral("ctrl-k"), QStringLiteral("CTRL-K"));
        else
            engine.Click();

        // Security questions begin by naming the shortcut.
        const QString security = withValue(Msg::RunAsk, QStringLiteral("Demo <b>"));
        const auto kind = [&](const QString &question) {
            if (question == withValue(81, QStringLiteral("Demo <b>")))
                return QStringLiteral("81");
            return question.startsWith(security) ? QStringLiteral("security") : question;
        };
        QStringList seen;
        while (!effects.log.isEmpty() && effects.log.last() == QStringLiteral("ask")
               && seen.size() <= asked.size()) {
            const Button yes = button(effects.commands, 0);
            const Button no = button(effects.commands, 1);
            QCOMPARE(yes.target, target);
            QCOMPARE(no.target, target);
            QCOMPARE(yes.title, App::msg(16));
            QCOMPARE(no.title, App::msg(17));
            seen << QStringLiteral("%1 %2 %3 %4")
                        .arg(kind(effects.question), yes.step,
                             yes.key.isEmpty() ? QStringLiteral("-") : yes.key, no.key);
            // No carries no step, and an empty step does nothing.
            QCOMPARE(no.step, QString());
            const QStringList before = effects.log;
            engine.Run(no.step);
            QCOMPARE(effects.log, before);
            engine.Run(yes.step);
        }
        QCOMPARE(seen, asked);
        QCOMPARE(effects.log.indexOf(QStringLiteral("clipboard ran")), asked.size());
    }

    void keys_data()
    {
        QTest::addColumn<QString>("pressed");
        QTest::addColumn<QString>("bound");
        QTest::addColumn<bool>("runs");
        QTest::newRow("same, other case")
            << QStringLiteral("ctrl-maj-f5") << QStringLiteral("CTRL-MAJ-F5") << true;
        QTest::newRow("other key") << QStringLiteral("CTRL-J") << QStringLiteral("CTRL-K") << false;
        QTest::newRow("part of it") << QStringLiteral("CTRL") << QStringLiteral("CTRL-K") << false;
    }
    void keys()
    {
        QFETCH(QString, pressed);
        QFETCH(QString, bound);
        QFETCH(bool, runs);
        RecordingEffects effects;
        TShortcutEngine(effects, target, record({ QStringLiteral("clipboardpastedo=-1") }))
            .Key(pressed, bound);
        QCOMPARE(effects.log, runs ? QStringList { QStringLiteral("clipboard ") } : QStringList());
    }

    // Everything after the questions, placeholders replaced; "~" stands for the home folder
    // and "FILE" for the local file written.
    void actions_data()
    {
        QTest::addColumn<QStringList>("pairs");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("nothing flagged")
            << QStringList { QStringLiteral("open=/x"), QStringLiteral("clipboardpastetext=x") }
            << QStringList();
        QTest::newRow("every step, in order")
            << QStringList { QStringLiteral("afteractionclose=-1"),
                             QStringLiteral("afteractioninimize=-1"),
                             QStringLiteral("localfileexecuteinbash=-1"),
                             QStringLiteral("localfilecontent=echo {OS}"),
                             QStringLiteral("localfileextension=sh"),
                             QStringLiteral("opendo=-1"),
                             QStringLiteral("open= https://example.org/ ;\r\n{HOMEPATH}/b.txt;;"),
                             QStringLiteral("clipboardpastedo=-1"),
                             QStringLiteral("clipboardpastetext=on {OS}"),
                             QStringLiteral("showinfo=-1"),
                             QStringLiteral("showinfocontent=Info {OS}") }
            << QStringList { QStringLiteral("info Info OS-LINUX"),
                             QStringLiteral("clipboard on OS-LINUX"),
                             QStringLiteral("open https://example.org/ "),
                             QStringLiteral("open ~/b.txt"),
                             QStringLiteral("write .sh echo OS-LINUX"),
                             QStringLiteral("open FILE"),
                             QStringLiteral("minimise"),
                             QStringLiteral("quit") };
        QTest::newRow("chosen applications, no byte order mark")
            << QStringList { QStringLiteral("opendo=-1"),
                             QStringLiteral("open=https://example.org/"),
                             QStringLiteral("openappopening=-1"),
                             QStringLiteral("openappfullfilepath={HOMEPATH}/viewer"),
                             QStringLiteral("localfileexecuteinbash=-1"),
                             QStringLiteral("localfilenobom=-1"),
                             QStringLiteral("localfilecontent=x"),
                             QStringLiteral("localfileappopening=-1"),
                             QStringLiteral("localfileappfullfilepath={HOMEPATH}/runner") }
            << QStringList { QStringLiteral("open with ~/viewer https://example.org/"),
                             QStringLiteral("write  x"),
                             QStringLiteral("open with ~/runner FILE") };
        QTest::newRow("chosen application left empty")
            << QStringList { QStringLiteral("opendo=-1"), QStringLiteral("open=/x"),
                             QStringLiteral("openappopening=-1") }
            << QStringList { QStringLiteral("open /x") };
        // An existing file is handed over by its absolute path, so a leading "-" is harmless.
        QTest::newRow("file named like an option")
            << QStringList { QStringLiteral("opendo=-1"), QStringLiteral("open=-notes.txt") }
            << QStringList { QStringLiteral("open ~/-notes.txt") };
    }
    void actions()
    {
        QFETCH(QStringList, pairs);
        QFETCH(QStringList, expected);
        QVERIFY(writeBytes(m_home->file(QStringLiteral("-notes.txt")), "notes"));
        RecordingEffects effects;
        TShortcutEngine(effects, target, record(pairs)).Run(QStringLiteral("executeshowinfo"));
        if (!effects.stem.isEmpty()) {
            QCOMPARE(effects.folder, App::TempPath());
            QCOMPARE(effects.stem,
                     QStringLiteral("file")
                         + Tx::FormatDateInternalPattern(QDateTime::currentDateTime())
                         + QLatin1Char('-'));
        }
        const QString file = effects.folder + effects.stem + QStringLiteral("1")
            + (pairs.contains(QStringLiteral("localfileextension=sh")) ? QStringLiteral(".sh")
                                                                       : QString());
        expected.replaceInStrings(QStringLiteral("FILE"), file);
        expected.replaceInStrings(QStringLiteral(" ~/"),
                                  QLatin1Char(' ') + m_home->path() + QLatin1Char('/'));
        QCOMPARE(effects.log, expected);
    }

    // What the map asks for is checked before any step: a refusal is the one thing done.
    void refusals_data()
    {
        QTest::addColumn<QStringList>("pairs");
        QTest::addColumn<int>("message");
        QTest::addColumn<QString>("value");
        const QStringList localFile = { QStringLiteral("localfileexecuteinbash=-1") };
        const QStringList open = { QStringLiteral("opendo=-1"),
                                   QStringLiteral("openappfullfilepath=/usr/bin/python3") };
        QTest::newRow("extension climbs out")
            << localFile + QStringList { QStringLiteral("localfileextension=/../../victim") } << 164
            << QStringLiteral("/../../victim");
        QTest::newRow("extension of two parts")
            << localFile + QStringList { QStringLiteral("localfileextension=tar.gz") } << 164
            << QStringLiteral("tar.gz");
        QTest::newRow("extension like an option, trimmed")
            << localFile + QStringList { QStringLiteral("localfileextension= -sh ") } << 164
            << QStringLiteral("-sh");
        QTest::newRow("extension with markup")
            << localFile + QStringList { QStringLiteral("localfileextension=<b>sh</b>") } << 164
            << QStringLiteral("<b>sh</b>");
        QTest::newRow("option-like target after a good one")
            << open + QStringList { QStringLiteral("open=https://example.org/;-c<id>") } << 165
            << QStringLiteral("-c<id>");
        QTest::newRow("option-like target, chosen application") << open
                + QStringList { QStringLiteral("open=--help"), QStringLiteral("openappopening=-1") }
                                                                << 165 << QStringLiteral("--help");
        QTest::newRow("option-like once the map's parameter is in")
            << open + QStringList { QStringLiteral("open=[flags]") } << 165
            << QStringLiteral("--version");
    }
    void refusals()
    {
        QFETCH(QStringList, pairs);
        QFETCH(int, message);
        QFETCH(QString, value);
        pairs << QStringLiteral("clipboardpastedo=-1") << QStringLiteral("afteractioninimize=-1")
              << QStringLiteral("afteractionclose=-1");
        TJson parameter;
        parameter.DataSet(QStringLiteral("name"), QStringLiteral("[flags]"));
        parameter.DataSet(QStringLiteral("value"), QStringLiteral("--version"));
        m_home->map().UpdateParams(QString(), parameter.JSonString());
        RecordingEffects effects;
        TShortcutEngine(effects, target, record(pairs)).Run(QStringLiteral("executenow"));
        QCOMPARE(effects.log, QStringList { QStringLiteral("alert ") + withValue(message, value) });
    }

    // A chosen application that does not start is named, and nothing comes after it: not the
    // next target, not the local file, not the after-actions.
    void appNotStarted_data()
    {
        QTest::addColumn<QStringList>("pairs");
        QTest::addColumn<QStringList>("expected");
        const QString app = QStringLiteral("/opt/<none>/app");
        const QStringList after = { QStringLiteral("afteractioninimize=-1"),
                                    QStringLiteral("afteractionclose=-1") };
        const QString alert = QStringLiteral("ALERT");
        QTest::newRow("targets") << after
                + QStringList { QStringLiteral("opendo=-1"), QStringLiteral("open=/a;/b"),
                                QStringLiteral("openappopening=-1"),
                                QStringLiteral("openappfullfilepath=") + app,
                                QStringLiteral("localfileexecuteinbash=-1") }
                                 << QStringList { QStringLiteral("open with ") + app
                                                      + QStringLiteral(" /a"),
                                                  alert };
        QTest::newRow("local file")
            << after
                + QStringList { QStringLiteral("localfileexecuteinbash=-1"),
                                QStringLiteral("localfilenobom=-1"),
                                QStringLiteral("localfilecontent=x"),
                                QStringLiteral("localfileappopening=-1"),
                                QStringLiteral("localfileappfullfilepath=") + app }
            << QStringList { QStringLiteral("write  x"),
                             QStringLiteral("open with ") + app + QStringLiteral(" FILE"), alert };
    }
    void appNotStarted()
    {
        QFETCH(QStringList, pairs);
        QFETCH(QStringList, expected);
        RecordingEffects effects;
        effects.appStarts = false;
        TShortcutEngine(effects, target, record(pairs)).Run(QStringLiteral("executenow"));
        expected.replaceInStrings(QStringLiteral("FILE"),
                                  effects.folder + effects.stem + QStringLiteral("1"));
        expected.replaceInStrings(
            QStringLiteral("ALERT"),
            QStringLiteral("alert ")
                + withValue(Msg::AppNotStarted, QStringLiteral("/opt/<none>/app")));
        QCOMPARE(effects.log, expected);
    }

    // A local file that cannot be written is said so, and nothing comes after it.
    void localFileNotWritten()
    {
        RecordingEffects effects;
        effects.writable = false;
        TShortcutEngine(
            effects, target,
            record({ QStringLiteral("localfileexecuteinbash=-1"),
                     QStringLiteral("localfilenobom=-1"), QStringLiteral("localfilecontent=x"),
                     QStringLiteral("afteractioninimize=-1"),
                     QStringLiteral("afteractionclose=-1") }))
            .Run(QStringLiteral("executenow"));
        QCOMPARE(effects.log,
                 QStringList({ QStringLiteral("write  x"),
                               QStringLiteral("alert ") + withValue(166, App::TempPath()) }));
    }

private:
    std::unique_ptr<TestMapHome> m_home;
};

QTEST_GUILESS_MAIN(TestShortcutEngine)
#include "tst_shortcutengine.moc"
