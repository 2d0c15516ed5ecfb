#pragma once

#include <QString>
#include <QStringList>

// The most recently opened maps, most recent first, kept in settings lastfile0..lastfile9.
namespace App {

// Exactly LastFilesMax entries: the existing files first, then empty texts.
QStringList LastFilesGetList();
void LastFilesListPush(const QString &aFullFilePath);

} // namespace App
