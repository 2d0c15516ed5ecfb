#include "editors/cPasswordGet.h"

#include "core/cTx.h"
#include "documents/cJson.h"
#include "localization/cLanguages.h"
#include "toolkit/cMyButtonStd.h"
#include "toolkit/cTxCommand.h"

#include <QHBoxLayout>
#include <QLineEdit>

TPasswordGet::TPasswordGet(QWidget *AOwner, const QString &ajsonstr)
    : TRecordEditor(AOwner, Tx::NextUniqueTick())
    , CommandCur(std::make_unique<TJson>(ajsonstr))
{
    NameAs(QStringLiteral("TPasswordGet"));
    setCaption(App::msg(70));
    setFormIndent(IndentRight);
    addLabel(227);
    FPassword = addLineEdit(QStringLiteral("FPassword"));
    FPassword->setEchoMode(QLineEdit::Password);
    FPassword->setFixedHeight(21);

    // The only button confirms; dismissing is left to the close button.
    QWidget *strip = addButtonStrip();
    FRecordQuit = addStripButton(strip, QStringLiteral("FRecordQuit"), 15, QStringLiteral("RETURN"),
                                 [this] { RecordSave(QString()); });
    auto *place = new QHBoxLayout(strip);
    place->setContentsMargins(0, 9, 10, 10);
    place->addStretch();
    place->addWidget(FRecordQuit);

    showNewContent();
    Box()->resize(MyWidth, MyHeight);
    RecordShow();
}

TPasswordGet::~TPasswordGet() = default;

void TPasswordGet::CommandExecute(const QString &, const QString &, const QString &) { }

bool TPasswordGet::RecordSave(const QString &)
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
    setDataChange(false);
    CloseMe(QString());
    return true;
}

bool TPasswordGet::RecordShow()
{
    FPassword->clear();
    FPassword->setFocus();
    setDataChange(false);
    return true;
}
