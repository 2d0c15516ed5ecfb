// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "mainwindow/cMapLayout.h"

#include <QHash>
#include <QList>
#include <QMetaObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <vector>

class QWidget;
class TMapColumn;
class TMapView;
class TShortcut;

// The shortcut tiles of the map view, kept from one rebuild to the next: a record whose text at
// its position is unchanged keeps its tile, so a change rebuilds only what it changed and each
// record is parsed once per text. The tiles sit in a column widget each (TMapColumn) in the
// view's content; widgets taken out of the view wait hidden, outside it, for their release.
// A rebuild makes widgets only of the columns in sight and about a view's width on either side:
// widgets are many times slower to make and show than records to place. The others are made as
// the view scrolls near them, when a key, a search or a run from outside needs one of their
// tiles, and, from the view's first paint on, a few at a time while the window is idle.
class TMapTiles
{
public:
    // aView: the view whose content holds the columns; aWindow: the window it shows in.
    TMapTiles(TMapView *aView, QWidget *aWindow);
    ~TMapTiles();

    // A rebuild's records in the map's order (blank ones show nothing). Tiles are kept while
    // aContext, what their texts depend on besides their records, stays the same.
    void setRecords(const QStringList &aTexts, const QString &aContext);
    // What the layout needs of each record.
    QList<TMapLayout::Record> LayoutRecords() const;
    // Puts the tile of each placed record in its column; the columns and tiles no longer
    // placed leave the view. aLeft: where the view will be scrolled, whose columns are made.
    void place(const QList<TMapLayout::Tile> &aPlaced, bool aReadOnly, bool aWithIds, int aLeft);
    // No shortcut in the view, and none kept for the next rebuild.
    void clear();
    // Takes a widget out of the view; it is released once the event loop gets to it, so that
    // one whose handler is running outlives it.
    void retire(QWidget *aWidget);
    // Runs the shown tiles bound to the key named aName, in the tiles' order, through the
    // index built by place(); true when one was bound to it.
    bool RunKey(const QString &aName);
    // Shows only the tiles whose title or details hold aText, whatever the case and accents
    // (all of them for an empty text); true when one matches. Only tiles whose state changes
    // are touched.
    bool Filter(const QString &aText);
    // The first tile the filter shows, null when none.
    TShortcut *FirstShown();
    // The tile of the record whose id is aId, null when none is placed.
    TShortcut *TileOfId(int aId);
    // A tile the filter shows, where it stands in the view's content; tile is null while its
    // column is not made.
    struct ShownPlace
    {
        QRect rect;
        int record = 0;
        TShortcut *tile = nullptr;
    };
    // In the tiles' order.
    QList<ShownPlace> ShownPlaces() const;
    // The tile of the placed record aRecord, its column made first when it has none.
    TShortcut *TileOfRecord(int aRecord);

private:
    struct Entry
    {
        Entry() = default;
        explicit Entry(const QString &aText);

        QString text;
        TMapLayout::Record fields;
        int id = 0;
        // Its key as bound and folded for the index, and what type to find compares, folded
        // when first needed.
        QString key;
        QString keyFolded;
        QString title;
        QString details;
        QString searchText;
        bool searchFolded = false;
        // Matches what is typed to find.
        bool shown = true;
        // Its title or details name a placeholder whose value may change: never kept.
        bool placeholders = false;
        // Made from its text (a default one waits for its text).
        bool made = false;
        // Its column, by its place in FColumns, once placed.
        qsizetype column = -1;
        TShortcut *tile = nullptr;
    };

    TMapColumn *newColumn(const TMapLayout::Tile *aBegin, const TMapLayout::Tile *aEnd);
    void newTile(QWidget *aColumn, Entry &aEntry, const TMapLayout::Tile &aPlaced);
    // A kept tile takes what may differ from when it was built.
    void keepTile(Entry &aEntry, const TMapLayout::Tile &aPlaced);
    static const QString &searchText(Entry &aEntry);
    // The entry's tile, its column made first when it has none.
    TShortcut *tileOf(Entry &aEntry);
    // Makes the columns near the part of the content in sight from aLeft.
    void buildNear(int aLeft);
    // Whether a column starting with aFirst is near the part in sight from aLeft.
    bool isNear(const QRect &aFirst, int aLeft) const;
    // Makes the next columns not made yet, for about IdleSliceNs, then lets the event loop serve
    // what waits before the next slice.
    void buildIdle();
    // One step of the idle build: false when it has nothing left to do.
    bool showNextStale();
    bool buildNextIdle();
    void buildColumn(qsizetype aColumn);
    // The column's tiles and the column itself shown or hidden as type to find left them.
    void showMatches(qsizetype aColumn);
    // The index of keys and the columns' tiles, built anew by each place().
    void indexStart();
    void indexAdd(const TMapLayout::Tile &aPlaced);

    TMapView *FView;
    QWidget *FContent;
    QWidget *FRetired;
    QString FContext;
    std::vector<Entry> FEntries;
    // Null where a column is not made yet.
    QList<TMapColumn *> FColumns;
    // The placed shortcut tiles, in the tiles' order, and the records bound to each folded key.
    QList<TMapLayout::Tile> FPlaced;
    QHash<QString, QList<int>> FKeys;
    // Where each column's tiles start in FPlaced, and where the last one ends.
    QList<qsizetype> FColumnStarts;
    // The map's, for the tiles being placed.
    bool FReadOnly = true;
    bool FWithIds = false;
    QList<QMetaObject::Connection> FViewWatch;
    // The next slice of the idle build, on the next turn of the event loop, at the column
    // FIdleNext; at start it waits for the view's first paint.
    QTimer FIdle;
    bool FIdleAtPaint = false;
    bool FPainted = false;
    qsizetype FIdleNext = 0;
    // Columns made whose tiles still show what an earlier search left, and where the idle
    // build looks for the next of them.
    QSet<const TMapColumn *> FStale;
    qsizetype FStaleNext = 0;
};
