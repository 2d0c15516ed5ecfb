#include "editors/cPasswordSet.h"

#include "core/cApp.h"
#include "core/cTx.h"
#include "documents/cJson.h"
#include "localization/cLanguages.h"
#include "toolkit/cMyButtonStd.h"
#include "toolkit/cTxBox.h"
#include "toolkit/cTxCommand.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QVBoxLayout>

#include <functional>

TPasswordSet::TPasswordSet(QWidget *AOwner, const QString &ajsonstr)
    : TModalBox(AOwner, Tx::NextUniqueTick())
    , CommandCur(std::make_unique<TJson>(ajsonstr))
{
    NameAs(QStringLiteral("TPasswordSet"));
    setCaption(App::msg(70));

    auto *area = new QVBoxLayout(WorkingArea());
    area->setContentsMargins(0, 0, 0, 0);
    area->setSpacing(0);

    FContainer = new QScrollArea(WorkingArea());
    FContainer->setFrameShape(QFrame::NoFrame);
    FContainer->setWidgetResizable(true);
    auto *form = new QWidget;
    auto *column = new QVBoxLayout(form);
    const auto addField = [this, form, column](int caption, const QString &name) {
        column->addWidget(new QLabel(App::msg(caption), form));
        auto *field = new QLineEdit(form);
        field->setObjectName(name);
        field->setEchoMode(QLineEdit::Password);
        connect(field, &QLineEdit::textChanged, this, [this] { setDataChange(true); });
        column->addWidget(field);
        return field;
    };
    FPassword = addField(227, QStringLiteral("FPassword"));
    FPasswordConfirm = addField(228, QStringLiteral("FPasswordConfirm"));
    column->addStretch();
    FContainer->setWidget(form);
    area->addWidget(FContainer, 1);

    QWidget *bar = addRecordButtons(area);

    // Created in the order Escape presses them: Quit is hidden while Cancel acts, so one
    // Escape never both clears and closes.
    const auto addButton = [bar](const QString &name, int caption, const QString &key,
                                 std::function<void()> action) {
        auto *button = new TMyButtonStd(bar);
        button->setObjectName(name);
        button->setText(App::msg(caption));
        button->setShortcut(key);
        button->onSimpleClick = [action = std::move(action)](QObject *) { action(); };
        return button;
    };
    FRecordQuit = addButton(QStringLiteral("FRecordQuit"), 10, QStringLiteral("ESCAPE"),
                            [this] { CloseMe(QString()); });
    FRecordSave = addButton(QStringLiteral("FRecordSave"), 12, QStringLiteral("RETURN"), [this] {
        if (RecordSave())
            CloseMe(QString());
    });
    FRecordCancel = addButton(QStringLiteral("FRecordCancel"), 13, QStringLiteral("ESCAPE"),
                              [this] { RecordShow(); });

    // Save and Quit share the right-hand place; only one of each pair is ever shown.
    auto *strip = new QHBoxLayout(bar);
    strip->setContentsMargins(0, 9, 10, 10);
    strip->setSpacing(20);
    strip->addStretch();
    strip->addWidget(FRecordCancel);
    strip->addWidget(FRecordSave);
    strip->addWidget(FRecordQuit);

    showNewContent();
    Box()->resize(MyWidth, MyHeight);
    RecordShow();
}

TPasswordSet::~TPasswordSet() = default;

void TPasswordSet::CommandExecute(const QString &, const QString &, const QString &) { }

void TPasswordSet::ShowMe(const QString &) { }

bool TPasswordSet::RecordSave()
{
    // Untrimmed: a stray blank in only one entry is a typing slip worth catching.
    if (FPassword->text() != FPasswordConfirm->text()) {
        Tx::boxAlert(App::msg(229));
        FPassword->setFocus();
        return false;
    }
    TJson answer;
    answer.DataSet(QStringLiteral("procname"), QStringLiteral("passworcurset"));
    answer.DataSet(QStringLiteral("password"), FPassword->text().trimmed());
    Tx::CommandExecute(CommandCur->DataGet(QStringLiteral("targetname")),
                       CommandCur->DataGet(QStringLiteral("procname")), answer.JSonString(),
                       QString());
    setDataChange(false);
    return true;
}

bool TPasswordSet::RecordShow()
{
    FPassword->clear();
    FPasswordConfirm->clear();
    FPassword->setFocus();
    setDataChange(false);
    return true;
}

void TPasswordSet::setDataChange(bool aValue)
{
    FDataChange = aValue;
    FRecordSave->setVisible(aValue);
    FRecordCancel->setVisible(aValue);
    FRecordQuit->setVisible(!aValue);
}
