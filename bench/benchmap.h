// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "floortile.h"
#include "paintclock.h"

#include "common/TestRecords.h"
#include "core/cAppSettings.h"
#include "documents/cJson.h"
#include "documents/cMap.h"
#include "mainwindow/mainform.h"

#include <QStringList>

#include <memory>
#include <utility>

// The plain shortcuts the benchmarks' maps hold, as Keyloft records and as the floor's, and
// Keyloft's window on such a map.
namespace BenchMap {

// Bound to a key no benchmark presses.
inline FloorShortcut shortcut(int id)
{
    return { QStringLiteral("Shortcut number ") + QString::number(id),
             QStringLiteral("Opens the project folder and the wiki"),
             QStringLiteral("CTRL-MAJ-F") + QString::number(id % 12) };
}

// Shortcut id as a record; more pairs follow.
inline QString record(int id, const RecordPairs &more = {})
{
    const FloorShortcut shown = shortcut(id);
    return recordOf(RecordPairs { { "id", QString::number(id) },
                                  { "title", shown.title },
                                  { "details", shown.details },
                                  { "shortcut", shown.key } }
                    + more);
}

// Shortcuts 0 to n - 1 as Keyloft records and as the floor's.
inline std::pair<QStringList, QList<FloorShortcut>> plain(int n)
{
    QStringList records;
    QList<FloorShortcut> shortcuts;
    for (int i = 0; i < n; ++i) {
        records.append(record(i));
        shortcuts.append(shortcut(i));
    }
    return { records, shortcuts };
}

// A map holding the records in their order, saved once: the tests' writeMap saves once per
// record, which takes minutes for thousands.
inline void write(const QString &path, const QStringList &records)
{
    TJson list;
    for (int i = 0; i < records.size(); ++i)
        list.DataSet(QString::number(i), records.at(i));
    list.DataSet(QStringLiteral("listcount"), QString::number(records.size()));
    TMap(path).cleanupfileandsave(&list);
}

// Keyloft's window of that size near the screen's top left corner, with the map at mapPath
// open (without one, once it shows its first view); null when it did not start.
inline std::unique_ptr<TFmainform> openWindow(const QSize &size, const QString &mapPath)
{
    App::IniWrite(App::Setting::Width, QString::number(size.width()));
    App::IniWrite(App::Setting::Height, QString::number(size.height()));
    App::IniWrite(App::Setting::Left, QStringLiteral("10"));
    App::IniWrite(App::Setting::Top, QStringLiteral("10"));
    auto window =
        std::make_unique<TFmainform>(mapPath.isEmpty() ? QStringList() : QStringList { mapPath });
    const auto opened = [&] {
        return mapPath.isEmpty() ? window->View() != nullptr : window->MapCur() != nullptr;
    };
    if (window->StartFailed() || !runUntil(opened))
        return nullptr;
    return window;
}

// Where the floor's window goes: right of Keyloft's, so that neither hides the other's pixels.
inline QRect floorGeometry(const QSize &size) { return QRect(QPoint(size.width() + 50, 10), size); }

} // namespace BenchMap
