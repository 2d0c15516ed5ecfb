// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/TestFiles.h"
#include "common/TestMainWindowHome.h"
#include "common/TestMapWindow.h"
#include "common/TestPixels.h"
#include "common/TestRecords.h"
#include "core/cTxColor.h"
#include "mainwindow/cAppEditors.h"
#include "mainwindow/mainform.h"
#include "toolkit/cAppModal.h"
#include "toolkit/cTxBox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGraphicsEffect>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QtTest>

#include <memory>

namespace {

// A dark desktop theme as a desktop hands it to Qt: light texts on dark windows, fields
// and buttons, in every role.
QPalette darkDesktop()
{
    const std::pair<QPalette::ColorRole, QRgb> roles[] = {
        { QPalette::WindowText, 0xFFEEEEEC },    { QPalette::Button, 0xFF3A3A3A },
        { QPalette::Light, 0xFF505050 },         { QPalette::Midlight, 0xFF454545 },
        { QPalette::Dark, 0xFF1E1E1E },          { QPalette::Mid, 0xFF2A2A2A },
        { QPalette::Text, 0xFFEEEEEC },          { QPalette::BrightText, 0xFFFFFFFF },
        { QPalette::ButtonText, 0xFFEEEEEC },    { QPalette::Base, 0xFF2D2D2D },
        { QPalette::Window, 0xFF353535 },        { QPalette::Shadow, 0xFF000000 },
        { QPalette::Highlight, 0xFF15539E },     { QPalette::HighlightedText, 0xFFFFFFFF },
        { QPalette::Link, 0xFF8AB4F8 },          { QPalette::LinkVisited, 0xFFC58AF9 },
        { QPalette::AlternateBase, 0xFF383838 }, { QPalette::ToolTipBase, 0xFF262626 },
        { QPalette::ToolTipText, 0xFFEEEEEC },   { QPalette::PlaceholderText, 0xFF8F8F8F },
    };
    QPalette palette;
    for (const auto &[role, colour] : roles)
        palette.setColor(QPalette::All, role, QColor::fromRgba(colour));
    for (const QPalette::ColorRole role :
         { QPalette::WindowText, QPalette::Text, QPalette::ButtonText })
        palette.setColor(QPalette::Disabled, role, QColor(0x91, 0x91, 0x91));
    return palette;
}

// Where each text of a panel is drawn, in the panel's own coordinates, and what shows it:
// the text part of labels, buttons, check boxes, radio buttons, fields and choosers that
// show one and are in view.
QList<std::pair<QString, QRect>> textsOf(const QWidget *box)
{
    QList<std::pair<QString, QRect>> texts;
    for (const QWidget *widget : box->findChildren<QWidget *>()) {
        if (!widget->isVisible() || !widget->isEnabled())
            continue;
        QRect area;
        QStyleOptionButton button;
        button.initFrom(widget);
        if (const auto *label = qobject_cast<const QLabel *>(widget)) {
            if (!label->text().trimmed().isEmpty())
                area = label->contentsRect();
        } else if (qobject_cast<const QCheckBox *>(widget)) {
            area = widget->style()->subElementRect(QStyle::SE_CheckBoxContents, &button, widget);
        } else if (qobject_cast<const QRadioButton *>(widget)) {
            area = widget->style()->subElementRect(QStyle::SE_RadioButtonContents, &button, widget);
        } else if (const auto *push = qobject_cast<const QAbstractButton *>(widget)) {
            if (!push->text().isEmpty())
                area = push->rect().adjusted(4, 4, -4, -4);
        } else if (const auto *field = qobject_cast<const QLineEdit *>(widget)) {
            if (!field->text().isEmpty())
                area = field->rect().adjusted(3, 3, -3, -3);
        } else if (const auto *memo = qobject_cast<const QPlainTextEdit *>(widget)) {
            if (!memo->toPlainText().isEmpty())
                area = memo->viewport()->geometry();
        } else if (const auto *chooser = qobject_cast<const QComboBox *>(widget)) {
            QStyleOptionComboBox option;
            option.initFrom(chooser);
            area = chooser->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                    QStyle::SC_ComboBoxEditField, chooser);
        }
        // Only what shows whole: a row scrolled half out of view is no text to read.
        if (area.width() > 2 && area.height() > 2
            && QRegion(area).subtracted(widget->visibleRegion()).isEmpty())
            texts.append({ widget->objectName() + QLatin1Char(' ')
                               + QString::fromLatin1(widget->metaObject()->className()),
                           QRect(widget->mapTo(box, area.topLeft()), area.size()) });
    }
    return texts;
}

} // namespace

// Keyloft paints its boxes white and its window black. A desktop with a dark theme must not
// reach what Keyloft paints itself: its light texts on Keyloft's white would not read.
class TestDarkDesktop : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_light = QApplication::palette();
        m_home = std::make_unique<TestMainWindowHome>();
        QApplication::setPalette(darkDesktop());
    }
    void cleanup()
    {
        m_window.reset();
        m_home.reset();
        QApplication::setPalette(m_light);
    }

    // Each panel on a dark desktop: every text reads on what it is drawn on, and the panel
    // looks as it does on a light desktop.
    void panels_data()
    {
        QTest::addColumn<QString>("panel");
        for (const char *panel :
             { "shortcut editor", "application settings", "message box", "map settings" })
            QTest::newRow(panel) << QString::fromLatin1(panel);
    }
    void panels()
    {
        QFETCH(QString, panel);
        const QString path = m_home->file(QStringLiteral("maps/dark.keyloft"));
        writeOwnMap(path, { newShortcut(fullShortcutPairs()) });
        m_window = std::make_unique<TFmainform>(QStringList { path });
        QVERIFY(!m_window->StartFailed());
        QTRY_COMPARE(TestMapWindow::tiles(m_window.get()).size(), 1);

        if (panel == QStringLiteral("shortcut editor"))
            TestMapWindow::openEditor(TestMapWindow::tiles(m_window.get()).first());
        else if (panel == QStringLiteral("application settings"))
            App::AppSettingsShow();
        else if (panel == QStringLiteral("message box"))
            Tx::boxAlert(QStringLiteral("The map could not be saved.<br>Keyloft keeps your "
                                        "<b>changes</b>."));
        else
            App::MapSettingsShow();
        TModal *box = App::ModalGetCurrent();
        QVERIFY(box);
        QVERIFY(TestPixels::waitShown(box));

        // Through the window, as it shows: a message box fades in through an effect. The
        // grab lays out what was still to lay out, so the box's place is known after it.
        const QImage window = m_window->grab().toImage();
        const QRect place = TestPixels::placeIn(box->Box(), m_window.get());
        const QImage dark = window.copy(place);
        QVERIFY(dark.save(renderFolder() + QStringLiteral("/dark-desktop-")
                          + panel.replace(QLatin1Char(' '), QLatin1Char('-'))
                          + QStringLiteral(".png")));
        const QList<std::pair<QString, QRect>> texts = textsOf(box->Box());
        QVERIFY(texts.size() >= 2);
        for (const auto &[name, area] : texts) {
            const double contrast = TestPixels::textContrast(dark, area);
            QVERIFY2(contrast >= Tx::TextContrastMin,
                     qPrintable(name + QStringLiteral(": ") + QString::number(contrast)));
        }

        QApplication::setPalette(m_light);
        const QImage light = m_window->grab().toImage().copy(place);
        int differ = 0;
        for (int y = 0; y < dark.height(); ++y) {
            for (int x = 0; x < dark.width(); ++x)
                differ += dark.pixel(x, y) != light.pixel(x, y);
        }
        QCOMPARE(differ, 0);
    }

private:
    QPalette m_light;
    std::unique_ptr<TestMainWindowHome> m_home;
    std::unique_ptr<TFmainform> m_window;
};

QTEST_MAIN(TestDarkDesktop)
#include "tst_darkdesktop.moc"
