// SPDX-License-Identifier: GPL-3.0-or-later
#include "editors/cSharePreview.h"

#include "core/cApp.h"
#include "core/cTx.h"
#include "documents/cAppMap.h"
#include "documents/cJson.h"
#include "documents/cMap.h"
#include "documents/cRecordKeys.h"
#include "execution/cShareRisks.h"
#include "execution/cTxKeyName.h"
#include "execution/u_displayText.h"
#include "localization/cLanguages.h"
#include "localization/cMessageIds.h"
#include "toolkit/cLabelPlain.h"
#include "toolkit/cMyButtonStd.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>

#include <algorithm>

namespace {

using Kind = TShareRisks::Kind;

// The editor's caption of each step.
int caption(Kind aKind)
{
    // Each step kind maps to the message id of its caption; addSteps shows that caption above the
    // step's value.
    switch (aKind) {
    case Kind::Title:
        return Msg::Title;
    case Kind::Details:
        return Msg::Details;
    case Kind::Info:
        return Msg::ShowInfo;
    case Kind::Clipboard:
        return Msg::ClipboardPaste;
    case Kind::Open:
        return Msg::OpenTargets;
    case Kind::OpenWith:
        return Msg::OpenWithApp;
    case Kind::LocalFile:
        return Msg::LocalFile;
    case Kind::LocalFileContent:
        return Msg::LocalFileContent;
    case Kind::LocalFileWith:
        return Msg::LocalFileWithApp;
    case Kind::Minimise:
        return Msg::AfterActionMinimise;
    case Kind::Quit:
        return Msg::AfterActionClose;
    }
    // A kind value that matches no case gives 0, so no message id is looked up for it.
    return 0;
}

// The order of this table is the order of the risk lines under a step, because addRisks walks it
// from top to bottom.
constexpr std::pair<TShareRisks::Risk, int> riskMessages[] = {
    { TShareRisks::RunsCode, Msg::RiskRunsCode },
    { TShareRisks::OutsideHome, Msg::RiskOutsideHome },
    { TShareRisks::UnusualScheme, Msg::RiskUnusualScheme },
    { TShareRisks::HiddenCharacters, Msg::RiskHiddenCharacters },
};

const QColor riskColor(0xB0, 0x00, 0x00);
// Values and risks stand in from the caption of their step.
constexpr int ValueIndent = 12;

} // namespace

// Every preview uses a narrower form margin than the editors' default of 50. Any hide counts as
// declining. The FAnswered guard in answer turns that into nothing when the user has already
// answered.
TSharePreview::TSharePreview(QWidget *aOwner)
    : TRecordEditor(aOwner, Tx::NextUniqueTick())
{
    NameAs(QStringLiteral("TSharePreview"));
    setFormIndent(20, 10);
    onBeforeHide = [this](TModal *) { answer(false); };
}

TSharePreview::TSharePreview(QWidget *aOwner, const QString &aRecord)
    : TSharePreview(aOwner)
{
    setCaption(App::msg(Msg::Import));
    addIntro(Msg::PreviewIntro, QString());
    // An import lists every step, risky or not, since the user has seen none of them yet.
    addSteps(TShareRisks(aRecord), false);
    addKey(aRecord);
    finish();
}

TSharePreview::TSharePreview(QWidget *aOwner, TMap &aMap, const QStringList &aRecords)
    : TSharePreview(aOwner)
{
    FMap = &aMap;
    setCaption(App::msg(Msg::OpenMap));
    addIntro(Msg::PreviewMapIntro, QFileInfo(aMap.FullFilePath()).fileName());
    // Placeholders as they will be once the map is open.
    TMap *before = App::setCurrentMap(&aMap);
    for (const QString &record : aRecords) {
        const TShareRisks risks(record);
        addSpacing(8);
        // A shortcut with an empty title gets a "-" line, so its risky steps still sit under a
        // heading of their own.
        addText(risks.Title().isEmpty() ? QStringLiteral("-") : TShareRisks::Shown(risks.Title()),
                true, 0);
        addSteps(risks, true);
    }
    // The map that was current before is put back, so building the preview does not change which
    // map the rest of the program sees.
    App::setCurrentMap(before);
    addSpacing(8);
    FSecurityMessages =
        addCheckBox(QStringLiteral("FSecurityMessages"), Msg::PreviewSecurityMessages);
    // This call marks the form changed. finish clears the flag again.
    FSecurityMessages->setChecked(aMap.SecurityMessagesShow());
    finish();
    FSecurityMessages->setFocus();
}

QLabel *TSharePreview::addIntro(int aMessage, const QString &aValue)
{
    QLabel *intro = addLabel(aMessage);
    // The value is HTML-escaped before it replaces [p1], so characters such as < or & in a file
    // name are not taken as markup.
    intro->setText(intro->text().replace(QStringLiteral("[p1]"), aValue.toHtmlEscaped()));
    return intro;
}

void TSharePreview::addSteps(const TShareRisks &aRisks, bool aRiskyOnly)
{
    // Starting at Title means the first Open step is never taken for a continuation, so it always
    // gets its caption.
    Kind previous = Kind::Title;
    // Past the first targets, only how many more there are and what they risk.
    int targets = 0;
    int targetsLeft = 0;
    TShareRisks::Risks leftRisks;
    const auto targetsEnd = [&] {
        if (targetsLeft)
            addText(DisplayText::more(targetsLeft), false, ValueIndent);
        addRisks(int(leftRisks));
        targetsLeft = 0;
        leftRisks = {};
    };
    for (const TShareRisks::Action &action : aRisks.Actions()) {
        // Any step other than Open closes a run of targets. The "more" count and its combined
        // risks then land directly after the targets they belong to.
        if (action.kind != Kind::Open)
            targetsEnd();
        // What a local file holds is what it runs.
        if (aRiskyOnly && !action.risks && action.kind != Kind::LocalFileContent)
            continue;
        // A map's shortcut is headed by its title already.
        if (aRiskyOnly && action.kind == Kind::Title) {
            addRisks(int(action.risks));
            continue;
        }
        // The post-increment counts only Open steps that get this far. If DisplayText::Lines were
        // 3, the targets counted 0, 1 and 2 are shown, and the fourth and later ones only add to
        // targetsLeft and leftRisks.
        if (action.kind == Kind::Open && targets++ >= DisplayText::Lines) {
            ++targetsLeft;
            leftRisks |= action.risks;
            continue;
        }
        // Targets share one caption.
        if (action.kind != Kind::Open || previous != Kind::Open) {
            addSpacing(4);
            addLabel(caption(action.kind));
        }
        // previous changes only for steps that are shown. A step skipped between two shown targets
        // therefore leaves both under one caption.
        previous = action.kind;
        if (!action.value.isEmpty())
            addText(action.value, action.kind == Kind::Title, ValueIndent);
        addRisks(int(action.risks));
    }
    // This closes a run of targets that ends the record, which no later step would otherwise
    // close.
    targetsEnd();
}

void TSharePreview::addKey(const QString &aRecord)
{
    // A record without a key combination, or with only spaces, adds no row.
    const QString key = TJson(aRecord).DataGet(ShortcutKey::Shortcut).trimmed();
    if (key.isEmpty())
        return;
    addSpacing(4);
    addLabel(Msg::KeyCombination);
    addText(Tx::KeyNameDisplay(key), false, ValueIndent);
}

void TSharePreview::addText(const QString &aText, bool aBold, int aIndent)
{
    auto *label = new TLabelPlain(aText, Form());
    QFont font = label->font();
    font.setBold(aBold);
    label->setFont(font);
    label->setContentsMargins(aIndent, 0, 0, 0);
    addRow(label);
}

void TSharePreview::addRisks(int aRisks)
{
    // There is one bold red line for each bit set in aRisks, and none when aRisks is 0.
    for (const auto &[risk, message] : riskMessages) {
        if (!(aRisks & risk))
            continue;
        QLabel *label = addLabel(message);
        label->setContentsMargins(ValueIndent, 0, 0, 0);
        QFont font = label->font();
        font.setBold(true);
        label->setFont(font);
        QPalette red = label->palette();
        red.setColor(QPalette::WindowText, riskColor);
        label->setPalette(red);
    }
}

void TSharePreview::finish()
{
    addSpacing(10);
    QWidget *strip = addButtonStrip();
    const auto add = [strip](const QString &name, int caption, const QString &key,
                             std::function<void()> action) {
        TMyButtonStd *button = addStripButton(strip, name, caption, key, std::move(action));
        // Each button is at least App::BtnStdWidth wide and grows when its caption needs more.
        button->setFixedWidth(std::max(App::BtnStdWidth, button->sizeHint().width()));
        return button;
    };
    TMyButtonStd *decline =
        add(QStringLiteral("FDecline"), Msg::Decline, KeyName::Escape, [this] { answer(false); });
    TMyButtonStd *accept =
        add(QStringLiteral("FAccept"), Msg::Accept, KeyName::Return, [this] { answer(true); });
    auto *places = new QHBoxLayout(strip);
    places->setContentsMargins(0, 9, 10, 10);
    places->setSpacing(10);
    // The stretch pushes Decline and Accept to the right-hand end of the strip.
    places->addStretch();
    places->addWidget(decline);
    places->addWidget(accept);

    showNewContent();
    // As high as the steps need, within the window.
    const int formWidth = MyWidth - 2 * FrameThickness;
    // The height is two frames, the caption bar, the strip, and the form laid out at the width it
    // will actually have.
    const int needed = 2 * FrameThickness + CaptionBarHeight + RecordButtons()->height()
        + Form()->layout()->totalHeightForWidth(formWidth);
    const int room = qRound(parentWidget()->height() * 0.9);
    // With a parent 1000 high, room is 900: a need of 400 gives 400, 1200 gives 900, and 100 gives
    // 240. With a parent 200 high, room is 180 and both bounds are 180. The std::min keeps the
    // lower bound from ever exceeding the upper one.
    Box()->resize(MyWidth, std::clamp(needed, std::min(240, room), room));
    setDataChange(false);
}

void TSharePreview::BtnCloseClick(QObject *) { answer(false); }

void TSharePreview::answer(bool aAccepted)
{
    // Only the first answer counts. A later call, such as the one made while the box hides,
    // returns at once.
    if (FAnswered)
        return;
    FAnswered = true;
    // Only a map preview has the check box, and only an acceptance saves it.
    if (aAccepted && FMap)
        securityMessagesSave();
    if (onAnswer)
        onAnswer(aAccepted);
    CloseMe(QString());
}

void TSharePreview::securityMessagesSave()
{
    const bool wanted = FSecurityMessages->isChecked();
    // Nothing is written when the box still matches the map.
    if (wanted == FMap->SecurityMessagesShow())
        return;
    // Not saved: said so, and the map opens as it is.
    [[maybe_unused]] const bool saved = changeMap(
        *FMap,
        [this, wanted] {
            // Returning false makes changeMap report PreviewSecurityMessagesNotChanged and restore
            // the map.
            if (FMap->ReadOnly())
                return false;
            FMap->DataSet(MapKey::SecurityMessagesShow, wanted ? RecordFlag::On : RecordFlag::Off);
            FMap->cleanupfileandsave();
            return true;
        },
        Msg::PreviewSecurityMessagesNotChanged);
}
