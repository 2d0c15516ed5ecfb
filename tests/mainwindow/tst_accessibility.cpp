// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/TestMainWindowHome.h"
#include "common/TestRecords.h"
#include "core/cApp.h"
#include "documents/cMap.h"
#include "editors/cParameter.h"
#include "editors/cParametersManagement.h"
#include "editors/cPasswordGet.h"
#include "editors/cPasswordSet.h"
#include "editors/cSharePreview.h"
#include "localization/cChooseLanguage.h"
#include "localization/cLanguages.h"
#include "mainwindow/cAppEditors.h"
#include "mainwindow/cShortcut.h"
#include "mainwindow/mainform.h"
#include "toolkit/cAppModal.h"
#include "toolkit/cDialogBox.h"
#include "toolkit/cMyButton.h"
#include "toolkit/cTxBox.h"
#include "toolkit/cTxCommand.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QDir>
#include <QLabel>
#include <QtTest>

#include <memory>

namespace {

// What a screen reader or a GUI robot finds wrong in a panel: controls it cannot name, and
// buttons it cannot press.
QStringList unreachable(QWidget *root)
{
    QStringList faults;
    QList<QWidget *> widgets = root->findChildren<QWidget *>();
    widgets.prepend(root);
    for (QWidget *widget : std::as_const(widgets)) {
        if (!widget->isVisible())
            continue;
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(widget);
        const bool button = qobject_cast<QAbstractButton *>(widget)
            || (qobject_cast<TMyButton *>(widget) && accessible->role() == QAccessible::Button);
        if (!button && widget->focusPolicy() == Qt::NoFocus)
            continue;
        const QString what = QString::fromLatin1(widget->metaObject()->className())
            + QLatin1Char(' ') + widget->objectName();
        if (accessible->text(QAccessible::Name).trimmed().isEmpty())
            faults.append(what + QStringLiteral(" has no name"));
        // A disabled button offers nothing until it is enabled; a check box toggles.
        QAccessibleActionInterface *actions = accessible->actionInterface();
        const QStringList names = actions ? actions->actionNames() : QStringList();
        if (button && widget->isEnabled()
            && !names.contains(QAccessibleActionInterface::pressAction())
            && !names.contains(QAccessibleActionInterface::toggleAction()))
            faults.append(what + QStringLiteral(" cannot be pressed"));
    }
    return faults;
}

QString shortcutRecord()
{
    return newShortcut(
        { { "title", QStringLiteral("Mail") }, { "afteractionnothing", QStringLiteral("-1") } });
}

} // namespace

// Every control of every panel is known to assistive technology by a name, and every button
// can be pressed through it.
class TestAccessibility : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_home = std::make_unique<TestMainWindowHome>();
        const QString path = m_home->file(QStringLiteral("maps/a.keyloft"));
        QDir().mkpath(m_home->file(QStringLiteral("maps")));
        TMap map(path);
        map.UpdateShortcut(shortcutRecord());
        m_window = std::make_unique<TFmainform>(QStringList { path });
        QVERIFY(!m_window->StartFailed());
        QTRY_VERIFY(m_window->MapCur());
        QTRY_VERIFY(!m_window->ViewContent()->findChildren<TShortcut *>().isEmpty());
    }
    void cleanup()
    {
        m_window.reset();
        m_home.reset();
    }

    void panels_data()
    {
        QTest::addColumn<QString>("panel");
        QTest::newRow("main window") << QString();
        QTest::newRow("shortcut editor") << QStringLiteral("editor");
        QTest::newRow("alert over the editor") << QStringLiteral("alert");
        QTest::newRow("question") << QStringLiteral("question");
        QTest::newRow("new password") << QStringLiteral("password set");
        QTest::newRow("password prompt") << QStringLiteral("password get");
        QTest::newRow("language menu") << QStringLiteral("menu");
        QTest::newRow("map settings") << QStringLiteral("map settings");
        QTest::newRow("map parameters") << QStringLiteral("map parameters");
        QTest::newRow("imported shortcut's preview") << QStringLiteral("shortcut preview");
        QTest::newRow("map preview") << QStringLiteral("map preview");
    }
    void panels()
    {
        QFETCH(QString, panel);
        TJson command;
        command.DataSet(QStringLiteral("targetname"), m_window->objectName());
        command.DataSet(QStringLiteral("procname"), QStringLiteral("passwordrequired"));
        command.DataSet(QStringLiteral("fullfilepath"), m_window->MapCur()->FullFilePath());
        TJson buttons;
        Tx::addcommand(buttons, m_window->objectName(), QString(), App::msg(16), QString(),
                       QStringLiteral("RETURN"));
        Tx::addcommand(buttons, m_window->objectName(), QString(), App::msg(17), QString(),
                       QStringLiteral("ESCAPE"));
        if (panel == QStringLiteral("editor") || panel == QStringLiteral("alert"))
            App::ShortcutSettingsShow(m_window->ViewContent()->findChild<TShortcut *>());
        if (panel == QStringLiteral("alert"))
            Tx::boxAlert(QStringLiteral("Something <b>went</b> wrong"));
        else if (panel == QStringLiteral("question"))
            Tx::boxQuestion(QStringLiteral("Go on?"), buttons.JSonString());
        else if (panel == QStringLiteral("password set"))
            new TPasswordSet(m_window.get(), command.JSonString());
        else if (panel == QStringLiteral("password get"))
            new TPasswordGet(m_window.get(), command.JSonString());
        else if (panel == QStringLiteral("menu"))
            Tx::ChooseLanguage(command.JSonString());
        else if (panel == QStringLiteral("shortcut preview"))
            new TSharePreview(m_window.get(), shortcutRecord());
        else if (panel == QStringLiteral("map preview"))
            new TSharePreview(m_window.get(), *m_window->MapCur(),
                              { m_window->MapCur()->ShortcutText(0) });
        else if (panel.startsWith(QStringLiteral("map ")))
            App::MapSettingsShow();
        if (panel == QStringLiteral("map parameters")) {
            // With a row to name, in the list and picked into the form.
            m_window->MapCur()->UpdateParams(
                QString(),
                TJson::FromPairs({ { QStringLiteral("name"), QStringLiteral("[site]") },
                                   { QStringLiteral("value"), QStringLiteral("example.org") } }));
            auto *parameters = new TParametersManagement(App::ModalGetCurrent());
            TParameter::Rows(parameters->ParametersMap()).at(0)->selfClick(nullptr);
        }

        TModal *open = App::ModalGetCurrent();
        QCOMPARE(open != nullptr, !panel.isEmpty());
        QWidget *root = open ? static_cast<QWidget *>(open) : m_window.get();
        const QStringList faults = unreachable(root);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));
        if (open)
            QVERIFY(!QAccessible::queryAccessibleInterface(open)
                         ->text(QAccessible::Name)
                         .trimmed()
                         .isEmpty());
    }

    // A message box is known by its text, without the markup.
    void messageBoxByItsText()
    {
        Tx::boxAlert(QStringLiteral("Something <b>went</b> wrong"));
        QCOMPARE(
            QAccessible::queryAccessibleInterface(App::ModalGetCurrent())->text(QAccessible::Name),
            QStringLiteral("Something went wrong"));
    }

    // A shortcut tile's settings button is painted by the tile: the tile offers it as an
    // action of its own.
    void tileOffersItsSettings()
    {
        auto *tile = m_window->ViewContent()->findChild<TShortcut *>();
        QAccessibleActionInterface *actions =
            QAccessible::queryAccessibleInterface(tile)->actionInterface();
        QVERIFY(actions);
        QVERIFY(actions->actionNames().contains(App::msg(28)));
        actions->doAction(App::msg(28));
        QVERIFY(App::ModalGetCurrent());
    }

private:
    std::unique_ptr<TestMainWindowHome> m_home;
    std::unique_ptr<TFmainform> m_window;
};

QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
