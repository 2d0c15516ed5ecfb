// SPDX-License-Identifier: GPL-3.0-or-later
// keyloft-map show and list of a generated 5 MB map, each as a child process next to a floor
// that reads the plain text of the same map with QJsonDocument and prints the same, timed in
// alternating pairs; and the peak memory of show next to `jq .` on the plain text. Each case
// prints its verdict against its goal.
// Run: build-release/bench/bench_keyloftmap   (PAIRS, default 11, pairs per case)
#include "paired.h"

#include "documents/cJson.h"
#include "documents/cMap.h"

#include "scratchhome.h"
#include <QByteArray>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

#include <QTemporaryDir>

#include <cstdio>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int Shortcuts = 4400;
const char FloorSwitch[] = "--floor";
const char PeakSwitch[] = "--peak";
const char JqPath[] = "/usr/bin/jq";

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
QString toolOutPath() { return workDir->filePath(QStringLiteral("tool.out")); }
QString floorOutPath() { return workDir->filePath(QStringLiteral("floor.out")); }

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

// Runs a program and writes its peak memory in KiB to peakPath. A child's peak as the kernel
// reports it is at least what its parent held when it forked: started from here, a small fresh
// process, the program's own peak is not hidden behind the benchmark's.
int peakMain(char *argv[])
{
    const pid_t pid = fork();
    if (pid == 0) {
        execv(argv[3], argv + 3);
        _exit(127);
    }
    int status = 0;
    rusage usage {};
    if (pid < 0 || wait4(pid, &status, 0, &usage) != pid)
        return 1;
    FILE *peak = std::fopen(argv[2], "w");
    if (!peak)
        return 1;
    std::fprintf(peak, "%ld\n", usage.ru_maxrss);
    std::fclose(peak);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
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

QString peakPath() { return workDir->filePath(QStringLiteral("peak.kib")); }

// The program's own peak memory, measured by this program started afresh as its parent.
Outcome runForPeak(const QList<QByteArray> &arguments, const QString &outputPath)
{
    Outcome outcome = runChild(
        QList<QByteArray> { selfPath, PeakSwitch, QFile::encodeName(peakPath()) } + arguments,
        outputPath);
    QFile peak(peakPath());
    const double kib = peak.open(QIODevice::ReadOnly) ? peak.readAll().trimmed().toDouble() : 0;
    outcome.peakMb = kib / 1024;
    outcome.ok = outcome.ok && kib > 0;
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

// Keyloft's tool against the floor, in pairs: each side's milliseconds, or with inMb its peak
// memory. Ends the program when a child fails.
Paired::Result compare(const QByteArray &name, const QList<QByteArray> &tool,
                       const QList<QByteArray> &floor, const Paired::Goal &goal, bool inMb)
{
    const auto measured = [&](const QList<QByteArray> &arguments, const QString &out) {
        const Outcome outcome = inMb ? runForPeak(arguments, out) : runChild(arguments, out);
        if (!outcome.ok)
            qFatal("bench_keyloftmap: %s failed", arguments.first().constData());
        return inMb ? outcome.peakMb : outcome.ms;
    };
    return Paired::run(
        name, [&] { return measured(floor, floorOutPath()); },
        [&] { return measured(tool, toolOutPath()); }, goal, inMb ? "MB" : "ms");
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc == 4 && qstrcmp(argv[1], FloorSwitch) == 0)
        return floorMain(argc, argv);
    if (argc >= 4 && qstrcmp(argv[1], PeakSwitch) == 0)
        return peakMain(argv);

    QTemporaryDir dir;
    workDir = &dir;
    selfPath = QFile::encodeName(QFileInfo(QString::fromLocal8Bit(argv[0])).absoluteFilePath());
    useScratchHome(dir.path());
    writeMaps();
    const QList<QByteArray> jq = { JqPath, ".", QFile::encodeName(plainPath()) };
    // Each pair prints the same, or the comparison means nothing.
    const auto same = [&](const char *command, const QList<QByteArray> &floor) {
        return runChild(toolArguments(command), toolOutPath()).ok
            && runChild(floor, floorOutPath()).ok
            && sameOutput(command, toolOutPath(), floorOutPath());
    };
    if (!same("show", floorArguments("show")) || !same("list", floorArguments("list"))
        || !same("show", jq)) {
        std::fputs("bench_keyloftmap: keyloft-map and a floor do not print the same (is jq "
                   "installed?)\n",
                   stderr);
        return 1;
    }

    std::printf("map %.1f MB\n", double(QFileInfo(mapPath()).size()) / 1e6);
    compare("keyloft-map show, 5 MB", toolArguments("show"), floorArguments("show"),
            Paired::Goal::times(1.3), false);
    compare("keyloft-map list, 5 MB", toolArguments("list"), floorArguments("list"),
            Paired::Goal::times(1.3), false);
    compare("keyloft-map show, 5 MB, peak memory (floor: jq .)", toolArguments("show"), jq,
            Paired::Goal::times(1.3), true);
    return 0;
}
