// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "mainwindow/cMapLayout.h"

#include <QHash>
#include <QList>
#include <QMetaObject>
#include <QString>
#include <QStringList>

#include <vector>

class QScrollArea;
class QWidget;
class TMapColumn;
class TShortcut;

// The shortcut tiles of the map view, kept from one rebuild to the next: a record whose text at
// its position is unchanged keeps its tile, so a change rebuilds only what it changed and each
// record is parsed once per text. The tiles sit in a column widget each (TMapColumn) in the
// view's content; widgets taken out of the view wait hidden, outside it, for their release.
// Only the columns in sight and about a view's width on either side are widgets: the others
// are made as the view scrolls near them, or when a key, a search or a run from outside needs
// one of their tiles. Widgets are many times slower to make and show than records to place.
class TMapTiles
{
public:
    // aView: the scroll area whose content holds the columns; aWindow: the window it shows in.
    TMapTiles(QScrollArea *aView, QWidget *aWindow);
    ~TMapTiles();

    // A rebuild's records in the map's order (blank ones show nothing). Tiles are kept while
    // aContext, what their texts depend on besides their records, stays the same.
    void setRecords(const QStringList &aTexts, const QString &aContext);
    // What the layout needs of each record.
    QList<TMapLayout::Record> LayoutRecords() const;
    // Puts the tile of each placed record in its column; the columns and tiles no longer
    // placed leave the view.
    void place(const QList<TMapLayout::Tile> &aPlaced, bool aReadOnly, bool aWithIds);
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
    void buildColumn(qsizetype aColumn);
    // The index of keys and the columns' tiles, built anew by each place().
    void indexStart();
    void indexAdd(const TMapLayout::Tile &aPlaced);

    QScrollArea *FView;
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
    QList<QMetaObject::Connection> FScrolled;
};
