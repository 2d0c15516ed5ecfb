// SPDX-License-Identifier: GPL-3.0-or-later
// The cost of one log line when the log holds 10 KB and when it holds close to its 1 MiB limit,
// next to the floor of an empty log. Run: build-release/bench/bench_log
//   BM_Log/line: what the logging thread pays (Tx::logadd).
//   BM_Log/line_to_disk: a burst of one line taken all the way to the disk (logadd and
//   logFlush), the work the log's own thread does once per burst.
#include "core/cFileUTF8.h"
#include "core/cTx.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

// Lines go on growing the log; it is put back to its size once it has grown by this much.
constexpr qint64 growthAllowed = 32 * 1024;

void plantLog(qint64 size)
{
    QFile::remove(Tx::logFilePath() + QStringLiteral(".1"));
    QDir().mkpath(Tx::getPath(Tx::getPath_::getPath_docs));
    QFile file(Tx::logFilePath());
    if (!file.open(QIODevice::WriteOnly))
        return;
    QByteArray bytes(FileUTF8::ByteOrderMark);
    const QByteArray line =
        "07/03/2024\t23:59:59 CET\t[cTxWeb] Download - refused archive entry\r\n";
    while (bytes.size() + line.size() <= size)
        bytes += line;
    file.write(bytes);
}

// Flushes, and puts the log back to its planted size once it has grown too much.
void settle(qint64 size)
{
    Tx::logFlush();
    // Nothing runs the event loop here; its requests to write are dropped, not piled up.
    QCoreApplication::removePostedEvents(QCoreApplication::instance());
    if (QFileInfo(Tx::logFilePath()).size() > size + growthAllowed)
        plantLog(size);
}

template<typename Work>
double seconds(Work work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// One line per iteration; toDisk flushes it at once, as a burst of one line.
void BM_Log(benchmark::State &state, bool toDisk)
{
    const qint64 size = state.range(0);
    plantLog(size);
    int line = 0;
    for (auto _ : state) {
        state.SetIterationTime(seconds([&line, toDisk] {
            Tx::logadd(QStringLiteral("[cTxWeb] Download - refused archive entry ")
                       + QString::number(++line));
            if (toDisk)
                Tx::logFlush();
        }));
        if (toDisk || line % 256 == 0)
            settle(size);
    }
    settle(size);
}

// An empty log (the floor), 10 KB and close to the 1 MiB limit.
void sizes(benchmark::internal::Benchmark *benchmark)
{
    benchmark->Arg(0)->Arg(10 * 1024)->Arg(1024 * 1024 - 64 * 1024)->UseManualTime();
}

} // namespace

BENCHMARK_CAPTURE(BM_Log, line, false)->Apply(sizes)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Log, line_to_disk, true)->Apply(sizes)->Unit(benchmark::kMillisecond);

int main(int argc, char *argv[])
{
    QTemporaryDir home;
    qputenv("XDG_DATA_HOME", home.path().toLocal8Bit());
    // An application whose event loop never runs: lines wait for the benchmark's flushes.
    QCoreApplication application(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("keyloft.debug=false"));

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Tx::logFlush();
    return 0;
}
