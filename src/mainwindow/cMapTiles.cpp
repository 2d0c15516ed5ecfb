// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/cMapTiles.h"

#include "core/cTx.h"
#include "core/cTxColor.h"
#include "documents/cJson.h"
#include "documents/cRecordKeys.h"
#include "execution/cParameters.h"
#include "execution/u_displayText.h"
#include "mainwindow/cMapColumn.h"
#include "mainwindow/cMapView.h"
#include "mainwindow/cMenuSeparator.h"
#include "mainwindow/cShortcut.h"

#include <QElapsedTimer>
#include <QHash>
#include <QScrollBar>
#include <QWidget>

#include <algorithm>

namespace {

constexpr uint32_t TileColor = 0xFF000000;
// Short enough that a key press or a paint waiting behind a slice of the idle build is served
// without a delay anyone notices.
constexpr qint64 IdleSliceNs = 1'000'000;

// A colour the editor stored; unreadable ones are transparent.
uint32_t colorFromText(const QString &text)
{
    uint32_t color = 0;
    return Tx::ColorFromText(text, &color) ? color : 0;
}

bool flagOn(const TJson &record, const QString &key)
{
    return record.DataGet(key) == RecordFlag::On;
}

TMapLayout::Record layoutRecord(const TJson &record)
{
    TMapLayout::Record fields;
    fields.newColumn = flagOn(record, ShortcutKey::NewColumn);
    fields.withSeparator = flagOn(record, ShortcutKey::WithSeparator);
    fields.isSeparator = flagOn(record, ShortcutKey::IsSeparator);
    fields.colorManual = flagOn(record, ShortcutKey::ColorManual);
    const QString colorText = record.DataGet(ShortcutKey::ColorFinal);
    if (!colorText.isEmpty())
        fields.color = colorFromText(colorText);
    return fields;
}

// Letters that no accent can be stripped from, written as they are typed without them.
QLatin1StringView plainSpelling(char16_t letter)
{
    switch (letter) {
    case u'\u00DF': // ß
        return QLatin1StringView("ss");
    case u'\u0142': // ł
        return QLatin1StringView("l");
    case u'\u00F8': // ø
        return QLatin1StringView("o");
    case u'\u00E6': // æ
        return QLatin1StringView("ae");
    case u'\u0153': // œ
        return QLatin1StringView("oe");
    case u'\u0111': // đ
        return QLatin1StringView("d");
    case u'\u00FE': // þ
        return QLatin1StringView("th");
    default:
        return QLatin1StringView();
    }
}

// Compared without case or accents: "ecole" finds "École", "lodz" "Łódź", "strasse" "Straße".
QString folded(const QString &text)
{
    const QString decomposed = text.normalized(QString::NormalizationForm_KD);
    QString bare;
    bare.reserve(decomposed.size());
    for (const QChar c : decomposed) {
        if (c.category() != QChar::Mark_NonSpacing)
            bare.append(c);
    }
    // Folded first, so that capitals (Ł, ẞ, Þ...) are spelled as their small letters are.
    const QString lower = bare.toCaseFolded();
    QString spelled;
    spelled.reserve(lower.size());
    for (const QChar c : lower) {
        const QLatin1StringView plain = plainSpelling(c.unicode());
        if (plain.isEmpty())
            spelled.append(c);
        else
            spelled.append(plain);
    }
    return spelled;
}

// As the tile shows it.
QString shownText(const QString &text) { return DisplayText::shown(App::ParametersApply(text)); }

QRect inColumn(const QRect &rect, int x)
{
    return rect.isNull() ? QRect() : rect.translated(-x, 0);
}

} // namespace

TMapTiles::Entry::Entry(const QString &aText)
    : text(aText)
    , made(true)
{
    fields.blank = text.trimmed().isEmpty();
    if (fields.blank)
        return;
    const TJson record(text);
    fields = layoutRecord(record);
    id = Tx::intValue(record.DataGet(ShortcutKey::Id), 0);
    key = record.DataGet(ShortcutKey::Shortcut);
    // Key names differ only by case from the keys bound to them.
    keyFolded = key.toCaseFolded();
    title = record.DataGet(ShortcutKey::Title);
    details = record.DataGet(ShortcutKey::Details);
    // Global placeholders are braced; the map's own are part of the context.
    placeholders = title.contains(QLatin1Char('{')) || details.contains(QLatin1Char('{'));
}

TMapTiles::TMapTiles(TMapView *aView, QWidget *aWindow)
    : FView(aView)
    , FContent(aView->widget())
    , FRetired(new QWidget(aWindow))
{
    FRetired->hide();
    FIdle.setSingleShot(true);
    FIdle.setInterval(0);
    QObject::connect(&FIdle, &QTimer::timeout, &FIdle, [this] { buildIdle(); });
    // The range changes as the view or its content is resized.
    QScrollBar *bar = FView->horizontalScrollBar();
    FViewWatch = { QObject::connect(bar, &QScrollBar::valueChanged, FRetired,
                                    [this](int value) { buildNear(value); }),
                   QObject::connect(bar, &QScrollBar::rangeChanged, FRetired,
                                    [this, bar] { buildNear(bar->value()); }),
                   // What is in sight shows first; the rest waits for the turns after.
                   QObject::connect(FView, &TMapView::Painted, FRetired, [this] {
                       FPainted = true;
                       if (FIdleAtPaint) {
                           FIdleAtPaint = false;
                           FIdle.start();
                       }
                   }) };
}

TMapTiles::~TMapTiles()
{
    for (const QMetaObject::Connection &connection : std::as_const(FViewWatch))
        QObject::disconnect(connection);
}

void TMapTiles::setRecords(const QStringList &aTexts, const QString &aContext)
{
    if (aContext != FContext) {
        FEntries.clear();
        FContext = aContext;
    }
    FEntries.resize(aTexts.size());
    for (qsizetype j = 0; j < aTexts.size(); ++j) {
        Entry &entry = FEntries[j];
        if (!entry.made || entry.text != aTexts[j] || entry.placeholders)
            entry = Entry(aTexts[j]);
    }
}

QList<TMapLayout::Record> TMapTiles::LayoutRecords() const
{
    QList<TMapLayout::Record> records;
    records.reserve(qsizetype(FEntries.size()));
    for (const Entry &entry : FEntries)
        records.append(entry.fields);
    return records;
}

void TMapTiles::place(const QList<TMapLayout::Tile> &aPlaced, bool aReadOnly, bool aWithIds,
                      int aLeft)
{
    FReadOnly = aReadOnly;
    FWithIds = aWithIds;
    // The columns shown, by their first tile: one that would hold the same tiles at the same
    // places is only moved.
    QHash<const TShortcut *, TMapColumn *> shown;
    for (TMapColumn *column : std::as_const(FColumns)) {
        if (column)
            shown.insert(column->Items().constFirst().tile, column);
    }
    QList<TMapColumn *> columns;
    // Columns near the first ones with a tile made already: they stay widgets.
    QList<qsizetype> withTiles;
    indexStart();
    for (qsizetype begin = 0; begin < aPlaced.size();) {
        if (aPlaced[begin].kind != TMapLayout::Kind::Shortcut) {
            ++begin;
            continue;
        }
        const int x = aPlaced[begin].rect.x();
        QList<TMapColumn::Item> items;
        qsizetype last = begin;
        for (; last < aPlaced.size() && aPlaced[last].kind == TMapLayout::Kind::Shortcut
             && aPlaced[last].rect.x() == x;
             ++last) {
            const TMapLayout::Tile &placed = aPlaced[last];
            Entry &entry = FEntries[placed.index];
            entry.column = columns.size();
            indexAdd(placed);
            items.append({ entry.tile, inColumn(placed.rect, x), inColumn(placed.separator, x) });
        }
        TMapColumn *column = shown.value(items.constFirst().tile);
        if (column && column->Items() == items) {
            shown.remove(items.constFirst().tile);
            column->move(x, 0);
            for (qsizetype placed = begin; placed != last; ++placed)
                keepTile(FEntries[aPlaced[placed].index], aPlaced[placed]);
        } else {
            column = nullptr;
            const bool withTile =
                std::any_of(items.cbegin(), items.cend(),
                            [](const TMapColumn::Item &item) { return item.tile; });
            // Tiles made far from the first columns go with the column they stand in: the idle
            // build makes them again, rather than the rebuild walking every tile made.
            if (withTile && isNear(aPlaced[begin].rect, aLeft))
                withTiles.append(columns.size());
            else if (withTile)
                for (qsizetype placed = begin; placed != last; ++placed)
                    FEntries[aPlaced[placed].index].tile = nullptr;
        }
        columns.append(column);
        FColumnStarts.append(FPlaced.size());
        begin = last;
    }
    for (TMapColumn *column : std::as_const(shown)) {
        FStale.remove(column);
        retire(column);
    }
    FColumns = columns;
    FStaleNext = 0;
    for (const qsizetype column : std::as_const(withTiles))
        buildColumn(column);
    buildNear(aLeft);
    // A rebuild during the idle build starts it again on what it placed: after the view's
    // first paint, or, once the view has painted, after the rebuild's own paint (a posted
    // event, served before the timer).
    FIdle.stop();
    FIdleNext = 0;
    FIdleAtPaint = !FPainted;
    if (FPainted)
        FIdle.start();
}

bool TMapTiles::isNear(const QRect &aFirst, int aLeft) const
{
    // About one view's width on either side of what is in sight.
    const int width = FView->width();
    return aFirst.x() < aLeft + 2 * width && aFirst.x() + aFirst.width() > aLeft - width;
}

void TMapTiles::buildNear(int aLeft)
{
    for (qsizetype c = 0; c < FColumns.size(); ++c) {
        const QRect first = FPlaced[FColumnStarts[c]].rect;
        if (first.x() >= aLeft + 2 * FView->width())
            break;
        if (!isNear(first, aLeft))
            continue;
        if (!FColumns[c])
            buildColumn(c);
        else if (FStale.contains(FColumns[c]))
            showMatches(c);
    }
}

void TMapTiles::buildIdle()
{
    QElapsedTimer clock;
    clock.start();
    do {
        if (!showNextStale() && !buildNextIdle())
            return;
    } while (clock.nsecsElapsed() < IdleSliceNs);
    FIdle.start();
}

bool TMapTiles::showNextStale()
{
    if (FStale.isEmpty())
        return false;
    for (; FStaleNext < FColumns.size(); ++FStaleNext) {
        if (FColumns[FStaleNext] && FStale.contains(FColumns[FStaleNext])) {
            showMatches(FStaleNext++);
            return true;
        }
    }
    // What is left names columns the view no longer has.
    FStale.clear();
    return false;
}

bool TMapTiles::buildNextIdle()
{
    while (FIdleNext < FColumns.size() && FColumns[FIdleNext])
        ++FIdleNext;
    if (FIdleNext == FColumns.size())
        return false;
    buildColumn(FIdleNext);
    return true;
}

void TMapTiles::buildColumn(qsizetype aColumn)
{
    TMapColumn *column = newColumn(FPlaced.constData() + FColumnStarts[aColumn],
                                   FPlaced.constData() + FColumnStarts[aColumn + 1]);
    FColumns[aColumn] = column;
    // Among the content's children the columns stand in the tiles' order, which screen readers
    // follow: a new one goes before the next column made.
    for (qsizetype c = aColumn + 1; c < FColumns.size(); ++c) {
        if (FColumns[c]) {
            column->stackUnder(FColumns[c]);
            break;
        }
    }
    // Tiles taken from another column keep the look they had there.
    showMatches(aColumn);
}

void TMapTiles::showMatches(qsizetype aColumn)
{
    TMapColumn *column = FColumns[aColumn];
    FStale.remove(column);
    bool anyShown = false;
    for (qsizetype p = FColumnStarts[aColumn]; p < FColumnStarts[aColumn + 1]; ++p) {
        const Entry &entry = FEntries[FPlaced[p].index];
        anyShown = anyShown || entry.shown;
        if (entry.tile && entry.tile->isHidden() == entry.shown)
            entry.tile->setHidden(!entry.shown);
    }
    // A column without a match goes whole, its separators with it.
    if (column->isHidden() == anyShown)
        column->setHidden(!anyShown);
}

TShortcut *TMapTiles::tileOf(Entry &aEntry)
{
    if (!aEntry.tile && aEntry.column >= 0 && aEntry.column < FColumns.size())
        buildColumn(aEntry.column);
    return aEntry.tile;
}

TMapColumn *TMapTiles::newColumn(const TMapLayout::Tile *aBegin, const TMapLayout::Tile *aEnd)
{
    const int x = aBegin->rect.x();
    // Hidden until all its tiles are in: they show together.
    auto *column = new TMapColumn(FContent);
    QList<TMapColumn::Item> items;
    QRect area;
    for (const TMapLayout::Tile *placed = aBegin; placed != aEnd; ++placed) {
        Entry &entry = FEntries[placed->index];
        const QRect rect = inColumn(placed->rect, x);
        const QRect separatorRect = inColumn(placed->separator, x);
        if (entry.tile) {
            entry.tile->setParent(column);
            keepTile(entry, *placed);
        } else {
            newTile(column, entry, *placed);
        }
        entry.tile->move(rect.topLeft());
        if (!separatorRect.isNull()) {
            auto *separator = new TMenuSeparator(column);
            separator->setGeometry(separatorRect);
            separator->setBackgroundColor(TileColor);
        }
        items.append({ entry.tile, rect, separatorRect });
        area |= rect | separatorRect;
    }
    column->setItems(items);
    column->setGeometry(x, 0, area.right() + 1, area.bottom() + 1);
    return column;
}

void TMapTiles::newTile(QWidget *aColumn, Entry &aEntry, const TMapLayout::Tile &aPlaced)
{
    auto *tile = new TShortcut(aColumn);
    if (!aEntry.shown)
        tile->hide();
    tile->setShortcutStr(aEntry.key);
    tile->resize(aPlaced.rect.size());
    tile->setReadOnly(FReadOnly);
    tile->setJsonString(aEntry.text);
    tile->setTitle(aEntry.title);
    tile->setDetails(aEntry.details);
    tile->setBackgroundColor(TileColor);
    tile->setGlyphColor(aPlaced.glyphColor);
    if (FWithIds)
        tile->setId(aEntry.id);
    tile->Resize();
    aEntry.tile = tile;
}

void TMapTiles::keepTile(Entry &aEntry, const TMapLayout::Tile &aPlaced)
{
    aEntry.tile->setReadOnly(FReadOnly);
    aEntry.tile->setGlyphColor(aPlaced.glyphColor);
    // An editor may have changed them since.
    aEntry.tile->setJsonString(aEntry.text);
    if (FWithIds)
        aEntry.tile->setId(aEntry.id);
}

void TMapTiles::clear()
{
    for (TMapColumn *column : std::as_const(FColumns)) {
        if (column)
            retire(column);
    }
    FColumns.clear();
    FStale.clear();
    FEntries.clear();
    FContext.clear();
    indexStart();
    FIdle.stop();
    FIdleAtPaint = false;
}

void TMapTiles::indexStart()
{
    FPlaced.clear();
    FKeys.clear();
    FColumnStarts = { 0 };
}

void TMapTiles::indexAdd(const TMapLayout::Tile &aPlaced)
{
    const QString &key = FEntries[aPlaced.index].keyFolded;
    if (!key.isEmpty())
        FKeys[key].append(aPlaced.index);
    FPlaced.append(aPlaced);
}

bool TMapTiles::RunKey(const QString &aName)
{
    bool ran = false;
    // A copy: a run may open a panel whose events reach the view.
    const QList<int> bound = FKeys.value(aName.toCaseFolded());
    for (const int index : bound) {
        if (size_t(index) >= FEntries.size())
            break;
        Entry &entry = FEntries[index];
        // Hidden tiles take no key.
        if (entry.shown && tileOf(entry))
            ran = entry.tile->Shortcut(aName) || ran;
    }
    return ran;
}

bool TMapTiles::Filter(const QString &aText)
{
    const QString wanted = folded(aText);
    const int left = FView->horizontalScrollBar()->value();
    bool found = false;
    for (qsizetype c = 0; c + 1 < FColumnStarts.size(); ++c) {
        bool changed = false;
        for (qsizetype p = FColumnStarts[c]; p < FColumnStarts[c + 1]; ++p) {
            Entry &entry = FEntries[FPlaced[p].index];
            const bool match = wanted.isEmpty() || searchText(entry).contains(wanted);
            found = found || match;
            changed = changed || match != entry.shown;
            entry.shown = match;
        }
        // Widgets out of sight take their new look while the window is idle, or as they come
        // near: showing and hiding them all would cost more than the search.
        TMapColumn *column = FColumns.value(c);
        if (!column || !changed)
            continue;
        if (isNear(FPlaced[FColumnStarts[c]].rect, left))
            showMatches(c);
        else
            FStale.insert(column);
    }
    FStaleNext = 0;
    if (!FStale.isEmpty() && FPainted && !FIdle.isActive())
        FIdle.start();
    return found;
}

TShortcut *TMapTiles::FirstShown()
{
    for (const TMapLayout::Tile &placed : std::as_const(FPlaced)) {
        if (FEntries[placed.index].shown)
            return tileOf(FEntries[placed.index]);
    }
    return nullptr;
}

TShortcut *TMapTiles::TileOfId(int aId)
{
    for (const TMapLayout::Tile &placed : std::as_const(FPlaced)) {
        if (FEntries[placed.index].id == aId)
            return tileOf(FEntries[placed.index]);
    }
    return nullptr;
}

QList<TMapTiles::ShownPlace> TMapTiles::ShownPlaces() const
{
    QList<ShownPlace> shown;
    for (const TMapLayout::Tile &placed : std::as_const(FPlaced)) {
        const Entry &entry = FEntries[placed.index];
        if (entry.shown)
            shown.append({ placed.rect, placed.index, entry.tile });
    }
    return shown;
}

TShortcut *TMapTiles::TileOfRecord(int aRecord)
{
    return aRecord >= 0 && size_t(aRecord) < FEntries.size() ? tileOf(FEntries[aRecord]) : nullptr;
}

const QString &TMapTiles::searchText(Entry &aEntry)
{
    if (!aEntry.searchFolded) {
        // A line break cannot be typed: no match spans title and details.
        aEntry.searchText =
            folded(shownText(aEntry.title) + QLatin1Char('\n') + shownText(aEntry.details));
        aEntry.searchFolded = true;
    }
    return aEntry.searchText;
}

void TMapTiles::retire(QWidget *aWidget)
{
    aWidget->setParent(FRetired);
    aWidget->deleteLater();
}
