#include "execution/cShortcutEngine.h"

#include "core/cApp.h"
#include "core/cFileUTF8.h"
#include "core/cTx.h"
#include "documents/cAppMap.h"
#include "documents/cJson.h"
#include "documents/cMap.h"
#include "execution/IShortcutEffects.h"
#include "execution/cParameters.h"
#include "execution/u_localFile.h"
#include "execution/u_shortcutRecord.h"
#include "execution/u_shortcutTrust.h"
#include "execution/u_urlOpen.h"
#include "localization/cLanguages.h"
#include "localization/cMessageIds.h"
#include "toolkit/cTxCommand.h"

#include <optional>

namespace {

using ShortcutRecord::flag;
using ShortcutRecord::openTargets;
using ShortcutRecord::runsCode;
using ShortcutRecord::text;

// A message whose [p1] shows a value from the map as text, never as markup.
QString withValue(QString message, const QString &value)
{
    return message.replace(QStringLiteral("[p1]"), value.toHtmlEscaped());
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
        question(App::msg(58), QStringLiteral("clickfinal"), QString(), QStringLiteral("RETURN"));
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
        question(App::msg(58), QStringLiteral("executeshowinfo"), QStringLiteral("RETURN"),
                 QStringLiteral("ESCAPE"));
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

    if (flag(record, "opendo")) {
        const QString app = flag(record, "openappopening")
            ? App::ParametersApply(text(record, "openappfullfilepath"))
            : QString();
        for (const QString &argument : std::as_const(arguments))
            open(app, argument);
    }

    // A local file that cannot be written drops the rest of the shortcut.
    if (localFile && !localFileRun(record, *suffix))
        return;

    if (flag(record, "afteractioninimize"))
        FEffects.Minimise();
    if (flag(record, "afteractionclose"))
        FEffects.Quit();
}

bool TShortcutEngine::localFileRun(const TJson &record, const QString &suffix) const
{
    QByteArray content = App::ParametersApply(text(record, "localfilecontent")).toUtf8();
    if (!flag(record, "localfilenobom"))
        content.prepend(FileUTF8::ByteOrderMark);
    const QString path =
        FEffects.LocalFileWrite(App::TempPath(), ShortcutRecord::localFileStem(), suffix, content);
    if (path.isEmpty()) {
        FEffects.AlertShow(withValue(App::msg(166), App::TempPath()));
        return false;
    }
    open(flag(record, "localfileappopening")
             ? App::ParametersApply(text(record, "localfileappfullfilepath"))
             : QString(),
         path);
    return true;
}

void TShortcutEngine::open(const QString &app, const QString &argument) const
{
    if (app.isEmpty())
        FEffects.Open(argument);
    else
        FEffects.OpenWithApp(app, argument);
}

void TShortcutEngine::question(const QString &message, const QString &confirmStep,
                               const QString &confirmKey, const QString &cancelKey) const
{
    TJson buttons;
    Tx::addcommand(buttons, FAnswerTarget, confirmStep, App::msg(Msg::Yes), QString(), confirmKey);
    Tx::addcommand(buttons, FAnswerTarget, QString(), App::msg(Msg::No), QString(), cancelKey);
    FEffects.QuestionAsk(message, buttons.JSonString());
}
