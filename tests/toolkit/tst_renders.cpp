#include "common/ScopedHook.h"
#include "common/TestUiHome.h"
#include "core/cAppWindow.h"
#include "documents/cJson.h"
#include "localization/cLanguages.h"
#include "toolkit/cAppModal.h"
#include "toolkit/cDialogBox.h"
#include "toolkit/cMenuCombo.h"
#include "toolkit/cMyButton.h"
#include "toolkit/cTxBox.h"
#include "toolkit/cTxCommand.h"

#include <QDir>
#include <QGraphicsEffect>
#include <QtTest>

#include <memory>
#include <optional>

// Renders every look of the toolkit to PNG files in the build folder (renders/), so that
// anyone can look at them; checks sizes, not pixels.
class TestRenders : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        m_folder = QDir(QStringLiteral(KEYLOFT_BUILD_DIR)).filePath(QStringLiteral("renders"));
        QDir().mkpath(m_folder);
    }
    void init()
    {
        m_home = std::make_unique<TestUiHome>();
        m_window = std::make_unique<QWidget>();
        m_window->setObjectName(QStringLiteral("mainform1"));
        m_window->resize(640, 560);
        QPalette dark = m_window->palette();
        dark.setColor(QPalette::Window, QColor(0x20, 0x20, 0x20));
        m_window->setPalette(dark);
        m_window->setAutoFillBackground(true);
        m_window->show();
        m_mainForm.emplace(App::setMainForm, m_window.get());
    }
    void cleanup()
    {
        m_mainForm.reset();
        m_window.reset();
        m_home.reset();
    }

    void boxes_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("longText");
        for (const char *kind : { "alert", "info", "question" }) {
            QTest::addRow("%s-short", kind) << QString::fromLatin1(kind) << false;
            QTest::addRow("%s-long", kind) << QString::fromLatin1(kind) << true;
        }
    }
    void boxes()
    {
        QFETCH(QString, kind);
        QFETCH(bool, longText);
        const QString text = longText ? QStringLiteral("<b>The map could not be saved.</b><br>")
                + QStringLiteral("Keyloft keeps your changes in memory. ").repeated(12)
                + QStringLiteral("<br><a href=\"https://example.org/\">More about this</a>")
                                      : QStringLiteral("The map was saved.");
        if (kind == QStringLiteral("alert"))
            Tx::boxAlert(text);
        else if (kind == QStringLiteral("info"))
            Tx::boxInfo(text);
        else {
            TJson commands;
            Tx::addcommand(commands, QStringLiteral("mainform1"), QStringLiteral("yes"),
                           App::msg(11), QString(), QStringLiteral("RETURN"));
            Tx::addcommand(commands, QStringLiteral("mainform1"), QString(), App::msg(12),
                           QString(), QStringLiteral("ESCAPE"));
            Tx::boxQuestion(text, commands.JSonString());
        }
        auto *box = qobject_cast<TDialogBox *>(App::ModalGetCurrent());
        QVERIFY(box);
        QTRY_VERIFY(box->Box()->graphicsEffect()->property("opacity").toReal() == 1.0);
        QCOMPARE(box->Box()->width(), 400);
        QVERIFY(longText ? box->Box()->height() > 280 : box->Box()->height() == 280);
        save(m_window->grab(), QString::fromLatin1(QTest::currentDataTag()));
    }

    void titledBox()
    {
        auto *panel = new TModalBox(m_window.get(), 0);
        panel->setCaption(QStringLiteral("Shortcut settings"));
        panel->Box()->resize(420, 300);
        QCOMPARE(panel->CaptionHeight(), 32);
        save(m_window->grab(), QStringLiteral("titled-box"));
    }

    void menu()
    {
        TJson commands;
        for (const QString &title :
             { QStringLiteral("english"), QStringLiteral("french"), QString(),
               QStringLiteral("Open a map"), QStringLiteral("Quit") })
            Tx::addcommand(commands, title.isEmpty() ? QString() : QStringLiteral("mainform1"),
                           QStringLiteral("chooselanguage"), title, title, QString());
        auto *menu = new TMenuCombo(m_window.get(), commands.JSonString(), false, QString());
        QCOMPARE(menu->Box()->size(), QSize(300, 14 + 4 * 45 + 10));
        save(m_window->grab(), QStringLiteral("menu"));
    }

    void buttons()
    {
        QWidget strip;
        strip.resize(4 * 64 + 5 * 8, 80);
        strip.setAutoFillBackground(true);
        const QStringList states = { QStringLiteral("rest"), QStringLiteral("hover"),
                                     QStringLiteral("pressed"), QStringLiteral("disabled") };
        for (int i = 0; i < states.size(); ++i) {
            auto *button = new TMyButton(&strip);
            button->setGeometry(8 + i * 72, 8, 64, 64);
            button->setImageName(QStringLiteral("settings"));
            button->setBackgroundColor(0xFF1E90FF);
            if (states[i] == QStringLiteral("hover"))
                button->BackgroundDraw(TMyButton::HoverColor, QString());
            else if (states[i] == QStringLiteral("pressed"))
                button->BackgroundDraw(TMyButton::PressedColor, QString());
            else if (states[i] == QStringLiteral("disabled"))
                button->setDisabled(true);
        }
        strip.show();
        const QPixmap picture = strip.grab();
        QCOMPARE(picture.size(), strip.size());
        save(picture, QStringLiteral("buttons"));
    }

private:
    void save(const QPixmap &picture, const QString &name)
    {
        QVERIFY(!picture.isNull());
        QVERIFY(picture.save(QDir(m_folder).filePath(name + QStringLiteral(".png"))));
    }

    std::optional<ScopedHook<QObject *>> m_mainForm;
    QString m_folder;
    std::unique_ptr<TestUiHome> m_home;
    std::unique_ptr<QWidget> m_window;
};

QTEST_MAIN(TestRenders)
#include "tst_renders.moc"
