// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/cDialogBox.h"

#include "core/cApp.h"
#include "core/cTx.h"
#include "documents/cJson.h"
#include "execution/cTxKeyName.h"
#include "execution/u_urlOpen.h"
#include "toolkit/cLabelHTML.h"
#include "toolkit/cMyButtonStd.h"
#include "toolkit/cTank.h"
#include "toolkit/cTxCommand.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QTextDocumentFragment>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The icon column is 20 + 44 + 20 = 84 pixels wide.
constexpr int IconMargin = 20;
constexpr int IconSize = 44;
constexpr int MsgMarginX = 20;
constexpr int MsgMarginY = 15;
// Text height assumed when the message is empty, since an empty label measures nothing.
constexpr int EmptyMessageHeight = 120;

} // namespace

TDialogBox::TDialogBox(QWidget *CurOwner, QWidget *CurParent, const QString &aCommands,
                       const QString &aCurCaption, const QString &CurHTML, BoxType_ BoxType)
    : TModalBox(CurOwner, Tx::NextUniqueTick())
{
    NameAs(QStringLiteral("TDialogBox"));
    // Reparents only when a different parent is given.
    if (CurParent && CurParent != parentWidget())
        setParent(CurParent);
    setCaption(aCurCaption);
    setCaptionHeight(0);

    // An empty strip on top is the box's move handle.
    LblCaption = new TLabelHTML(Box());
    LblCaption->setFixedHeight(CaptionBarHeight);
    // Index 0 puts the strip above everything the box already holds; the cast relies on the box's
    // layout being vertical.
    static_cast<QVBoxLayout *>(Box()->layout())->insertWidget(0, LblCaption);
    addMoveHandle(LblCaption);

    auto *area = new QVBoxLayout(WorkingArea());
    area->setContentsMargins(0, 0, 0, 0);
    area->setSpacing(0);
    auto *row = new QHBoxLayout;
    row->setSpacing(0);
    // Stretch 1 gives the icon and message row all spare height; the button bar keeps its own.
    area->addLayout(row, 1);

    iconBuild(row, BoxType);
    messageBuild(row, CurHTML);
    buttonsBuild(area, aCommands);

    // Shown before sizing so the message label and button bar report laid-out sizes to
    // neededHeight.
    showNewContent();
    // The height never drops below the minimum: a need of 230 gives 280, a need of 350 gives 350.
    Box()->resize(Width, std::max(MinimumHeight, neededHeight()));
    ShowMe(QString());
}

void TDialogBox::iconBuild(QHBoxLayout *row, BoxType_ BoxType)
{
    LayoutIcon = new QWidget(WorkingArea());
    LayoutIcon->setFixedWidth(IconMargin + IconSize + IconMargin);
    Icon = new QLabel(LayoutIcon);
    Icon->setFixedSize(IconSize, IconSize);
    // Without a tank or a bitmap for the type, the label stays empty but the column keeps its
    // width.
    if (TTank *tank = Tank()) {
        if (const QPixmap *picture =
                tank->GetBitmapSized(BoxTypeName(BoxType), IconSize, Icon->devicePixelRatioF()))
            Icon->setPixmap(*picture);
    }
    auto *iconLayout = new QVBoxLayout(LayoutIcon);
    iconLayout->setContentsMargins(IconMargin, 0, IconMargin, 0);
    iconLayout->addWidget(Icon, 0, Qt::AlignVCenter);
    row->addWidget(LayoutIcon);
}

void TDialogBox::messageBuild(QHBoxLayout *row, const QString &CurHTML)
{
    LayoutMsg = new QWidget(WorkingArea());
    FMsg = new QLabel(LayoutMsg);
    FMsg->setObjectName(QStringLiteral("Msg"));
    FMsg->setTextFormat(Qt::RichText);
    FMsg->setWordWrap(true);
    FMsg->setAlignment(Qt::AlignLeading | Qt::AlignVCenter);
    FMsg->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    FMsg->setOpenExternalLinks(false);
    // Links never open by themselves; each goes through urlOpen.
    connect(FMsg, &QLabel::linkActivated, this, [](const QString &link) { urlOpen(link); });
    QFont font = FMsg->font();
    // Scaled from the current size: 10 points become 12.
    font.setPointSizeF(font.pointSizeF() * 1.2);
    FMsg->setFont(font);
    FMsg->setText(CurHTML);
    // Known to assistive technology by what it says.
    setAccessibleName(QTextDocumentFragment::fromHtml(CurHTML).toPlainText());
    auto *msgLayout = new QVBoxLayout(LayoutMsg);
    msgLayout->setContentsMargins(MsgMarginX, MsgMarginY, MsgMarginX, MsgMarginY);
    msgLayout->addWidget(FMsg, 0, Qt::AlignVCenter);
    row->addWidget(LayoutMsg, 1);
}

void TDialogBox::buttonsBuild(QVBoxLayout *area, const QString &aCommands)
{
    QWidget *bar = addRecordButtons(area);
    auto *buttons = new QHBoxLayout(bar);
    buttons->setContentsMargins(0, 10, 10, 9);
    buttons->setSpacing(10);
    buttons->addStretch();

    const TJson list(aCommands);
    // Commands are read under the keys "0", "1", ... until the first empty one, so a gap ends the
    // list.
    for (int i = 0;; ++i) {
        const QString command = list.DataGet(QString::number(i));
        if (command.isEmpty())
            break;
        auto *button = new TMyButtonStd(bar);
        button->setCommand(command);
        // A caption longer than the standard width widens its button rather than being cut.
        button->setFixedWidth(std::max(App::BtnStdWidth, button->sizeHint().width()));
        // The shortcut comes from the command's own JSON.
        button->setShortcut(TJson(command).DataGet(QStringLiteral("shortcut")));
        button->setProperty("command", command);
        button->onSimpleClick = [this](QObject *sender) { selfButtonClick(sender); };
        // Each new button goes left of those before it: the first entry is rightmost.
        buttons->insertWidget(1, button);
    }
}

QString TDialogBox::BoxTypeName(BoxType_ BoxType)
{
    switch (BoxType) {
    case info:
        return QStringLiteral("info");
    case question:
        return QStringLiteral("question");
    case exclamation:
        return QStringLiteral("exclamation");
    case bomb:
        return QStringLiteral("bomb");
    }
    // A value outside the enum gets an empty name.
    return QString();
}

// The box height its message needs: frame, move strip, message with its margins and the
// button bar, so that a long text is never cut.
int TDialogBox::neededHeight() const
{
    // The label's width is the box width less both frames, the icon column and both message
    // margins.
    const int messageWidth = Width - 2 * FrameThickness - LayoutIcon->width() - 2 * MsgMarginX;
    // The word-wrapped label reports the height its text needs at that width.
    const int text =
        FMsg->text().isEmpty() ? EmptyMessageHeight : FMsg->heightForWidth(messageWidth);
    return 2 * FrameThickness + CaptionBarHeight + RecordButtons()->height() + text
        + 2 * MsgMarginY;
}

void TDialogBox::selfButtonClick(QObject *Sender)
{
    // The command runs before the box closes; a sender that is no TMyButtonStd only closes it.
    if (auto *button = qobject_cast<TMyButtonStd *>(Sender))
        Tx::CommandExecute(button->TargetName(), button->ProcName(), button->Param(), QString());
    BtnCloseClick(Sender);
}

void TDialogBox::Shortcut(const QString &aShortcutStr)
{
    const QList<TMyButtonStd *> buttons =
        RecordButtons()->findChildren<TMyButtonStd *>(Qt::FindDirectChildrenOnly);
    // Escape clicks the only button; with none or several buttons the base class decides.
    if (aShortcutStr == KeyName::Escape && buttons.size() == 1) {
        buttons.first()->selfClick(buttons.first());
        return;
    }
    TModalBox::Shortcut(aShortcutStr);
}
