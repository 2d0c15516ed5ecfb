// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QtGlobal>

// Settings, logs and the earlier versions of the maps a benchmark writes go to its scratch
// folder, never to the user's.
inline void useScratchHome(const QString &aFolder)
{
    qputenv("HOME", aFolder.toLocal8Bit());
    for (const char *name : { "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME" })
        qputenv(name, aFolder.toLocal8Bit());
}
