// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/TestClock.h"
#include "toolkit/cMyButton.h"
#include "toolkit/cMyButtonStd.h"
#include "toolkit/cTank.h"

#include <QtTest>

namespace {

QRgb pixelAt(QWidget &widget, QPoint point) { return widget.grab().toImage().pixel(point); }

} // namespace

class TestButtons : public QObject
{
    Q_OBJECT

private slots:
    // A second click within a second of the last accepted one is taken for a double click.
    void doubleClickGuard_data()
    {
        QTest::addColumn<bool>("noTimeout");
        QTest::addColumn<int>("pause");
        QTest::addColumn<int>("runs");
        QTest::newRow("at once") << false << 0 << 1;
        QTest::newRow("just under a second") << false << 999 << 1;
        QTest::newRow("a second later") << false << 1000 << 2;
        QTest::newRow("no timeout") << true << 0 << 2;
    }
    void doubleClickGuard()
    {
        QFETCH(bool, noTimeout);
        QFETCH(int, pause);
        QFETCH(int, runs);
        TestClock clock;
        TMyButton button;
        button.resize(100, 40);
        button.show();
        button.setNoTimeout(noTimeout);
        int count = 0;
        button.onSimpleClick = [&](QObject *) { ++count; };
        QTest::mouseClick(&button, Qt::LeftButton);
        clock.advance(uint32_t(pause));
        QTest::mouseClick(&button, Qt::LeftButton);
        QCOMPARE(count, runs);
    }

    void disabledButton()
    {
        TMyButton button;
        button.resize(60, 40);
        button.setBackgroundColor(0xFF1E90FF);
        int count = 0;
        button.onSimpleClick = [&](QObject *) { ++count; };
        button.setDisabled(true);
        QEvent enter(QEvent::Enter);
        QApplication::sendEvent(&button, &enter);
        QCOMPARE(button.BackgroundColorCur(), 0xFF1E90FF);
        // Painted in its resting colour, corners square.
        QCOMPARE(pixelAt(button, QPoint(30, 20)), QColor(0xFF1E90FF).rgba());
        QCOMPARE(pixelAt(button, QPoint(0, 0)), QColor(0xFF1E90FF).rgba());
        button.selfClick(&button);
        QCOMPARE(count, 0);

        button.setDisabled(false);
        QVERIFY(pixelAt(button, QPoint(0, 0)) != QColor(0xFF1E90FF).rgba());
    }

    void looks_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<uint>("color");
        QTest::newRow("rest") << QStringLiteral("rest") << uint(0xFF228B22);
        QTest::newRow("hover") << QStringLiteral("hover") << uint(TMyButton::HoverColor);
        QTest::newRow("pressed") << QStringLiteral("pressed") << uint(TMyButton::PressedColor);
        QTest::newRow("left") << QStringLiteral("left") << uint(0xFF228B22);
    }
    void looks()
    {
        QFETCH(QString, state);
        QFETCH(uint, color);
        TTank tank;
        TMyButton button;
        button.resize(80, 80);
        button.setBackgroundColor(0xFF228B22);
        button.setImageName(QStringLiteral("not in the bank"));
        button.show();
        if (state != QStringLiteral("rest"))
            QTest::mouseMove(&button, QPoint(40, 40));
        if (state == QStringLiteral("pressed"))
            QTest::mousePress(&button, Qt::LeftButton, {}, QPoint(40, 40));
        if (state == QStringLiteral("left")) {
            QEvent leave(QEvent::Leave);
            QApplication::sendEvent(&button, &leave);
        }
        QCOMPARE(pixelAt(button, QPoint(40, 40)), QRgb(color));

        // A picture of the bank is drawn inset by 2 over the background.
        button.setImageName(QStringLiteral("close"));
        QCOMPARE(pixelAt(button, QPoint(1, 40)), QRgb(color));
        QVERIFY(pixelAt(button, QPoint(40, 40)) != QRgb(color));
    }

    void stdButton()
    {
        TMyButtonStd button;
        QCOMPARE(button.size(), QSize(100, 40));
        QCOMPARE(button.focusPolicy(), Qt::NoFocus);
        button.setCommand(QStringLiteral(
            "{\"targetname\":\"t\",\"procname\":\"p\",\"title\":\"OK\",\"param\":\"x\"}"));
        button.setCommand(
            QStringLiteral("{\"targetname\":\"\",\"procname\":\"q\",\"title\":\"\"}"));
        QCOMPARE(button.text(), QStringLiteral("OK"));
        QCOMPARE(button.TargetName(), QStringLiteral("t"));
        QCOMPARE(button.ProcName(), QStringLiteral("q"));
        QCOMPARE(button.Param(), QStringLiteral("x"));

        int count = 0;
        button.onSimpleClick = [&](QObject *) { ++count; };
        button.click();
        QCOMPARE(count, 0); // hidden
        button.show();
        button.click();
        button.click();
        QCOMPARE(count, 1);
    }
};

QTEST_MAIN(TestButtons)
#include "tst_buttons.moc"
