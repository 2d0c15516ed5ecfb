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

} // namespace

BENCHMARK(BM_FloorRebuild)->Apply(sizes);
BENCHMARK(BM_MapViewRebuild)->Apply(sizes);
BENCHMARK(BM_ViewOverFloor)->Apply(sizes)->UseManualTime()->MinTime(5.0);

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
