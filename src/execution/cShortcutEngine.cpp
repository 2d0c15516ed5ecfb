// SPDX-License-Identifier: GPL-3.0-or-later
#include "execution/cShortcutEngine.h"

#include "core/cApp.h"
#include "core/cFileUTF8.h"
#include "core/cTx.h"
#include "documents/cAppMap.h"
#include "documents/cJson.h"
#include "documents/cMap.h"
#include "execution/IShortcutEffects.h"
#include "execution/cParameters.h"
#include "execution/cShareRisks.h"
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
    for (const QRegularExpressionMatch &match : placeholder.globalMatch(message)) {
        const qsizetype index = match.captured(1).toInt() - 1;
        result += QStringView(message).mid(done, match.capturedStart() - done);
        result += index < values.size() ? values.at(index) : match.captured();
        done = match.capturedEnd();
    }
    result += QStringView(message).mid(done);
    return result;
}

QString withValue(const QString &message, const QString &value)
{
    return withValues(message, { shownValue(value) });
}

// The first targets, one a line.
QString targetList(QStringList targets)
{
    targets.removeIf([](const QString &target) { return target.trimmed().isEmpty(); });
    QStringList shown;
    for (const QString &target :
         std::as_const(targets).first(std::min<qsizetype>(targets.size(), DisplayText::Lines)))
        shown.append(shownValue(target));
    if (targets.size() > DisplayText::Lines)
        shown.append(DisplayText::more(targets.size() - DisplayText::Lines));
    return shown.join(QStringLiteral("<br>"));
}

QString chosenApp(const TJson &record, const char *flagKey, const char *appKey)
{
    return flag(record, flagKey) ? App::ParametersApply(text(record, appKey)) : QString();
}

// Names the shortcut, then what it opens and what it runs, then asks.
QString securityQuestion(const TJson &record)
{
    QStringList parts = { withValue(App::msg(Msg::RunAsk), text(record, "title")) };
    if (flag(record, "opendo")) {
        const QString targets = targetList(openTargets(record));
        const QString app = chosenApp(record, "openappopening", "openappfullfilepath");
        parts.append(app.isEmpty()
                         ? withValues(App::msg(Msg::RunOpens), { targets })
                         : withValues(App::msg(Msg::RunOpensWith), { shownValue(app), targets }));
    }
    if (flag(record, "localfileexecuteinbash")) {
        const QString content = shownValue(App::ParametersApply(text(record, "localfilecontent")),
                                           DisplayText::ContentChars);
        const QString app = chosenApp(record, "localfileappopening", "localfileappfullfilepath");
        parts.append(app.isEmpty()
                         ? withValues(App::msg(Msg::RunFile), { content })
                         : withValues(App::msg(Msg::RunFileWith), { shownValue(app), content }));
    }
    parts.append(App::msg(Msg::RunTrust));
    return parts.join(QStringLiteral("<br><br>"));
}

bool securityMessagesOn()
{
    const TMap *map = App::CurrentMap();
    return map && map->SecurityMessagesShow();
}

} // namespace

TShortcutEngine::TShortcutEngine(TiShortcutEffects &aEffects, const QString &aAnswerTarget,
                                 const QString &aRecord)
    : FEffects(aEffects)
    , FAnswerTarget(aAnswerTarget)
    , FRecord(aRecord)
{ }

void TShortcutEngine::Click() const
{
    if (FRecord.isEmpty() || !seen(QStringLiteral("click")))
        return;
    const TJson record(FRecord);
    // Return cancels here: a stray key must not confirm running a script.
    if (flag(record, "executeinbash") && securityMessagesOn())
        question(securityQuestion(record), QStringLiteral("clickfinal"), QString(),
                 QStringLiteral("RETURN"));
    else
        confirmationShow(record);
}

bool TShortcutEngine::Key(const QString &aKeyName, const QString &aBoundKey) const
{
    if (!KeyMatches(aKeyName, aBoundKey))
        return false;
    Run(QStringLiteral("clickfinal"));
    return true;
}

// Every tile is asked at every key press: no copies.
bool TShortcutEngine::KeyMatches(const QString &aKeyName, const QString &aBoundKey)
{
    return aKeyName.compare(aBoundKey, Qt::CaseInsensitive) == 0;
}

void TShortcutEngine::Run(const QString &aStep) const
{
    if (FRecord.isEmpty() || !seen(aStep))
        return;
    const TJson record(FRecord);
    if (aStep == QStringLiteral("clickfinal"))
        confirmationShow(record);
    else if (aStep == QStringLiteral("execute"))
        execute(record);
    else if (aStep == QStringLiteral("executeshowinfo"))
        executeShowInfo(record);
    else if (aStep == QStringLiteral("executenow"))
        actionsExecute(record);
    else if (aStep == QStringLiteral("click"))
        Click();
}

bool TShortcutEngine::seen(const QString &aStep) const
{
    static const QStringList steps = { QStringLiteral("click"), QStringLiteral("clickfinal"),
                                       QStringLiteral("execute"), QStringLiteral("executeshowinfo"),
                                       QStringLiteral("executenow") };
    const TMap *map = App::CurrentMap();
    if (!steps.contains(aStep) || !map || ShortcutTrust::Seen(map->FullFilePath(), FRecord))
        return true;
    TJson accepted;
    Tx::addcommand(accepted, FAnswerTarget, aStep, QString(), QString(), QString());
    FEffects.PreviewShow(FRecord, accepted.JSonString());
    return false;
}

void TShortcutEngine::confirmationShow(const TJson &record) const
{
    if (!flag(record, "confirmationdialog")) {
        execute(record);
        return;
    }
    // A shared map's title is text: markup in it must not become a link in the question.
    question(withValue(App::msg(81), text(record, "title")), QStringLiteral("execute"),
             QStringLiteral("RETURN"), QStringLiteral("ESCAPE"));
}

void TShortcutEngine::execute(const TJson &record) const
{
    if (runsCode(record) && securityMessagesOn())
        question(securityQuestion(record), QStringLiteral("executeshowinfo"),
                 QStringLiteral("RETURN"), QStringLiteral("ESCAPE"));
    else
        executeShowInfo(record);
}

void TShortcutEngine::executeShowInfo(const TJson &record) const
{
    if (flag(record, "showinfo"))
        FEffects.InfoShow(App::ParametersApply(text(record, "showinfocontent")));
    actionsExecute(record);
}

void TShortcutEngine::actionsExecute(const TJson &record) const
{
    // The map's targets and extension are checked before anything at all is done; the
    // effects get each target as the argument it may be passed as.
    QStringList arguments;
    if (flag(record, "opendo")) {
        for (const QString &target : openTargets(record)) {
            const std::optional<QString> argument = urlTargetArgument(target);
            if (!argument) {
                FEffects.AlertShow(withValue(App::msg(165), target));
                return;
            }
            arguments.append(*argument);
        }
    }
    const bool localFile = flag(record, "localfileexecuteinbash");
    const QString extension = text(record, "localfileextension");
    const std::optional<QString> suffix = localFileSuffix(extension);
    if (localFile && !suffix) {
        FEffects.AlertShow(withValue(App::msg(164), extension.trimmed()));
        return;
    }

    if (flag(record, "clipboardpastedo"))
        FEffects.ClipboardSet(App::ParametersApply(text(record, "clipboardpastetext")));

    // An application that does not start, or a local file that cannot be written, drops the
    // rest of the shortcut.
    if (flag(record, "opendo")) {
        const QString app = chosenApp(record, "openappopening", "openappfullfilepath");
        for (const QString &argument : std::as_const(arguments)) {
            if (!open(app, argument))
                return;
        }
    }

    if (localFile && !localFileRun(record, *suffix))
        return;

    if (flag(record, "afteractioninimize"))
        FEffects.Minimise();
    if (flag(record, "afteractionclose"))
        FEffects.Quit();
}

bool TShortcutEngine::localFileRun(const TJson &record, const QString &suffix) const
{
    const QByteArray content = App::ParametersApply(text(record, "localfilecontent")).toUtf8();
    const QString app = chosenApp(record, "localfileappopening", "localfileappfullfilepath");
    // A script the terminal runs must start with its first line, not with a byte-order mark.
    const bool withMark = !flag(record, "localfilenobom")
        && !(app.isEmpty() && urlRunsInTerminal(suffix.mid(1), true, content));
    const QString path =
        FEffects.LocalFileWrite(App::TempPath(), ShortcutRecord::localFileStem(), suffix,
                                withMark ? FileUTF8::ByteOrderMark + content : content);
    if (path.isEmpty()) {
        FEffects.AlertShow(withValue(App::msg(166), App::TempPath()));
        return false;
    }
    return open(app, path);
}

bool TShortcutEngine::open(const QString &app, const QString &argument) const
{
    if (app.isEmpty()) {
        FEffects.Open(argument);
        return true;
    }
    if (FEffects.OpenWithApp(app, argument))
        return true;
    FEffects.AlertShow(withValue(App::msg(Msg::AppNotStarted), app));
    return false;
}

void TShortcutEngine::question(const QString &message, const QString &confirmStep,
                               const QString &confirmKey, const QString &cancelKey) const
{
    TJson buttons;
    Tx::addcommand(buttons, FAnswerTarget, confirmStep, App::msg(Msg::Yes), QString(), confirmKey);
    Tx::addcommand(buttons, FAnswerTarget, QString(), App::msg(Msg::No), QString(), cancelKey);
    FEffects.QuestionAsk(message, buttons.JSonString());
}
