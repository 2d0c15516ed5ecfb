// SPDX-License-Identifier: GPL-3.0-or-later
// The preview of a map from elsewhere whose first shortcut has a title of 5,000,000 zero-width
// characters, next to a floor: a plain Qt window that reads the same records from a plain JSON
// file and shows the same texts, cut the same way, in stock labels on a white panel. Each case
// runs until the window's look has settled.
//   preview: the map file read (as a map load does once its timer has waited), the preview
//            built and painted. Goal: within 200 ms.
//   open:    the same from TFmainform::MapLoadDeferred, the 100 ms load timer included, the
//            way a map chosen in the file chooser opens.
// Run: build-release/bench/bench_preview   (PAIRS, default 11, pairs per case)
#include "benchmap.h"
#include "floorbox.h"
#include "floortile.h"
#include "paintclock.h"
#include "paired.h"
#include "windowbench.h"

#include "common/TestRecords.h"
#include "documents/cMap.h"
#include "editors/cSharePreview.h"
#include "execution/u_shortcutTrust.h"
#include "localization/cLanguages.h"
#include "localization/cMessageIds.h"
#include "mainwindow/mainform.h"
#include "toolkit/cAppModal.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cstdio>

namespace {

constexpr QSize WindowSize(860, 790);
constexpr double GoalMs = 200;
constexpr int Shown = 300;
constexpr qsizetype TitleLength = 5'000'000;

const QString on = QStringLiteral("-1");

// The hostile shortcut and a few ordinary risky ones.
QList<RecordPairs> shortcuts()
{
    QList<RecordPairs> all = { {
        { "title", QString(TitleLength, QChar(0x200B)) },
        { "localfileexecuteinbash", on },
        { "localfileextension", QStringLiteral("sh") },
        { "localfilecontent", QStringLiteral("#!/bin/sh\necho hello\n") },
    } };
    for (int i = 1; i <= 5; ++i)
        all.append({ { "title", QStringLiteral("Tool %1").arg(i) },
                     { "opendo", on },
                     { "open", QStringLiteral("/usr/local/bin/tool%1").arg(i) } });
    return all;
}

// The floor's way of showing a text: its first characters, each hidden one by its code.
QString floorShown(const QString &text)
{
    QString shown;
    for (const QChar c : QStringView(text).left(Shown)) {
        const bool hidden = c.unicode() < 0x20 || (c.unicode() >= 0x200B && c.unicode() <= 0x200F);
        shown += hidden
            ? QStringLiteral("<U+%1>").arg(c.unicode(), 4, 16, QLatin1Char('0')).toUpper()
            : QString(c);
    }
    if (text.size() > Shown)
        shown += App::msg(Msg::AndMore)
                     .replace(QStringLiteral("[p1]"), QString::number(text.size() - Shown));
    return shown;
}

QLabel *wrapped(const QString &text)
{
    auto *label = new QLabel(text);
    label->setWordWrap(true);
    return label;
}

// The floor's preview: an overlay over the whole window and a white box with a green frame,
// a caption, each shortcut's title and steps, the check box and the two buttons.
QWidget *openFloorPreview(QWidget *window, const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(path));
    const QJsonArray records = QJsonDocument::fromJson(file.readAll()).array();
    const auto [overlay, inside] = floorBox(window, TSharePreview::MyWidth, 0.9);
    auto *boxColumn = new QVBoxLayout(inside);
    boxColumn->addWidget(new QLabel(QStringLiteral("<b>") + App::msg(30) + QStringLiteral("</b>")));
    auto *area = new QScrollArea;
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    auto *form = new QWidget;
    auto *column = new QVBoxLayout(form);
    column->addWidget(
        wrapped(App::msg(191).replace(QStringLiteral("[p1]"), QFileInfo(path).fileName())));
    for (const QJsonValue &value : records) {
        const QJsonObject record = value.toObject();
        const auto text = [&record](const char *key) {
            return record.value(QLatin1String(key)).toString();
        };
        auto *title = wrapped(floorShown(text("title")));
        title->setTextFormat(Qt::PlainText);
        column->addWidget(title);
        if (text("localfileexecuteinbash") == on) {
            column->addWidget(wrapped(App::msg(122)));
            column->addWidget(wrapped(App::msg(196)));
            column->addWidget(wrapped(App::msg(129)));
            column->addWidget(wrapped(floorShown(text("localfilecontent"))));
        }
        if (text("opendo") == on) {
            column->addWidget(wrapped(App::msg(207)));
            column->addWidget(wrapped(floorShown(text("open"))));
            column->addWidget(wrapped(App::msg(197)));
        }
    }
    column->addWidget(new QCheckBox(App::msg(193)));
    column->addStretch();
    area->setWidget(form);
    boxColumn->addWidget(area, 1);
    auto *strip = new QHBoxLayout;
    strip->addStretch();
    strip->addWidget(new QPushButton(App::msg(95)));
    strip->addWidget(new QPushButton(App::msg(94)));
    boxColumn->addLayout(strip);
    overlay->show();
    return overlay;
}

// The same shortcuts as a map made by someone else and as the floor's plain file.
void writeMaps(const QString &mapPath, const QString &floorPath)
{
    QStringList records;
    QJsonArray plain;
    for (const RecordPairs &pairs : shortcuts()) {
        records.append(recordOf(RecordPairs { { "id", QString::number(records.size()) } } + pairs));
        QJsonObject object;
        for (const auto &[key, value] : pairs)
            object.insert(QLatin1String(key), value);
        plain.append(object);
    }
    BenchMap::write(mapPath, records);
    TMap map(mapPath);
    map.setCreator(QStringLiteral("eve@example.org"));
    map.cleanupfileandsave();
    QFile file(floorPath);
    if (!file.open(QIODevice::WriteOnly) || file.write(QJsonDocument(plain).toJson()) < 0)
        qFatal("cannot write %s", qPrintable(floorPath));
}

TSharePreview *openPreview() { return qobject_cast<TSharePreview *>(App::ModalGetCurrent()); }

} // namespace

int main(int argc, char *argv[])
{
    const WindowBench bench(argc, argv, WindowSize);

    const QString ownPath = bench.home.file(QStringLiteral("own.keyloft"));
    BenchMap::write(ownPath, BenchMap::plain(20).first);
    const QString mapPath = bench.home.file(QStringLiteral("Downloads/shared.keyloft"));
    const QString floorPath = bench.home.file(QStringLiteral("Downloads/shared.json"));
    writeMaps(mapPath, floorPath);

    const std::unique_ptr<TFmainform> window = BenchMap::openWindow(WindowSize, ownPath);
    if (!window)
        return 1;
    FloorWindow floor(BenchMap::floorGeometry(WindowSize));
    floor.show();
    PaintClock keyloftClock(window.get());
    PaintClock floorClock(&floor);

    const auto inPreview = [](const QWidget *widget) {
        const TSharePreview *preview = openPreview();
        return preview && (widget == preview || preview->isAncestorOf(widget));
    };
    // Declined: the map shown before stays, and the next opening previews again.
    const auto decline = [] {
        const QPointer<TSharePreview> preview = openPreview();
        if (!preview)
            qFatal("no preview opened");
        preview->BtnCloseClick(nullptr);
        if (!runUntil([&] { return preview.isNull(); }))
            qFatal("the preview did not close");
        runFor(200);
    };
    std::unique_ptr<TMap> read;
    const auto keyloftPreview = [&] {
        const double ms = keyloftClock.time(
            [&] {
                read = std::make_unique<TMap>(mapPath);
                new TSharePreview(window.get(), *read, ShortcutTrust::Unseen(*read));
            },
            inPreview);
        decline();
        read.reset();
        return ms;
    };
    const auto keyloftOpen = [&] {
        const double ms = keyloftClock.time([&] { window->MapLoadDeferred(mapPath); }, inPreview);
        decline();
        return ms;
    };
    QPointer<QWidget> floorPreview;
    const auto floorOpen = [&] {
        const double ms =
            floorClock.time([&] { floorPreview = openFloorPreview(&floor, floorPath); },
                            [&](const QWidget *widget) {
                                return floorPreview && floorPreview->isAncestorOf(widget);
                            });
        delete floorPreview;
        return ms;
    };

    std::printf("%s; map %.1f MB, floor's file %.1f MB\n", bench.display.description().constData(),
                double(QFileInfo(mapPath).size()) / 1e6, double(QFileInfo(floorPath).size()) / 1e6);
    Paired::run("preview of a 5,000,000-character title", floorOpen, keyloftPreview,
                Paired::Goal::within(GoalMs));
    Paired::run("preview, opened with the load timer", floorOpen, keyloftOpen);
    return 0;
}
