// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/ScopedHook.h"
#include "common/TestFiles.h"
#include "common/TestPixels.h"
#include "common/TestUiHome.h"
#include "core/cAppWindow.h"
#include "documents/cJson.h"
#include "localization/cLanguages.h"
#include "toolkit/cAppModal.h"
#include "toolkit/cDialogBox.h"
#include "toolkit/cLabelHTML.h"
#include "toolkit/cMenuCombo.h"
#include "toolkit/cMyButton.h"
#include "toolkit/cMyButtonMenu.h"
#include "toolkit/cMyButtonStd.h"
#include "toolkit/cTxBox.h"
#include "toolkit/cTxCommand.h"

#include <QDir>
#include <QGraphicsEffect>
#include <QLabel>
#include <QtTest>

#include <memory>
#include <optional>

// Renders every look of the toolkit to PNG files in the build folder (renders/), so that
// anyone can look at them, and checks the pixels that make each look.
class TestRenders : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { m_folder = renderFolder(); }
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
        // The colour that marks each kind's icon.
        QTest::addColumn<QColor>("iconColour");
        const std::pair<const char *, QColor> kinds[] = {
            { "alert", QColor(0xF5, 0xA6, 0x23) },
            { "info", QColor(0x15, 0x9B, 0xAF) },
            { "question", QColor(0x2F, 0x7B, 0xE0) },
        };
        for (const auto &[kind, colour] : kinds) {
            QTest::addRow("%s-short", kind) << QString::fromLatin1(kind) << false << colour;
            QTest::addRow("%s-long", kind) << QString::fromLatin1(kind) << true << colour;
        }
    }
    void boxes()
    {
        QFETCH(QString, kind);
        QFETCH(bool, longText);
        QFETCH(QColor, iconColour);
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
        QVERIFY(TestPixels::waitShown(box));
        QCOMPARE(box->Box()->width(), 400);
        QVERIFY(longText ? box->Box()->height() > 280 : box->Box()->height() == 280);
        const QPixmap picture = m_window->grab();
        save(picture, QString::fromLatin1(QTest::currentDataTag()));
        const QImage image = picture.toImage();

        QCOMPARE(TestPixels::frameGaps(image, placeIn(box->Box())), 0);
        QLabel *icon = nullptr;
        for (QLabel *label : box->findChildren<QLabel *>()) {
            if (label != box->Msg() && label->size() == QSize(44, 44))
                icon = label;
        }
        QVERIFY(icon);
        QVERIFY(TestPixels::ofColour(image, placeIn(icon), iconColour) > 400);
        QVERIFY(TestPixels::inkOver(image, placeIn(box->Msg()), Qt::white) > 100);
        // Each answer shows its title.
        const QList<TMyButtonStd *> answers = box->findChildren<TMyButtonStd *>();
        QCOMPARE(answers.size(), kind == QStringLiteral("question") ? 2 : 1);
        for (const TMyButtonStd *answer : answers)
            QVERIFY(TestPixels::ofColour(image, placeIn(answer), Qt::black, 96) > 20);
    }

    void titledBox()
    {
        auto *panel = new TModalBox(m_window.get(), 0);
        panel->setCaption(QStringLiteral("Shortcut settings"));
        panel->Box()->resize(420, 300);
        QCOMPARE(panel->CaptionHeight(), 32);
        const QPixmap picture = m_window->grab();
        save(picture, QStringLiteral("titled-box"));
        const QImage image = picture.toImage();
        QCOMPARE(TestPixels::frameGaps(image, placeIn(panel->Box())), 0);
        // The caption on the left of its bar, the dark close cross on the right.
        const QRect bar = placeIn(panel->CaptionBar());
        QVERIFY(TestPixels::inkOver(image, bar.adjusted(0, 0, -bar.width() / 2, 0), Qt::white)
                > 100);
        QVERIFY(TestPixels::ofColour(image, placeIn(panel->GetBtnClose()), Qt::black, 128) > 30);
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
        const QPixmap picture = m_window->grab();
        save(picture, QStringLiteral("menu"));
        const QImage image = picture.toImage();
        QCOMPARE(TestPixels::frameGaps(image, placeIn(menu->Box())), 0);
        // The first entry is lit, the others white; each shows its title in black, and the
        // separator shows nothing.
        const QList<TMyButtonMenu *> entries = menu->Box()->findChildren<TMyButtonMenu *>();
        QCOMPARE(entries.size(), 5);
        for (const TMyButtonMenu *entry : entries) {
            const QRect area = placeIn(entry);
            const int half = area.width() * area.height() / 2;
            const QColor background = entry == entries.first()
                ? QColor::fromRgba(TMyButton::HoverColor)
                : QColor(Qt::white);
            QVERIFY2(TestPixels::ofColour(image, area, background, 8) > half,
                     qPrintable(entry->Title()));
            QCOMPARE(TestPixels::ofColour(image, area, Qt::black, 96) > 30, !entry->IsSeparator());
        }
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
        // Each button: its state's colour in the corners the gear leaves free, the white gear
        // over the middle.
        const QImage image = picture.toImage();
        const uint32_t colours[] = { 0xFF1E90FF, TMyButton::HoverColor, TMyButton::PressedColor,
                                     0xFF1E90FF };
        for (int i = 0; i < states.size(); ++i) {
            const QRect button(8 + i * 72, 8, 64, 64);
            const QRect corner(button.topLeft() + QPoint(3, 3), QSize(4, 4));
            QVERIFY2(TestPixels::ofColour(image, corner, QColor::fromRgba(colours[i]), 8) == 16,
                     qPrintable(states[i]));
            QVERIFY2(TestPixels::ofColour(image, button.adjusted(8, 8, -8, -8), Qt::white, 24)
                         > 1000,
                     qPrintable(states[i]));
        }
    }

private:
    void save(const QPixmap &picture, const QString &name)
    {
        QVERIFY(!picture.isNull());
        QVERIFY(picture.save(QDir(m_folder).filePath(name + QStringLiteral(".png"))));
    }

    QRect placeIn(const QWidget *widget) const
    {
        return TestPixels::placeIn(widget, m_window.get());
    }

    std::optional<ScopedHook<QObject *>> m_mainForm;
    QString m_folder;
    std::unique_ptr<TestUiHome> m_home;
    std::unique_ptr<QWidget> m_window;
};

QTEST_MAIN(TestRenders)
#include "tst_renders.moc"
