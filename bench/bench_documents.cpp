// SPDX-License-Identifier: GPL-3.0-or-later
// Record store and map document costs on maps of 10, 1,000 and 10,000 shortcuts of
// about 1 KB each. Run: build/bench/bench_documents
#include "documents/cJson.h"
#include "documents/cJsonWriter.h"
#include "documents/cMap.h"
#include "documents/cTxCrypt.h"

#include "benchmain.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// Builds one shortcut record as JSON text. The shell script repeated nine times makes up most of
// its size, and id % 12 gives the shortcut field twelve values, so ids 0 and 12 both get
// CTRL-MAJ-F0.
QString shortcutRecord(int id)
{
    TJson record;
    record.DataSet(QStringLiteral("id"), QString::number(id));
    record.DataSet(QStringLiteral("title"),
                   QStringLiteral("Shortcut number ") + QString::number(id));
    record.DataSet(QStringLiteral("details"),
                   QStringLiteral("Opens the project folder and the wiki"));
    record.DataSet(QStringLiteral("colorfinal"), QStringLiteral("#FF1E90FF"));
    record.DataSet(QStringLiteral("opendo"), QStringLiteral("-1"));
    record.DataSet(QStringLiteral("open"),
                   QStringLiteral("https://example.org/wiki/page;{HOME}/projects/keyloft/docs/"));
    record.DataSet(
        QStringLiteral("localfilecontent"),
        QStringLiteral("#!/bin/sh\necho \"building\"\ncd ~/projects && make -j4\n").repeated(9));
    record.DataSet(QStringLiteral("shortcut"),
                   QStringLiteral("CTRL-MAJ-F") + QString::number(id % 12));
    return record.JSonString();
}

// A map file with n records, built once per size.
struct MapFixture
{
    // Stores each record under its index as key, 0 to n-1, plus listcount, and saves them through
    // TMap at path. It then keeps the map's JSON text for parsing and its object text joined with
    // comma and newline for scrambling. The fixture is built before every timed loop, so its cost
    // is never measured.
    explicit MapFixture(int n)
        : path(dir.filePath(QStringLiteral("bench.keyloft")))
    {
        TJson list;
        for (int i = 0; i < n; ++i)
            list.DataSet(QString::number(i), shortcutRecord(i));
        list.DataSet(QStringLiteral("listcount"), QString::number(n));
        TMap map(path);
        map.cleanupfileandsave(&list);
        text = map.JSonString();
        fileText = JsonWriter::objectText(*map.JSONOBJECT(), u",\n");
    }

    // Must stay declared before path: members are built in declaration order, and path is taken
    // from dir.filePath in the initialiser list.
    QTemporaryDir dir;
    QString path;
    QString text;
    QString fileText;
};

// Items are iterations times n shortcuts. The counter n, as an iteration-invariant rate, is
// shortcuts per second; inverted, it is seconds per shortcut, so n = 1,000 at 10 ms an iteration
// gives 10 µs.
void setCounters(benchmark::State &state)
{
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["us_per_shortcut"] = benchmark::Counter(
        double(state.range(0)),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_JsonParse(benchmark::State &state)
{
    const MapFixture fixture(int(state.range(0)));
    for (auto _ : state) {
        // A fresh store on each pass, so loads do not pile up in one object; Count keeps the parse
        // from being optimised away.
        TJson store;
        store.LoadFromString(fixture.text);
        benchmark::DoNotOptimize(store.Count());
    }
    setCounters(state);
}

void BM_JsonTextForm(benchmark::State &state)
{
    const MapFixture fixture(int(state.range(0)));
    // Parsed once; only the text form is timed.
    const TJson store(fixture.text);
    for (auto _ : state)
        benchmark::DoNotOptimize(store.JSonString());
    setCounters(state);
}

void BM_Crypt(benchmark::State &state)
{
    const MapFixture fixture(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(Tx::Crypt(fixture.fileText));
    setCounters(state);
}

void BM_UnCrypt(benchmark::State &state)
{
    const MapFixture fixture(int(state.range(0)));
    // Scrambled once outside the loop, so only the unscrambling is timed.
    const QString crypted = Tx::Crypt(fixture.fileText);
    for (auto _ : state)
        benchmark::DoNotOptimize(Tx::UnCrypt(crypted));
    setCounters(state);
}

// One edit of a shortcut: store, renumber, rebuild, scramble and write the whole file.
void BM_UpdateShortcut(benchmark::State &state)
{
    const MapFixture fixture(int(state.range(0)));
    TMap map(fixture.path);
    // The record of the middle id, n / 2: 5 for 10 shortcuts and 500 for 1,000. Each pass saves
    // that same edit again.
    const QString edited = shortcutRecord(int(state.range(0)) / 2);
    for (auto _ : state)
        benchmark::DoNotOptimize(map.UpdateShortcut(edited));
    setCounters(state);
}

void sizes(benchmark::internal::Benchmark *benchmark)
{
    benchmark->Arg(10)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
}

} // namespace

BENCHMARK(BM_JsonParse)->Apply(sizes);
BENCHMARK(BM_JsonTextForm)->Apply(sizes);
BENCHMARK(BM_Crypt)->Apply(sizes);
BENCHMARK(BM_UnCrypt)->Apply(sizes);
BENCHMARK(BM_UpdateShortcut)->Apply(sizes);

int main(int argc, char *argv[])
{
    // Kept until main returns, when QTemporaryDir removes it.
    const QTemporaryDir home;
    return runInScratchHome(argc, argv, home);
}
