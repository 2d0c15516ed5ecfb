#include "editors/cPasswordGet.h"

#include "core/cApp.h"
#include "core/cTx.h"
#include "documents/cJson.h"
#include "localization/cLanguages.h"
#include "toolkit/cMyButtonStd.h"
#include "toolkit/cTxCommand.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QVBoxLayout>

TPasswordGet::TPasswordGet(QWidget *AOwner, const QString &ajsonstr)
    : TModalBox(AOwner, Tx::NextUniqueTick())
    , CommandCur(std::make_unique<TJson>(ajsonstr))
{
    NameAs(QStringLiteral("TPasswordGet"));
    setCaption(App::msg(70));

    auto *area = new QVBoxLayout(WorkingArea());
    area->setContentsMargins(0, 0, 0, 0);
    area->setSpacing(0);

    FContainer = new QScrollArea(WorkingArea());
    FContainer->setFrameShape(QFrame::NoFrame);
    FContainer->setWidgetResizable(true);
    auto *form = new QWidget;
    auto *column = new QVBoxLayout(form);
    column->addWidget(new QLabel(App::msg(227), form));
    FPassword = new QLineEdit(form);
    FPassword->setObjectName(QStringLiteral("FPassword"));
    FPassword->setEchoMode(QLineEdit::Password);
    FPassword->setFixedHeight(21);
    connect(FPassword, &QLineEdit::textChanged, this, [this] { FDataChange = true; });
    column->addWidget(FPassword);
    column->addStretch();
    FContainer->setWidget(form);
    area->addWidget(FContainer, 1);

    QWidget *bar = addRecordButtons(area);

    // The only button confirms; dismissing is left to the close button.
    FRecordQuit = new TMyButtonStd(bar);
    FRecordQuit->setObjectName(QStringLiteral("FRecordQuit"));
    FRecordQuit->setText(App::msg(15));
    FRecordQuit->setShortcut(QStringLiteral("RETURN"));
    FRecordQuit->onSimpleClick = [this](QObject *) {
        if (RecordSave())
            CloseMe(QString());
    };
    auto *strip = new QHBoxLayout(bar);
    strip->setContentsMargins(0, 9, 10, 10);
    strip->addStretch();
    strip->addWidget(FRecordQuit);

    showNewContent();
    Box()->resize(MyWidth, MyHeight);
    RecordShow();
}

TPasswordGet::~TPasswordGet() = default;

void TPasswordGet::CommandExecute(const QString &, const QString &, const QString &) { }

void TPasswordGet::ShowMe(const QString &) { }

bool TPasswordGet::RecordSave()
{
    TJson answer;
    answer.DataSet(QStringLiteral("procname"), QStringLiteral("passwordrequired"));
    answer.DataSet(QStringLiteral("password"), FPassword->text().trimmed());
    answer.DataSet(QStringLiteral("fullfilepath"),
                   CommandCur->DataGet(QStringLiteral("fullfilepath")));
    // Hidden first: the receiver may open its own box (a wrong password) over the window.
    hide();
    Tx::CommandExecute(CommandCur->DataGet(QStringLiteral("targetname")),
                       CommandCur->DataGet(QStringLiteral("procname")), answer.JSonString(),
                       QString());
    FDataChange = false;
    return true;
}

bool TPasswordGet::RecordShow()
{
    FPassword->clear();
    FPassword->setFocus();
    FDataChange = false;
    return true;
}
