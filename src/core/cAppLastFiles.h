// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

// The most recently opened maps, most recent first, kept in settings lastfile0..lastfile9.
namespace App {

// Exactly LastFilesMax entries: the existing files first, then empty texts.
QStringList LastFilesGetList();
// The most recent map as stored, whether it still exists or not.
QString LastFilesFirst();
void LastFilesListPush(const QString &aFullFilePath);

} // namespace App
