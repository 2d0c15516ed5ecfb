// SPDX-License-Identifier: GPL-3.0-or-later
#include "editors/cCompliance.h"

#include "core/cApp.h"
#include "core/cAppSettings.h"
#include "core/cTx.h"
#include "documents/cAppMap.h"
#include "execution/cTxKeyName.h"
#include "localization/cLanguages.h"
#include "localization/cMessageIds.h"
#include "toolkit/cMyButtonStd.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QVBoxLayout>

// The notice text sits in a scroll area that fills the working area, above a button bar holding
// Decline (Escape) and Accept (Return).
TCompliance::TCompliance(QWidget *aOwner)
    : TModalBox(aOwner, Tx::NextUniqueTick())
{
    NameAs(QStringLiteral("TCompliance"));
    // Whenever the notice hides, the map view is laid out again.
    onBeforeHide = [this](TModal *) { beforeHide(); };

    auto *area = new QVBoxLayout(WorkingArea());
    area->setContentsMargins(0, 0, 0, 0);
    area->setSpacing(0);

    FContainer = new QScrollArea(WorkingArea());
    FContainer->setFrameShape(QFrame::NoFrame);
    FContainer->setWidgetResizable(true);
    // The form has no parent until setWidget, after which the scroll area owns it.
    auto *form = new QWidget;
    auto *column = new QVBoxLayout(form);
    column->setContentsMargins(15, 15, 15, 15);
    FCompliance = new QPlainTextEdit(form);
    FCompliance->setObjectName(QStringLiteral("FCompliance"));
    FCompliance->setWordWrapMode(QTextOption::WordWrap);
    FCompliance->setReadOnly(true);
    // Read-only and without focus, the text cannot be edited or selected by keyboard.
    FCompliance->setFocusPolicy(Qt::NoFocus);
    column->addWidget(FCompliance);
    FContainer->setWidget(form);
    area->addWidget(FContainer, 1);

    QWidget *bar = addRecordButtons(area);

    // The buttons are one and a half standard widths, e.g. 80 becomes 120.
    constexpr int buttonWidth = App::BtnStdWidth * 3 / 2;
    const auto addButton = [bar](const QString &name, int caption, const QString &key) {
        auto *button = new TMyButtonStd(bar);
        button->setObjectName(name);
        button->setFixedWidth(buttonWidth);
        button->setText(App::msg(caption));
        button->setShortcut(key);
        return button;
    };
    FRecordQuit = addButton(QStringLiteral("FRecordQuit"), Msg::Decline, KeyName::Escape);
    FRecordQuit->onSimpleClick = [this](QObject *) { Decline(); };
    FRecordSave = addButton(QStringLiteral("FRecordSave"), Msg::Accept, KeyName::Return);
    FRecordSave->onSimpleClick = [this](QObject *) { RecordSave(); };

    auto *strip = new QHBoxLayout(bar);
    strip->setContentsMargins(0, 9, 10, 10);
    strip->setSpacing(10);
    strip->addStretch();
    strip->addWidget(FRecordQuit);
    strip->addWidget(FRecordSave);

    showNewContent();
    Box()->resize(MyWidth, MyHeight);
    RecordShow();
}

// Both conditions must hold. Before any language is stored, the notice is not required yet, even
// if it was never accepted.
bool TCompliance::Required()
{
    return !App::IniRead(App::Setting::LanguageId).isEmpty()
        && App::IniRead(App::Setting::Compliance).isEmpty();
}

// Takes no commands.
void TCompliance::CommandExecute(const QString &, const QString &, const QString &) { }

// Does nothing.
void TCompliance::ShowMe(const QString &) { }

void TCompliance::RecordShow()
{
    FCompliance->clear();
    // The message marks line breaks with "<br>", which a plain text view would show literally.
    // "a<br>b" becomes two lines.
    FCompliance->setPlainText(
        App::msg(Msg::ComplianceText).replace(QStringLiteral("<br>"), QStringLiteral("\r")));
}

bool TCompliance::RecordSave()
{
    // Once "-1" is stored, Required returns false at every later start.
    App::IniWrite(App::Setting::Compliance, QStringLiteral("-1"));
    // Closes through the same path as a click on the close button, with the Accept button as
    // sender.
    BtnCloseClick(FRecordSave);
    return false;
}

void TCompliance::Decline()
{
    // The notice closes first; the program ends when the posted Quit event is handled.
    CloseMe(QString());
    // Posted, so that the click ends before the event loop does.
    QCoreApplication::postEvent(QCoreApplication::instance(), new QEvent(QEvent::Quit));
}

// The main window lays out its view again: without the notice once it was accepted.
void TCompliance::beforeHide() { App::MapViewRefresh(); }
