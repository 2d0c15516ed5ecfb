// Rebuilding the map view of 200 and 2,000 shortcuts in a shown window until painted, next to
// a floor of as many plain painted tiles. Run: build-release/bench/bench_mapview
#include "core/cApp.h"
#include "documents/cJson.h"
#include "documents/cMap.h"
#include "mainwindow/mainform.h"
#include "toolkit/cTank.h"

#include "floortile.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QScrollArea>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace {

TFmainform *mainWindow = nullptr;
QTemporaryDir *mapDir = nullptr;

QString shortcutRecord(int id)
{
    TJson record;
    record.DataSet(QStringLiteral("id"), QString::number(id));
    record.DataSet(QStringLiteral("title"),
                   QStringLiteral("Shortcut number ") + QString::number(id));
    record.DataSet(QStringLiteral("details"),
                   QStringLiteral("Opens the project folder and the wiki"));
    record.DataSet(QStringLiteral("shortcut"),
                   QStringLiteral("CTRL-MAJ-F") + QString::number(id % 12));
    return record.JSonString();
}

QString mapPath(int n)
{
    const QString path =
        mapDir->filePath(QStringLiteral("bench") + QString::number(n) + QStringLiteral(".keyloft"));
    if (!QFile::exists(path)) {
        TJson list;
        for (int i = 0; i < n; ++i)
            list.DataSet(QString::number(i), shortcutRecord(i));
        list.DataSet(QStringLiteral("listcount"), QString::number(n));
        TMap map(path);
        map.cleanupfileandsave(&list);
    }
    return path;
}

// Deferred deletes are drained so the old view's teardown counts in the next rebuild.
void settle(QWidget &window)
{
    QCoreApplication::processEvents();
    window.repaint();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void BM_MapViewRebuild(benchmark::State &state)
{
    const QString path = mapPath(int(state.range(0)));
    for (auto _ : state) {
        // Reading the map file is the load's work, not the view's.
        state.PauseTiming();
        auto map = std::make_unique<TMap>(path);
        state.ResumeTiming();
        mainWindow->MapShow(std::move(map));
        settle(*mainWindow);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The floor's rebuild: a new scroll area of n plain tiles replaces the last one.
void floorRebuild(QWidget &window, QScrollArea *&area, int n)
{
    if (area) {
        area->hide();
        area->deleteLater();
    }
    area = new QScrollArea(&window);
    area->setFrameShape(QFrame::NoFrame);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setGeometry(0, 0, window.width() - 2, window.height());
    auto *content = new QWidget;
    FloorTile::fillColumns(content, n, window.size(), area->size());
    area->setWidget(content);
    area->show();
    settle(window);
}

void BM_FloorRebuild(benchmark::State &state)
{
    const int n = int(state.range(0));
    QWidget window;
    window.resize(mainWindow->size());
    window.show();
    QScrollArea *area = nullptr;
    for (auto _ : state)
        floorRebuild(window, area, n);
    state.SetItemsProcessed(state.iterations() * n);
}

// Both rebuilds in turn, each pair timed back to back: a shared machine's drift, which
// moves separate runs by a quarter, cancels out of the ratio. Reports the medians.
void BM_ViewOverFloor(benchmark::State &state)
{
    const int n = int(state.range(0));
    const QString path = mapPath(n);
    QWidget window;
    window.resize(mainWindow->size());
    window.show();
    QScrollArea *area = nullptr;
    std::vector<double> views, floors, ratios;
    const auto timed = [](const std::function<void()> &work) {
        QElapsedTimer clock;
        clock.start();
        work();
        return double(clock.nsecsElapsed()) / 1e6;
    };
    bool viewFirst = true;
    for (auto _ : state) {
        auto map = std::make_unique<TMap>(path);
        const auto viewRebuild = [&] {
            mainWindow->MapShow(std::move(map));
            settle(*mainWindow);
        };
        const auto floorOnce = [&] { floorRebuild(window, area, n); };
        // Each goes first every other time, so neither always meets the other's leftovers.
        double view = 0;
        double floor = 0;
        if (viewFirst) {
            view = timed(viewRebuild);
            floor = timed(floorOnce);
        } else {
            floor = timed(floorOnce);
            view = timed(viewRebuild);
        }
        viewFirst = !viewFirst;
        views.push_back(view);
        floors.push_back(floor);
        ratios.push_back(view / floor);
        state.SetIterationTime((view + floor) / 1e3);
    }
    const auto median = [](std::vector<double> values) {
        std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
        return values[values.size() / 2];
    };
    state.counters["view_ms"] = median(views);
    state.counters["floor_ms"] = median(floors);
    state.counters["ratio"] = median(ratios);
}

void sizes(benchmark::internal::Benchmark *benchmark)
{
    benchmark->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond)->MinTime(2.0);
}

// A full refresh after a saved change, file included, for 2,000 and 10,000 shortcuts. Keyloft:
// one record saved into the open map (timed apart, as save_ms), then what the refresh delay
// ends in, until painted. Floor: the simplest refresh in plain Qt, the map read again from a
// plain JSON file and every tile built anew, until painted. Paired and alternating as above.

// The records of mapPath(n) as plain JSON, each record a JSON text as in a map.
QString plainMapPath(int n)
{
    const QString path =
        mapDir->filePath(QStringLiteral("plain") + QString::number(n) + QStringLiteral(".json"));
    if (!QFile::exists(path)) {
        QJsonObject map;
        for (int i = 0; i < n; ++i)
            map.insert(QString::number(i), shortcutRecord(i));
        map.insert(QStringLiteral("listcount"), QString::number(n));
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(QJsonDocument(map).toJson(QJsonDocument::Compact));
    }
    return path;
}

void floorRefresh(QWidget &window, QScrollArea *&area, const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QJsonObject map = QJsonDocument::fromJson(file.readAll()).object();
    const int n = map.value(QStringLiteral("listcount")).toString().toInt();
    QStringList titles;
    titles.reserve(n);
    for (int i = 0; i < n; ++i) {
        const QJsonObject record =
            QJsonDocument::fromJson(map.value(QString::number(i)).toString().toUtf8()).object();
        titles.append(record.value(QStringLiteral("title")).toString());
    }
    floorRebuild(window, area, int(titles.size()));
}

void BM_RefreshOverFloor(benchmark::State &state)
{
    const int n = int(state.range(0));
    mainWindow->MapShow(std::make_unique<TMap>(mapPath(n)));
    settle(*mainWindow);
    const QString plain = plainMapPath(n);
    QWidget window;
    window.resize(mainWindow->size());
    window.show();
    QScrollArea *area = nullptr;
    std::vector<double> saves, refreshes, floors, ratios;
    QElapsedTimer clock;
    bool keyloftFirst = true;
    int edits = 0;
    for (auto _ : state) {
        // A shortcut of the first column, shown after the refresh.
        TJson edited(mainWindow->MapCur()->DataGet(QStringLiteral("1")));
        edited.DataSet(QStringLiteral("title"), QStringLiteral("Edit ") + QString::number(++edits));
        clock.start();
        mainWindow->MapCur()->UpdateShortcut(edited.JSonString());
        saves.push_back(double(clock.nsecsElapsed()) / 1e6);

        double refresh = 0;
        double floor = 0;
        for (int turn = 0; turn < 2; ++turn) {
            clock.start();
            if ((turn == 0) == keyloftFirst) {
                mainWindow->refreshNow();
                settle(*mainWindow);
                refresh = double(clock.nsecsElapsed()) / 1e6;
            } else {
                floorRefresh(window, area, plain);
                floor = double(clock.nsecsElapsed()) / 1e6;
            }
        }
        keyloftFirst = !keyloftFirst;
        refreshes.push_back(refresh);
        floors.push_back(floor);
        ratios.push_back(refresh / floor);
        state.SetIterationTime((refresh + floor) / 1e3);
    }
    const auto median = [](std::vector<double> values) {
        std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
        return values[values.size() / 2];
    };
    state.counters["save_ms"] = median(saves);
    state.counters["refresh_ms"] = median(refreshes);
    state.counters["floor_ms"] = median(floors);
    state.counters["ratio"] = median(ratios);
}

} // namespace

BENCHMARK(BM_FloorRebuild)->Apply(sizes);
BENCHMARK(BM_MapViewRebuild)->Apply(sizes);
BENCHMARK(BM_ViewOverFloor)->Apply(sizes)->UseManualTime()->MinTime(5.0);
BENCHMARK(BM_RefreshOverFloor)
    ->Arg(2000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->MinTime(5.0);

int main(int argc, char *argv[])
{
    QTemporaryDir home;
    for (const char *folder : { "data", "config", "cache", "Documents" })
        QDir(home.path()).mkpath(QString::fromLatin1(folder));
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toLocal8Bit());
    qputenv("XDG_CACHE_HOME", home.filePath(QStringLiteral("cache")).toLocal8Bit());
    qputenv("XDG_RUNTIME_DIR", home.path().toLocal8Bit());
    qputenv("XDG_DOCUMENTS_DIR", home.filePath(QStringLiteral("Documents")).toLocal8Bit());
    // Nothing listens there: the boot goes on with the installed pack.
    qputenv("KEYLOFT_SERVICE_URL", "http://127.0.0.1:9/1x/");
    qputenv("QT_QPA_PLATFORM", "offscreen");

    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Keyloft"));
    QLoggingCategory::setFilterRules(QStringLiteral("keyloft.debug=false"));

    const QString resources = home.filePath(QStringLiteral("data/Keyloft/resources/"));
    QDir().mkpath(resources);
    const QDir messages(QStringLiteral(KEYLOFT_SOURCE_DIR "/resources/messages"));
    for (const QString &name : messages.entryList({ QStringLiteral("*.keyloft-gui") }))
        QFile::copy(messages.filePath(name), resources + name);
    App::IniWrite(QStringLiteral("LanguageId"), QStringLiteral("english"));
    App::IniWrite(QStringLiteral("compliance"), QStringLiteral("-1"));

    QTemporaryDir maps;
    mapDir = &maps;
    TTank tank;
    TFmainform window({});
    if (window.StartFailed())
        return 1;
    mainWindow = &window;
    QCoreApplication::processEvents();

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
