// SPDX-License-Identifier: GPL-3.0-or-later
// keyloft-map show and list of a generated 5 MB map, each next to a floor that reads the
// plain text of the same map with QJsonDocument and prints the same. Both run as child
// processes, timed in alternating pairs, each with its own peak memory.
// Run: build-release/bench/bench_keyloftmap
#include "documents/cJson.h"
#include "documents/cMap.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int Shortcuts = 4400;
constexpr int Pairs = 15;
const char FloorSwitch[] = "--floor";

QTemporaryDir *workDir = nullptr;
QByteArray selfPath;

// About 1 KB of the text a shortcut holds: accents, an emoji on every seventh, and the quotes,
// slashes and line breaks that the map's escapes are made of.
QString shortcutRecord(int id)
{
    const QString n = QString::number(id);
    const QString fields[][2] = {
        { QStringLiteral("id"), n },
        { QStringLiteral("title"),
          QStringLiteral("Raccourci n° ") + n + (id % 7 ? QString() : QStringLiteral(" 🍵")) },
        { QStringLiteral("details"), QStringLiteral("Ouvre le dossier « projets » et le wiki") },
        { QStringLiteral("open"), QStringLiteral("https://example.org/wiki/") + n },
        { QStringLiteral("localfilecontent"),
          QStringLiteral("#!/bin/sh\necho \"étape %1\"\tcd ~/projects/keyloft && make -j4\n")
              .arg(id)
              .repeated(10) },
        { QStringLiteral("shortcut"), QStringLiteral("CTRL-MAJ-F") + QString::number(id % 12) },
    };
    TJson record;
    for (const auto &[key, value] : fields)
        record.DataSet(key, value);
    return record.JSonString();
}

QString mapPath() { return workDir->filePath(QStringLiteral("bench.keyloft")); }
QString plainPath() { return workDir->filePath(QStringLiteral("bench.json")); }

// The scrambled map and the plain text of the same map, written once.
void writeMaps()
{
    TJson list;
    for (int i = 0; i < Shortcuts; ++i)
        list.DataSet(QString::number(i), shortcutRecord(i));
    list.DataSet(QStringLiteral("listcount"), QString::number(Shortcuts));
    TMap map(mapPath());
    map.cleanupfileandsave(&list);
    if (map.SaveToFile(plainPath(), QString()) != 0)
        qFatal("bench_keyloftmap: the plain map could not be written");
}

QString oneLine(QString text)
{
    text.replace(QLatin1Char('\t'), QLatin1Char(' '));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text;
}

// The floor: what the tool prints, done with plain Qt on the plain text.
int floorMain(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    const QByteArray command = argv[2];
    QFile file(QString::fromLocal8Bit(argv[3]));
    if (!file.open(QIODevice::ReadOnly))
        return 1;
    const QJsonObject map = QJsonDocument::fromJson(file.readAll()).object();
    if (command == "show") {
        const QByteArray text = QJsonDocument(map).toJson(QJsonDocument::Compact) + '\n';
        fwrite(text.constData(), 1, size_t(text.size()), stdout);
        return 0;
    }
    QByteArray lines;
    const int count = map.value(QStringLiteral("listcount")).toString().toInt();
    for (int i = 0; i < count; ++i) {
        const QString text = map.value(QString::number(i)).toString();
        if (text.trimmed().isEmpty())
            continue;
        const QJsonObject record = QJsonDocument::fromJson(text.toUtf8()).object();
        lines += QByteArray::number(i) + '\t'
            + oneLine(record.value(QStringLiteral("title")).toString()).toUtf8() + '\t'
            + oneLine(record.value(QStringLiteral("shortcut")).toString()).toUtf8() + '\n';
    }
    fwrite(lines.constData(), 1, size_t(lines.size()), stdout);
    return 0;
}

struct Outcome
{
    double ms = 0;
    double peakMb = 0;
    bool ok = false;
};

// Runs the program with its output in outputPath; its peak memory is what the kernel reports
// for that one child when it is reaped.
Outcome runChild(const QList<QByteArray> &arguments, const QString &outputPath)
{
    std::vector<char *> argv;
    for (const QByteArray &argument : arguments)
        argv.push_back(const_cast<char *>(argument.constData()));
    argv.push_back(nullptr);
    const int out = open(QFile::encodeName(outputPath).constData(),
                         O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (out < 0)
        return {};

    Outcome outcome;
    QElapsedTimer clock;
    clock.start();
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(out, STDOUT_FILENO);
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(out);
    if (pid < 0)
        return {};
    int status = 0;
    rusage usage {};
    if (wait4(pid, &status, 0, &usage) != pid)
        return {};
    outcome.ms = double(clock.nsecsElapsed()) / 1e6;
    outcome.peakMb = double(usage.ru_maxrss) / 1024;
    outcome.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0 && outcome.peakMb > 0;
    return outcome;
}

QList<QByteArray> toolArguments(const char *command)
{
    return { QFile::encodeName(QStringLiteral(KEYLOFT_MAP_PATH)), command,
             QFile::encodeName(mapPath()) };
}

QList<QByteArray> floorArguments(const char *command)
{
    return { selfPath, FloorSwitch, command, QFile::encodeName(plainPath()) };
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The two print the same, or the comparison means nothing.
bool sameOutput(const char *command, const QString &toolOut, const QString &floorOut)
{
    const QByteArray tool = readAll(toolOut);
    const QByteArray floor = readAll(floorOut);
    if (qstrcmp(command, "list") == 0)
        return !tool.isEmpty() && tool == floor;
    return !tool.isEmpty()
        && QJsonDocument::fromJson(tool).object() == QJsonDocument::fromJson(floor).object();
}

double median(std::vector<double> values)
{
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

void BM_ToolOverFloor(benchmark::State &state, const char *command)
{
    const QString toolOut = workDir->filePath(QStringLiteral("tool.out"));
    const QString floorOut = workDir->filePath(QStringLiteral("floor.out"));
    const QList<QByteArray> tool = toolArguments(command);
    const QList<QByteArray> floor = floorArguments(command);
    if (!runChild(tool, toolOut).ok || !runChild(floor, floorOut).ok
        || !sameOutput(command, toolOut, floorOut)) {
        state.SkipWithError("the tool and the floor do not print the same");
        return;
    }

    std::vector<double> toolMs, floorMs, ratios, toolMb, floorMb;
    bool toolFirst = true;
    for (auto _ : state) {
        Outcome mine;
        Outcome base;
        // Each goes first every other time, so neither always meets the other's leftovers.
        if (toolFirst) {
            mine = runChild(tool, toolOut);
            base = runChild(floor, floorOut);
        } else {
            base = runChild(floor, floorOut);
            mine = runChild(tool, toolOut);
        }
        toolFirst = !toolFirst;
        if (!mine.ok || !base.ok) {
            state.SkipWithError("a child failed");
            return;
        }
        toolMs.push_back(mine.ms);
        floorMs.push_back(base.ms);
        ratios.push_back(mine.ms / base.ms);
        toolMb.push_back(mine.peakMb);
        floorMb.push_back(base.peakMb);
        state.SetIterationTime((mine.ms + base.ms) / 1e3);
    }
    state.counters["tool_ms"] = median(toolMs);
    state.counters["floor_ms"] = median(floorMs);
    state.counters["ratio"] = median(ratios);
    state.counters["tool_MB"] = median(toolMb);
    state.counters["floor_MB"] = median(floorMb);
    state.counters["map_MB"] = double(QFileInfo(mapPath()).size()) / 1e6;
}

} // namespace

BENCHMARK_CAPTURE(BM_ToolOverFloor, show, "show")
    ->Iterations(Pairs)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ToolOverFloor, list, "list")
    ->Iterations(Pairs)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

int main(int argc, char *argv[])
{
    if (argc == 4 && qstrcmp(argv[1], FloorSwitch) == 0)
        return floorMain(argc, argv);

    QTemporaryDir dir;
    workDir = &dir;
    selfPath = QFile::encodeName(QFileInfo(QString::fromLocal8Bit(argv[0])).absoluteFilePath());
    // The tool's log and settings go to the scratch folder, not to the user's.
    qputenv("HOME", dir.path().toLocal8Bit());
    for (const char *name : { "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME" })
        qputenv(name, dir.path().toLocal8Bit());
    writeMaps();

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
