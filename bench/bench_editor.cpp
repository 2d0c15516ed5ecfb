// SPDX-License-Identifier: GPL-3.0-or-later
// The shortcut editor, opened from a tile's gear for a shortcut that uses every field, timed
// until the window's look has settled, next to a floor: a panel over a plain Qt window with the
// same controls, captions and values, built plainly (a scroll area of stock widgets in a
// column). Run: build-release/bench/bench_editor   (PAIRS, default 11, pairs)
#include "benchmap.h"
#include "floorbox.h"
#include "floortile.h"
#include "paintclock.h"
#include "paired.h"
#include "windowbench.h"

#include "common/TestMapWindow.h"
#include "documents/cMap.h"
#include "execution/u_shortcutTrust.h"
#include "localization/cLanguages.h"
#include "localization/cMessageIds.h"
#include "mainwindow/mainform.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cstdio>

namespace {

// Size of the Keyloft window; BenchMap::floorGeometry places the floor from it too.
constexpr QSize WindowSize(860, 790);

// The editor's rows, top to bottom: what each shows, its caption's message and the key of
// the record it shows.
struct Row
{
    // message is the caption's message id, 0 where the row has none. key names the record field
    // shown, null for buttons, labels and headings. height is read only for Memo rows.
    enum Kind { Button, Label, Heading, Line, Check, Radio, Memo, Colours } kind;
    int message = 0;
    const char *key = nullptr;
    int height = 0;
};

// Order matters: adjacent Radio rows share one button group, so colorauto with colormanual forms
// one group and the three after-action rows form another. The list is built once, on the first
// call.
const QList<Row> &rows()
{
    static const QList<Row> all = {
        { Row::Button, 84 },
        { Row::Button, 90 },
        { Row::Button, 88 },
        { Row::Button, 89 },
        { Row::Label, 101 },
        { Row::Line, 0, "title" },
        { Row::Label, 102 },
        { Row::Line, 0, "details" },
        { Row::Label, 78 },
        { Row::Label, 79 },
        { Row::Line, 0, "shortcut" },
        { Row::Check, 103, "isseparator" },
        { Row::Check, 124, "withseparator" },
        { Row::Check, 104, "newcolumn" },
        { Row::Check, 80, "confirmationdialog" },
        { Row::Label, 105 },
        { Row::Radio, 106, "colorauto" },
        { Row::Radio, 107, "colormanual" },
        { Row::Colours, 0, "colorfinal" },
        { Row::Heading, 109 },
        { Row::Check, 110, "clipboardpastedo" },
        { Row::Memo, 0, "clipboardpastetext", 80 },
        { Row::Button, 127 },
        { Row::Button, 125 },
        { Row::Check, 111, "opendo" },
        { Row::Memo, 0, "open", 80 },
        { Row::Button, 115 },
        { Row::Button, 123 },
        { Row::Button, 125 },
        { Row::Check, 113, "openappopening" },
        { Row::Memo, 0, "openappfullfilepath", 50 },
        { Row::Button, 114 },
        { Row::Button, 125 },
        { Row::Check, 122, "localfileexecuteinbash" },
        { Row::Label, 129 },
        { Row::Memo, 0, "localfilecontent", 80 },
        { Row::Label, 126 },
        { Row::Line, 0, "localfileextension" },
        { Row::Check, 128, "localfilenobom" },
        { Row::Button, 127 },
        { Row::Button, 125 },
        { Row::Check, 130, "localfileappopening" },
        { Row::Memo, 0, "localfileappfullfilepath", 50 },
        { Row::Button, 114 },
        { Row::Button, 125 },
        { Row::Heading, 132 },
        { Row::Check, 133, "showinfo" },
        { Row::Memo, 0, "showinfocontent", 70 },
        { Row::Heading, 116 },
        { Row::Radio, 117, "afteractionnothing" },
        { Row::Radio, 118, "afteractioninimize" },
        { Row::Radio, 119, "afteractionclose" },
    };
    return all;
}

// The floor's editor: an overlay over the whole window and a white box with a green frame, a
// caption, the form and the buttons of a clean record.
QWidget *openFloorEditor(QWidget *window, const QString &recordText)
{
    // Text that is not a JSON object gives an empty object. value then returns an empty string, as
    // it does for a missing or non-string field.
    const QJsonObject record = QJsonDocument::fromJson(recordText.toUtf8()).object();
    const auto value = [&record](const char *key) {
        return record.value(QLatin1String(key)).toString();
    };
    // floorBox returns the overlay and the box inside it; the caption, the form and the button
    // strip all go into inside's column.
    const auto [overlay, inside] = floorBox(window, 500, 0.95);
    auto *boxColumn = new QVBoxLayout(inside);
    auto *caption = new QHBoxLayout;
    caption->addWidget(new QLabel(QStringLiteral("<b>") + App::msg(100) + QStringLiteral("</b>")),
                       1);
    caption->addWidget(new QPushButton(QStringLiteral("×")));
    boxColumn->addLayout(caption);
    auto *area = new QScrollArea;
    area->setFrameShape(QFrame::NoFrame);
    // The form follows the area's width and the horizontal bar stays off, so long captions wrap
    // instead of scrolling sideways.
    area->setWidgetResizable(true);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *form = new QWidget;
    auto *column = new QVBoxLayout(form);
    column->setContentsMargins(50, 12, 10, 0);
    // group is the radio group being filled; first keeps the first line edit, which gets the focus
    // at the end.
    QButtonGroup *group = nullptr;
    QLineEdit *first = nullptr;
    for (const Row &row : rows()) {
        QWidget *control = nullptr;
        // Any other kind of row closes the current group, so the next Radio row starts a new one.
        if (row.kind != Row::Radio)
            group = nullptr;
        switch (row.kind) {
        case Row::Button:
            control = new QPushButton(App::msg(row.message));
            break;
        case Row::Label:
        case Row::Heading: {
            auto *label = new QLabel(App::msg(row.message));
            label->setWordWrap(true);
            if (row.kind == Row::Heading) {
                // Headings are 16-point and centred; plain labels keep the default font.
                QFont font = label->font();
                font.setPointSize(16);
                label->setFont(font);
                label->setAlignment(Qt::AlignCenter);
            }
            control = label;
            break;
        }
        case Row::Line: {
            auto *line = new QLineEdit(value(row.key));
            first = first ? first : line;
            control = line;
            break;
        }
        case Row::Check: {
            auto *check = new QCheckBox(App::msg(row.message));
            // Records hold -1 for true; any other value, or a missing key, leaves the box clear.
            check->setChecked(value(row.key) == QStringLiteral("-1"));
            control = check;
            break;
        }
        case Row::Radio: {
            auto *radio = new QRadioButton(App::msg(row.message));
            radio->setChecked(value(row.key) == QStringLiteral("-1"));
            // Owned by form, so it is destroyed along with the form.
            if (!group)
                group = new QButtonGroup(form);
            group->addButton(radio);
            control = radio;
            break;
        }
        case Row::Memo: {
            auto *memo = new QPlainTextEdit(value(row.key));
            memo->setFixedHeight(row.height);
            control = memo;
            break;
        }
        case Row::Colours: {
            auto *colours = new QComboBox;
            // One item per Qt colour name, each with a 16×16 swatch. setCurrentText picks only an
            // item whose text matches the lower-cased value; a value such as #ff1e90ff matches
            // none, and the first item stays current.
            for (const QString &name : QColor::colorNames()) {
                QPixmap swatch(16, 16);
                swatch.fill(QColor::fromString(name));
                colours->addItem(QIcon(swatch), name);
            }
            colours->setCurrentText(value(row.key).toLower());
            control = colours;
            break;
        }
        }
        // A long caption must not widen the form: stock check boxes do not wrap.
        if (row.kind == Row::Check || row.kind == Row::Radio)
            control->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        column->addWidget(control);
    }
    // Keeps the rows at the top when the form is shorter than the area.
    column->addStretch();
    area->setWidget(form);
    boxColumn->addWidget(area, 1);
    auto *strip = new QHBoxLayout;
    // The stretch pushes Delete, New and Quit to the right.
    strip->addStretch();
    for (const int message : { Msg::Delete, Msg::New, Msg::Quit })
        strip->addWidget(new QPushButton(App::msg(message)));
    boxColumn->addLayout(strip);
    overlay->show();
    // rows() holds Line rows, so first is set by now.
    first->setFocus();
    return overlay;
}

} // namespace

int main(int argc, char *argv[])
{
    const WindowBench bench(argc, argv, WindowSize);

    // Both windows show 200 tiles beneath their editor.
    const QString full = recordOf(fullShortcutPairs());
    // Record 0 is the full shortcut the editor opens on. Records 1 to 199 and their floor tiles
    // come from BenchMap, so each window has 200 tiles.
    QStringList records = { full };
    QList<FloorShortcut> shortcuts = { BenchMap::shortcut(0) };
    for (int i = 1; i < 200; ++i) {
        records.append(BenchMap::record(i));
        shortcuts.append(BenchMap::shortcut(i));
    }
    const QString mapPath = bench.home.file(QStringLiteral("editor.keyloft"));
    BenchMap::write(mapPath, records);
    // The full shortcut runs a script: the map is the user's own, not one to preview first.
    TMap written(mapPath);
    ShortcutTrust::Accept(written, ShortcutTrust::Unseen(written));

    // A null window ends the run with 1.
    const std::unique_ptr<TFmainform> window = BenchMap::openWindow(WindowSize, mapPath);
    if (!window)
        return 1;
    FloorWindow floor(BenchMap::floorGeometry(WindowSize));
    floor.rebuild(shortcuts);
    floor.show();
    PaintClock keyloftClock(window.get());
    PaintClock floorClock(&floor);

    // QPointer turns null when the editor is destroyed, which both inEditor and the close wait
    // rely on.
    QPointer<QWidget> editor;
    // True for the editor and any widget inside it; passed to each clock's time together with the
    // opening action.
    const auto inEditor = [&](const QWidget *widget) {
        return editor && (widget == editor || editor->isAncestorOf(widget));
    };
    const auto keyloftOpen = [&] {
        // Times opening the editor on the window's first tile.
        const double ms = keyloftClock.time(
            [&] { editor = TestMapWindow::openEditor(TestMapWindow::tiles(window.get()).first()); },
            inEditor);
        // Closing fades the editor out, then the view is rebuilt: both are over before the next.
        const QPointer<QWidget> built = TestMapWindow::builtView(window.get());
        // built holds the view taken before closing. The wait ends only when both it and the
        // editor are destroyed, and qFatal stops the bench if that never happens. runFor(200) then
        // adds a fixed pause before the next pair.
        qobject_cast<TModal *>(editor.data())->CloseMe(QString());
        if (!runUntil([&] { return !editor && !built; }))
            qFatal("the editor did not close");
        runFor(200);
        return ms;
    };
    const auto floorOpen = [&] {
        // The floor editor opens over the floor window on the same full record.
        const double ms =
            floorClock.time([&] { editor = openFloorEditor(&floor, full); }, inEditor);
        // Deleted right after timing, with no wait before the next open.
        delete editor;
        return ms;
    };

    std::printf("%s\n", bench.display.description().constData());
    Paired::run("shortcut editor open", floorOpen, keyloftOpen, Paired::Goal::times(2));
    return 0;
}
