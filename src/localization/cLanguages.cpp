// SPDX-License-Identifier: GPL-3.0-or-later
#include "localization/cLanguages.h"

#include "core/cApp.h"
#include "core/cAppSettings.h"
#include "core/cTx.h"
#include "core/cTxMsgBox.h"
#include "localization/cMessageIds.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace App {

// The table is a function-local static, made on first use, so App::msg called before
// LanguageManagement finds an empty table rather than an unmade one.
std::vector<std::unique_ptr<TMsgs>> &LanguageTable()
{
    static std::vector<std::unique_ptr<TMsgs>> table;
    return table;
}

QString msg(int aMsgId)
{
    const auto &table = LanguageTable();
    // Only the first catalogue answers. With no catalogue, or a null first slot, the text is
    // empty, as it is for a number TMsgs::Msg has no entry for.
    return !table.empty() && table.front() ? table.front()->Msg(aMsgId) : QString();
}

void LanguagesRefreshAll()
{
    for (const auto &msgs : LanguageTable()) {
        // Errors go nowhere here. Refresh empties a catalogue before reading it, so a file that
        // now fails leaves that catalogue answering empty texts.
        if (msgs)
            msgs->Refresh(nullptr);
    }
}

} // namespace App

namespace Tx {

namespace {

// Qt's own texts in the language of the catalogue (message 4 holds its code): the desktop's
// choosers and standard buttons then speak it too. English needs none.
void loadQtTranslation(const QString &aCode)
{
    // The static pointer keeps the one installed translator across calls. It is removed and
    // deleted before the next load, so at most one Qt translation is installed.
    static QTranslator *translator = nullptr;
    if (!QCoreApplication::instance())
        return;
    if (translator) {
        QCoreApplication::removeTranslator(translator);
        delete translator;
        translator = nullptr;
    }
    auto loaded = std::make_unique<QTranslator>();
    // An empty code, or no qtbase file for it, frees the new translator on return. Since the old
    // one is already gone, Qt's untranslated texts then show.
    if (aCode.isEmpty()
        || !loaded->load(QStringLiteral("qtbase_") + aCode,
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return;
    translator = loaded.release();
    QCoreApplication::installTranslator(translator);
}

} // namespace

int LanguageManagement()
{
    auto &table = App::LanguageTable();
    // The table is cleared first, so a failed load leaves no catalogue and every App::msg answers
    // the empty text.
    table.clear();

    const QString folder = getPath(getPath_::getPath_resources);
    const auto messageFile = [&](const QString &language) {
        return folder + language + QLatin1Char('.') + App::MessageExtension;
    };
    QString path = messageFile(App::IniRead(App::Setting::LanguageId));
    if (!fileExists(path))
        path = messageFile(QStringLiteral("english"));

    QString error;
    std::unique_ptr<TMsgs> msgs = TMsgs::Create(path, &error);
    if (!msgs) {
        msgBox(error);
        return 1;
    }
    // This runs while msgs is still owned here, before the move empties it.
    loadQtTranslation(msgs->Msg(Msg::LanguageCode));
    table.push_back(std::move(msgs));
    return 0;
}

} // namespace Tx
