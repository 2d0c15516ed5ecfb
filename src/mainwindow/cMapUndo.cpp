// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/cMapUndo.h"

#include "core/cApp.h"
#include "documents/cAppMap.h"
#include "execution/u_shortcutTrust.h"
#include "localization/cLanguages.h"
#include "localization/cMessageIds.h"

#include <utility>

void TMapUndo::Follow(TMap *aMap)
{
    const QString path = aMap ? aMap->FullFilePath() : QString();
    if (path != FPath) {
        FUndo.clear();
        FRedo.clear();
        FPath = path;
    }
    FMap = aMap;
    if (aMap)
        aMap->setOnWritten([this](const TMap::Written &change) { written(change); });
}

void TMapUndo::written(const TMap::Written &aWritten)
{
    // While a step restores, the write that Restore reports lands here: the bytes it replaced
    // become the opposite list's step rather than a new undo step, and redo is left as it is.
    if (FStepping) {
        FReplaced = aWritten.previous;
        return;
    }
    // A file made by the change has nothing before it to go back to.
    if (!aWritten.previous)
        return;
    // Each change stores the file's bytes from before it; a new change makes every redo step
    // meaningless, so redo empties.
    FUndo.append({ aWritten.change, aWritten.title, *aWritten.previous });
    FRedo.clear();
    trim(FUndo);
}

QString TMapUndo::Undo() { return step(FUndo, FRedo, true); }

QString TMapUndo::Redo() { return step(FRedo, FUndo, false); }

QString TMapUndo::step(QList<Step> &aFrom, QList<Step> &aTo, bool aUndoing)
{
    if (!FMap)
        return QString();
    // Its changes were refused: there is nothing of this window's to undo.
    if (FMap->ReadOnly())
        return App::msg(Msg::UndoReadOnly);
    if (aFrom.isEmpty())
        return App::msg(aUndoing ? Msg::NothingToUndo : Msg::NothingToRedo);
    const Step taken = aFrom.takeLast();
    FStepping = true;
    // Reset so that a Restore which reports no write leaves no step for the other list.
    FReplaced.reset();
    const bool restored = FMap->Restore(taken.bytes);
    FStepping = false;
    if (!restored) {
        // A failed restore puts the step back where it was, so the user can try again.
        aFrom.append(taken);
        return App::msg(Msg::MapNotSaved);
    }
    // Only bytes actually replaced can be stepped back to.
    if (FReplaced) {
        aTo.append({ taken.change, taken.title, std::move(*FReplaced) });
        trim(aTo);
    }
    // Put back by the user's own hand, as a save from the editor would.
    ShortcutTrust::PutBack(*FMap);
    App::MapViewRefresh();
    return App::msg(aUndoing ? Msg::Undone : Msg::Redone)
        .replace(QStringLiteral("[p1]"), Describe(taken.change, taken.title));
}

void TMapUndo::trim(QList<Step> &aSteps)
{
    qint64 total = 0;
    for (const Step &kept : std::as_const(aSteps))
        total += kept.bytes.size();
    // Oldest steps go first, until both the count and the byte total fit: with steps of 4, 5 and 6
    // bytes under a limit of 10, the 4 and the 5 go and 6 stays. A single step over the byte limit
    // empties the list.
    while (!aSteps.isEmpty() && (aSteps.size() > MaxSteps || total > MaxBytes)) {
        total -= aSteps.first().bytes.size();
        aSteps.removeFirst();
    }
}

QString TMapUndo::Describe(TMap::Change aChange, const QString &aTitle)
{
    // The settings message stands for any change the switch does not name.
    int message = Msg::ChangeSettings;
    switch (aChange) {
    case TMap::Change::ShortcutAdded:
        message = Msg::ChangeShortcutAdded;
        break;
    case TMap::Change::ShortcutChanged:
        message = Msg::ChangeShortcutChanged;
        break;
    case TMap::Change::ShortcutDeleted:
        message = Msg::ChangeShortcutDeleted;
        break;
    case TMap::Change::ShortcutMoved:
        message = Msg::ChangeShortcutMoved;
        break;
    case TMap::Change::Parameters:
        message = Msg::ChangeParameters;
        break;
    case TMap::Change::Settings:
        message = Msg::ChangeSettings;
        break;
    case TMap::Change::Restored:
        message = Msg::ChangeRestored;
        break;
    }
    // The title is escaped because the message is shown as rich text.
    return App::msg(message).replace(QStringLiteral("[p1]"), aTitle.toHtmlEscaped());
}
