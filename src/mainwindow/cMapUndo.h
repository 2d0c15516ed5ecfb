// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "documents/cMap.h"

#include <QByteArray>
#include <QList>
#include <QString>

// Undo and redo of the changes made in the window to its open map. Each change keeps the
// bytes the file held before it; undoing writes them back, and redoing writes back what the
// undo replaced. Both are writes of the map like any other: the file they replace is kept
// among the earlier versions, and what they put back counts as seen by the user.
class TMapUndo
{
public:
    static constexpr int MaxSteps = 20;
    // What the steps of either way may hold in memory together.
    static constexpr qint64 MaxBytes = qint64(64) << 20;

    // The window's open map from now on, or none; another map's file starts with nothing to
    // undo.
    void Follow(TMap *aMap);
    // Each shows the map again when it changed it, and says in one line what was done, or
    // why nothing was.
    QString Undo();
    QString Redo();
    // One line naming a change of aChange to the shortcut or parameter aTitle.
    static QString Describe(TMap::Change aChange, const QString &aTitle);

private:
    struct Step
    {
        TMap::Change change;
        QString title;
        QByteArray bytes;
    };

    void written(const TMap::Written &aWritten);
    QString step(QList<Step> &aFrom, QList<Step> &aTo, bool aUndoing);
    static void trim(QList<Step> &aSteps);

    TMap *FMap = nullptr;
    QString FPath;
    QList<Step> FUndo;
    QList<Step> FRedo;
    // While an undo or redo writes: the bytes it replaced, once written.
    bool FStepping = false;
    std::optional<QByteArray> FReplaced;
};
