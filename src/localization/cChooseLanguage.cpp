// SPDX-License-Identifier: GPL-3.0-or-later
#include "localization/cChooseLanguage.h"

#include "core/cApp.h"
#include "core/cAppSettings.h"
#include "core/cAppWindow.h"
#include "core/cTx.h"
#include "documents/cJson.h"
#include "execution/cTxKeyName.h"
#include "localization/cLanguages.h"
#include "localization/cMessageIds.h"
#include "toolkit/cMenuCombo.h"
#include "toolkit/cProcNames.h"
#include "toolkit/cTxCommand.h"

#include <QDir>
#include <QFileInfo>
#include <QWidget>

#include <algorithm>

namespace {

struct Language
{
    QString id; // the file's name: what LanguageId stores
    QString title; // its own name, as its speakers write it
    QString code; // "en", "fr"
    QString question; // what the menu asks, in this language
};

// What each message file says of its own language; a file that does not load is offered by
// its name.
Language describe(const QDir &aFolder, const QString &aFile)
{
    Language language { QFileInfo(aFile).completeBaseName(), QString(), QString(), QString() };
    QString error;
    if (const auto catalogue = TMsgs::Create(aFolder.filePath(aFile), &error)) {
        language.title = catalogue->Msg(Msg::LanguageOwnName).trimmed();
        language.code = catalogue->Msg(Msg::LanguageCode).trimmed();
        language.question = catalogue->Msg(Msg::Language);
    }
    if (language.title.isEmpty())
        language.title = language.id;
    if (!language.title.isEmpty())
        language.title[0] = language.title[0].toUpper();
    return language;
}

// The language the session asks for messages in, as its code ("fr" of "fr_FR.UTF-8").
QString sessionLanguageCode()
{
    for (const char *name : { "LC_ALL", "LC_MESSAGES", "LANG" }) {
        const QString value = qEnvironmentVariable(name);
        if (!value.isEmpty())
            return value.section(QLatin1Char('_'), 0, 0)
                .section(QLatin1Char('.'), 0, 0)
                .section(QLatin1Char('@'), 0, 0)
                .toLower();
    }
    return QString();
}

// The entry highlighted first: the chosen language, else the session's, else the first.
int firstHighlighted(const QList<Language> &aLanguages)
{
    const QString chosen = App::IniRead(App::Setting::LanguageId);
    const QString session = sessionLanguageCode();
    const auto at = [&aLanguages](const auto &matches) {
        for (int i = 0; i < aLanguages.size(); ++i) {
            if (matches(aLanguages.at(i)))
                return i;
        }
        return -1;
    };
    int index = chosen.isEmpty() ? -1 : at([&](const Language &l) { return l.id == chosen; });
    if (index < 0 && !session.isEmpty())
        index = at([&](const Language &l) { return l.code == session; });
    return std::max(index, 0);
}

} // namespace

namespace Tx {

TMenuCombo *ChooseLanguage(const QString &aCommand, const QString &aOptions)
{
    auto *owner = qobject_cast<QWidget *>(App::MainForm());
    if (!owner)
        return nullptr;
    const QString receiver =
        TJson(TJson(aCommand).DataGet(QStringLiteral("0"))).DataGet(QStringLiteral("targetname"));
    const QString procName = Proc::ChooseLanguage;

    TJson list;
    // Case-sensitive like the loader, which could not open "x.KEYLOFT-GUI".
    const QDir folder(getPath(getPath_::getPath_resources));
    const QStringList files = folder.entryList({ QStringLiteral("*.") + App::MessageExtension },
                                               QDir::Files | QDir::CaseSensitive, QDir::Name);
    QList<Language> languages;
    for (const QString &file : files) {
        languages.append(describe(folder, file));
        addcommand(list, receiver, procName, languages.last().title, languages.last().id,
                   QString());
    }
    addcommand(list, QString(), QString(), QString(), QString(), QString());
    QString quit = App::msg(Msg::Quit);
    if (quit.isEmpty())
        quit = QStringLiteral("Quit");
    addcommand(list, receiver, procName, quit, QString(), KeyName::Escape);

    auto *menu = new TMenuCombo(owner, list.JSonString(), false, aOptions);
    // What the menu asks, for the eyes as for screen readers, in the language highlighted: at
    // the first start the session's, which the user more likely reads than English.
    const int highlighted = firstHighlighted(languages);
    QString question = languages.value(highlighted).question;
    if (question.isEmpty())
        question = App::msg(Msg::Language);
    menu->setAccessibleName(question);
    if (!question.isEmpty())
        menu->setHeading(question);
    menu->HighlightEntry(highlighted);
    return menu;
}

} // namespace Tx
