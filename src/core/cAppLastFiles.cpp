// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/cAppLastFiles.h"

#include "core/cApp.h"
#include "core/cTx.h"

namespace App {

namespace {

QString place(int index) { return QStringLiteral("lastfile") + QString::number(index); }

// The ten places as stored, read at once.
QStringList storedPlaces()
{
    QStringList keys;
    for (int i = 0; i < LastFilesMax; ++i)
        keys.append(place(i));
    return IniRead(keys);
}

} // namespace

QStringList LastFilesGetList()
{
    QStringList list;
    for (const QString &path : storedPlaces()) {
        if (!path.isEmpty() && Tx::fileExists(path))
            list.append(path);
    }
    while (list.size() < LastFilesMax)
        list.append(QString());
    return list;
}

QString LastFilesFirst() { return IniRead(place(0)); }

void LastFilesListPush(const QString &aFullFilePath)
{
    if (aFullFilePath.trimmed().isEmpty())
        return;
    const QStringList current = LastFilesGetList();
    QStringList list(LastFilesMax, QString());
    if (Tx::fileExists(aFullFilePath))
        list[0] = aFullFilePath;
    int next = 1;
    for (int i = 0; i < LastFilesMax - 1; ++i) {
        const QString &path = current.at(i);
        if (!path.isEmpty() && Tx::fileExists(path) && path != aFullFilePath)
            list[next++] = path;
    }
    // One write for all ten places, and none when nothing changed: views are rebuilt often.
    if (storedPlaces() == list)
        return;
    QList<std::pair<QString, QString>> places;
    for (int i = 0; i < LastFilesMax; ++i)
        places.append({ place(i), list.at(i) });
    IniWrite(places);
}

} // namespace App
