// SPDX-License-Identifier: GPL-3.0-or-later
// Saving one changed shortcut of a large map, as the editor does: the map read from its file,
// then one record stored and the whole file written again. The map alone, without the window.
// Run: build-release/bench/bench_save
#include "documents/cJson.h"
#include "documents/cMap.h"
#include "documents/cRecordKeys.h"

#include "benchmain.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

QTemporaryDir *workDir = nullptr;

// The shortcuts of the other benchmarks' maps: a title, a line of details and a key.
QString shortcutRecord(int id, const QString &title)
{
    TJson record;
    record.DataSet(ShortcutKey::Id, QString::number(id));
    record.DataSet(ShortcutKey::Title, title);
    record.DataSet(ShortcutKey::Details, QStringLiteral("Opens the project folder and the wiki"));
    record.DataSet(ShortcutKey::Shortcut, QStringLiteral("CTRL-MAJ-F") + QString::number(id % 12));
    return record.JSonString();
}

QString writeMap(int shortcuts)
{
    const QString path =
        workDir->filePath(QStringLiteral("save%1.keyloft").arg(QString::number(shortcuts)));
    TJson list;
    for (int i = 0; i < shortcuts; ++i)
        list.DataSet(MapKey::Shortcut(i),
                     shortcutRecord(i, QStringLiteral("Shortcut number ") + QString::number(i)));
    list.DataSet(MapKey::ListCount, QString::number(shortcuts));
    TMap(path).cleanupfileandsave(&list);
    return path;
}

// Each iteration reads the map, as a start does, outside the clock, then saves one shortcut
// in its middle under a new title.
void BM_SaveOneShortcut(benchmark::State &state)
{
    const int shortcuts = int(state.range(0));
    const QString path = writeMap(shortcuts);
    const int edited = shortcuts / 2;
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto map = std::make_unique<TMap>(path);
        const QString changed =
            shortcutRecord(edited, QStringLiteral("Renamed ") + QString::number(round++));
        state.ResumeTiming();
        map->UpdateShortcut(changed);
        if (map->LastSaveResult() != 0) {
            state.SkipWithError("the map was not saved");
            return;
        }
        state.PauseTiming();
        map.reset();
        state.ResumeTiming();
    }
}

} // namespace

BENCHMARK(BM_SaveOneShortcut)
    ->Arg(10000)
    ->Arg(50000)
    ->Iterations(11)
    ->Unit(benchmark::kMillisecond);

int main(int argc, char *argv[])
{
    QTemporaryDir dir;
    workDir = &dir;
    // The creator a full save fills in is read from the settings: the scratch folder's.
    return runInScratchHome(argc, argv, dir);
}
