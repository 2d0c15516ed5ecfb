#include "core/cAppLastFiles.h"

#include "core/cApp.h"
#include "core/cTx.h"

namespace App {

namespace {

QString place(int index) { return QStringLiteral("lastfile") + QString::number(index); }

} // namespace

QStringList LastFilesGetList()
{
    QStringList list;
    for (int i = 0; i < LastFilesMax; ++i) {
        const QString path = IniRead(place(i));
        if (!path.isEmpty() && Tx::fileExists(path))
            list.append(path);
    }
    while (list.size() < LastFilesMax)
        list.append(QString());
    return list;
}

int LastFilesCount()
{
    int count = 0;
    for (int i = 0; i < LastFilesMax; ++i) {
        const QString path = IniRead(place(i));
        if (!path.isEmpty() && Tx::fileExists(path))
            ++count;
    }
    return count;
}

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
    QList<std::pair<QString, QString>> places;
    bool changed = false;
    for (int i = 0; i < LastFilesMax; ++i) {
        places.append({ place(i), list.at(i) });
        changed = changed || IniRead(place(i)) != list.at(i);
    }
    if (changed)
        IniWrite(places);
}

} // namespace App
