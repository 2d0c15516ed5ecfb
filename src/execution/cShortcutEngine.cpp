// SPDX-License-Identifier: GPL-3.0-or-later
#include "execution/cShortcutEngine.h"

#include "core/cApp.h"
#include "core/cFileUTF8.h"
#include "core/cTx.h"
#include "documents/cAppMap.h"
#include "documents/cJson.h"
#include "documents/cMap.h"
#include "documents/cRecordKeys.h"
#include "execution/IShortcutEffects.h"
#include "execution/cParameters.h"
#include "execution/cShareRisks.h"
#include "execution/cTxKeyName.h"
#include "execution/u_displayText.h"
#include "execution/u_localFile.h"
#include "execution/u_shortcutRecord.h"
#include "execution/u_shortcutTrust.h"
#include "execution/u_urlOpen.h"
#include "localization/cLanguages.h"
#include "localization/cMessageIds.h"
#include "toolkit/cTxCommand.h"

#include <QRegularExpression>

#include <optional>

namespace {

using ShortcutRecord::flag;
using ShortcutRecord::openTargets;
using ShortcutRecord::runsCode;
using ShortcutRecord::text;

// A value from the map as the boxes show it: cut, its hidden characters spelled out, and
// text, never markup.
QString shownValue(QStringView value, int chars = DisplayText::Chars)
{
    // The value is cut and made visible, then escaped, and only then are line feeds turned into
    // <br>. Escaping last would make the <br> text.
    return TShareRisks::Shown(value, chars, DisplayText::Lines)
        .toHtmlEscaped()
        .replace(QLatin1Char('\n'), QStringLiteral("<br>"));
}

// A message whose [p1], [p2]... show values, in one pass: a value that reads "[p2]" stays
// as it is.
QString withValues(const QString &message, const QStringList &values)
{
    static const QRegularExpression placeholder(QStringLiteral("\\[p([1-9])\\]"));
    QString result;
    qsizetype done = 0;
    // Each match copies the text since the last one, then its value, so no value is searched
    // again. With values {"[p2]", "x"}, "[p1] and [p2]" gives "[p2] and x".
    for (const QRegularExpressionMatch &match : placeholder.globalMatch(message)) {
        const qsizetype index = match.captured(1).toInt() - 1;
        result += QStringView(message).mid(done, match.capturedStart() - done);
        // A placeholder with no value at its place, such as [p3] with two values, is kept as
        // written.
        result += index < values.size() ? values.at(index) : match.captured();
        done = match.capturedEnd();
    }
    result += QStringView(message).mid(done);
    return result;
}

QString withValue(const QString &message, const QString &value)
{
    // Only the value is escaped; the message itself is taken as markup.
    return withValues(message, { shownValue(value) });
}

// The first targets, one a line.
QString targetList(QStringList targets)
{
    // Blanks are dropped before counting, so the closing line counts only real targets. With Lines
    // + 2 targets, Lines are listed and DisplayText::more(2) follows.
    targets.removeIf([](const QString &target) { return target.trimmed().isEmpty(); });
    QStringList shown;
    for (const QString &target :
         std::as_const(targets).first(std::min<qsizetype>(targets.size(), DisplayText::Lines)))
        shown.append(shownValue(target));
    if (targets.size() > DisplayText::Lines)
        shown.append(DisplayText::more(targets.size() - DisplayText::Lines));
    return shown.join(QStringLiteral("<br>"));
}

QString chosenApp(const TJson &record, const QString &flagKey, const QString &appKey)
{
    // Empty unless the flag is set; the path has the open map's parameters applied.
    return flag(record, flagKey) ? App::ParametersApply(text(record, appKey)) : QString();
}

// Names the shortcut, then what it opens and what it runs, then asks.
QString securityQuestion(const TJson &record)
{
    // The title goes in as text: cut, escaped, and with its hidden characters shown.
    QStringList parts = { withValue(App::msg(Msg::RunAsk), text(record, ShortcutKey::Title)) };
    if (flag(record, ShortcutKey::OpenDo)) {
        const QString targets = targetList(openTargets(record));
        const QString app =
            chosenApp(record, ShortcutKey::OpenAppOpening, ShortcutKey::OpenAppFullFilePath);
        parts.append(app.isEmpty()
                         ? withValues(App::msg(Msg::RunOpens), { targets })
                         : withValues(App::msg(Msg::RunOpensWith), { shownValue(app), targets }));
    }
    if (flag(record, ShortcutKey::LocalFileExecuteInBash)) {
        // The content is shown with its parameters applied, under the longer content limit.
        const QString content =
            shownValue(App::ParametersApply(text(record, ShortcutKey::LocalFileContent)),
                       DisplayText::ContentChars);
        const QString app = chosenApp(record, ShortcutKey::LocalFileAppOpening,
                                      ShortcutKey::LocalFileAppFullFilePath);
        parts.append(app.isEmpty()
                         ? withValues(App::msg(Msg::RunFile), { content })
                         : withValues(App::msg(Msg::RunFileWith), { shownValue(app), content }));
    }
    parts.append(App::msg(Msg::RunTrust));
    return parts.join(QStringLiteral("<br><br>"));
}

bool securityMessagesOn()
{
    // Without an open map, no security question is asked.
    const TMap *map = App::CurrentMap();
    return map && map->SecurityMessagesShow();
}

} // namespace

// The effects are held by reference and must outlive the engine.
TShortcutEngine::TShortcutEngine(TiShortcutEffects &aEffects, const QString &aAnswerTarget,
                                 const QString &aRecord)
    : FEffects(aEffects)
    , FAnswerTarget(aAnswerTarget)
    , FRecord(aRecord)
{ }

void TShortcutEngine::Click() const
{
    // An empty record does nothing. An unseen one shows its preview instead, and the preview's
    // accept command carries "click".
    if (FRecord.isEmpty() || !seen(Step::Click))
        return;
    // The record is parsed anew on each call; the engine keeps only its text.
    const TJson record(FRecord);
    // Return cancels here: a stray key must not confirm running a script.
    if (flag(record, ShortcutKey::ExecuteInBash) && securityMessagesOn())
        question(securityQuestion(record), Step::ClickFinal, QString(), KeyName::Return);
    else
        confirmationShow(record);
}

bool TShortcutEngine::Key(const QString &aKeyName, const QString &aBoundKey) const
{
    if (!KeyMatches(aKeyName, aBoundKey))
        return false;
    // A bound key skips Click and its question, but still goes through Run and so through seen.
    Run(Step::ClickFinal);
    return true;
}

// Every tile is asked at every key press: no copies.
bool TShortcutEngine::KeyMatches(const QString &aKeyName, const QString &aBoundKey)
{
    return aKeyName.compare(aBoundKey, Qt::CaseInsensitive) == 0;
}

QString TShortcutEngine::StepName(Step aStep)
{
    // These names travel in answer commands. StepFrom compares against them, so each step needs a
    // distinct, non-empty name.
    switch (aStep) {
    case Step::Click:
        return QStringLiteral("click");
    case Step::ClickFinal:
        return QStringLiteral("clickfinal");
    case Step::Execute:
        return QStringLiteral("execute");
    case Step::ExecuteShowInfo:
        return QStringLiteral("executeshowinfo");
    case Step::ExecuteNow:
        return QStringLiteral("executenow");
    }
    return QString();
}

std::optional<TShortcutEngine::Step> TShortcutEngine::StepFrom(const QString &aName)
{
    // A new step must be added to this list as well as to StepName.
    for (const Step step : { Step::Click, Step::ClickFinal, Step::Execute, Step::ExecuteShowInfo,
                             Step::ExecuteNow }) {
        if (aName == StepName(step))
            return step;
    }
    return std::nullopt;
}

void TShortcutEngine::Run(const QString &aStep) const
{
    // An unknown name, the No button's empty one included, does nothing.
    if (const std::optional<Step> step = StepFrom(aStep))
        Run(*step);
}

void TShortcutEngine::Run(Step aStep) const
{
    // Every step passes seen again, answers included, so no answer takes a step on an unseen
    // record.
    if (FRecord.isEmpty() || !seen(aStep))
        return;
    const TJson record(FRecord);
    switch (aStep) {
    case Step::Click:
        Click();
        break;
    case Step::ClickFinal:
        confirmationShow(record);
        break;
    case Step::Execute:
        execute(record);
        break;
    case Step::ExecuteShowInfo:
        executeShowInfo(record);
        break;
    case Step::ExecuteNow:
        actionsExecute(record);
        break;
    }
}

bool TShortcutEngine::seen(Step aStep) const
{
    const TMap *map = App::CurrentMap();
    // With no open map every step goes ahead. Otherwise the check is made by the map's path and
    // the record's text.
    if (!map || ShortcutTrust::Seen(map->FullFilePath(), FRecord))
        return true;
    TJson accepted;
    // The accept command names this same step, so accepting resumes where the run stopped.
    Tx::addcommand(accepted, FAnswerTarget, StepName(aStep), QString(), QString(), QString());
    FEffects.PreviewShow(FRecord, accepted.JSonString());
    return false;
}

void TShortcutEngine::confirmationShow(const TJson &record) const
{
    if (!flag(record, ShortcutKey::ConfirmationDialog)) {
        execute(record);
        return;
    }
    // A shared map's title is text: markup in it must not become a link in the question.
    question(withValue(App::msg(Msg::RunConfirm), text(record, ShortcutKey::Title)), Step::Execute,
             KeyName::Return, KeyName::Escape);
}

void TShortcutEngine::execute(const TJson &record) const
{
    // Here Return confirms and Escape cancels, unlike the click-time question.
    if (runsCode(record) && securityMessagesOn())
        question(securityQuestion(record), Step::ExecuteShowInfo, KeyName::Return, KeyName::Escape);
    else
        executeShowInfo(record);
}

void TShortcutEngine::executeShowInfo(const TJson &record) const
{
    // The information box comes before any action.
    if (flag(record, ShortcutKey::ShowInfo))
        FEffects.InfoShow(App::ParametersApply(text(record, ShortcutKey::ShowInfoContent)));
    actionsExecute(record);
}

void TShortcutEngine::actionsExecute(const TJson &record) const
{
    // The map's targets and extension are checked before anything at all is done; the
    // effects get each target as the argument it may be passed as.
    QStringList arguments;
    // Every target is turned into its argument first. One refused target stops the whole shortcut
    // before the clipboard or anything else is touched.
    if (flag(record, ShortcutKey::OpenDo)) {
        for (const QString &target : openTargets(record)) {
            const std::optional<QString> argument = urlTargetArgument(target);
            if (!argument) {
                FEffects.AlertShow(withValue(App::msg(Msg::TargetLooksLikeOption), target));
                return;
            }
            arguments.append(*argument);
        }
    }
    const bool localFile = flag(record, ShortcutKey::LocalFileExecuteInBash);
    const QString extension = text(record, ShortcutKey::LocalFileExtension);
    // The extension is judged even with no local file, but only a local file run is stopped by a
    // refusal.
    const std::optional<QString> suffix = localFileSuffix(extension);
    if (localFile && !suffix) {
        FEffects.AlertShow(withValue(App::msg(Msg::ExtensionRefused), extension.trimmed()));
        return;
    }

    if (flag(record, ShortcutKey::ClipboardPasteDo))
        FEffects.ClipboardSet(App::ParametersApply(text(record, ShortcutKey::ClipboardPasteText)));

    // An application that does not start, or a local file that cannot be written, drops the
    // rest of the shortcut.
    if (flag(record, ShortcutKey::OpenDo)) {
        const QString app =
            chosenApp(record, ShortcutKey::OpenAppOpening, ShortcutKey::OpenAppFullFilePath);
        for (const QString &argument : std::as_const(arguments)) {
            // The first application that does not start ends the shortcut, skipping later targets,
            // the local file, and minimise or quit.
            if (!open(app, argument))
                return;
        }
    }

    // suffix is set here, since a local file without one returned above.
    if (localFile && !localFileRun(record, *suffix))
        return;

    if (flag(record, ShortcutKey::AfterActionMinimize))
        FEffects.Minimise();
    if (flag(record, ShortcutKey::AfterActionClose))
        FEffects.Quit();
}

bool TShortcutEngine::localFileRun(const TJson &record, const QString &suffix) const
{
    const QByteArray content =
        App::ParametersApply(text(record, ShortcutKey::LocalFileContent)).toUtf8();
    const QString app =
        chosenApp(record, ShortcutKey::LocalFileAppOpening, ShortcutKey::LocalFileAppFullFilePath);
    // A script the terminal runs must start with its first line, not with a byte-order mark.
    const bool withMark = !flag(record, ShortcutKey::LocalFileNoBom)
        && !(app.isEmpty() && urlRunsInTerminal(suffix.mid(1), true, content));
    const QString path =
        FEffects.LocalFileWrite(App::TempPath(), ShortcutRecord::localFileStem(), suffix,
                                withMark ? FileUTF8::ByteOrderMark + content : content);
    // An empty path means the file was not written; the alert names the temporary folder.
    if (path.isEmpty()) {
        FEffects.AlertShow(withValue(App::msg(Msg::LocalFileNotWritten), App::TempPath()));
        return false;
    }
    return open(app, path);
}

bool TShortcutEngine::open(const QString &app, const QString &argument) const
{
    if (app.isEmpty()) {
        // The desktop's opener gives no answer, so it counts as started.
        FEffects.Open(argument);
        return true;
    }
    if (FEffects.OpenWithApp(app, argument))
        return true;
    FEffects.AlertShow(withValue(App::msg(Msg::AppNotStarted), app));
    return false;
}

void TShortcutEngine::question(const QString &message, Step confirmStep, const QString &confirmKey,
                               const QString &cancelKey) const
{
    TJson buttons;
    // Yes carries confirmStep for FAnswerTarget with confirmKey. Click passes no confirm key and
    // Return as the cancel key.
    Tx::addcommand(buttons, FAnswerTarget, StepName(confirmStep), App::msg(Msg::Yes), QString(),
                   confirmKey);
    // No carries an empty step name, which StepFrom maps to no step, so that answer does nothing.
    Tx::addcommand(buttons, FAnswerTarget, QString(), App::msg(Msg::No), QString(), cancelKey);
    FEffects.QuestionAsk(message, buttons.JSonString());
}
