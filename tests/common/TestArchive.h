// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

struct ArchiveEntry
{
    QByteArray name;
    QByteArray content;
    bool link = false;
};

// Writes a zip archive holding exactly the given entries, names taken verbatim.
bool writeArchive(const QString &path, const QList<ArchiveEntry> &entries);
