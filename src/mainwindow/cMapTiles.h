// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "documents/cJson.h"
#include "mainwindow/cMapLayout.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class QWidget;
class TMapColumn;
class TShortcut;

// The shortcut tiles of the map view, kept from one rebuild to the next: a record whose text at
// its position is unchanged keeps its tile, so a change rebuilds only what it changed and each
// record is parsed once per text. The tiles sit in a column widget each (TMapColumn) in the
// view's content; widgets taken out of the view wait hidden, outside it, for their release.
class TMapTiles
{
public:
    // aContent: the view's content; aWindow: the window it shows in.
    TMapTiles(QWidget *aContent, QWidget *aWindow);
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
    TShortcut *FirstShown() const;

private:
    struct Entry
    {
        Entry() = default;
        explicit Entry(const QString &aText);

        QString text;
        TMapLayout::Record fields;
        int id = 0;
        // Its key, folded for the index, and what type to find compares, folded when first
        // needed.
        QString key;
        QString title;
        QString details;
        QString searchText;
        bool searchFolded = false;
        // Matches what is typed to find.
        bool shown = true;
        // Its title or details name a placeholder whose value may change: never kept.
        bool placeholders = false;
        // Until its tile is built.
        std::unique_ptr<TJson> record;
        TShortcut *tile = nullptr;
    };

    TMapColumn *newColumn(const TMapLayout::Tile *aBegin, const TMapLayout::Tile *aEnd);
    void newTile(QWidget *aColumn, Entry &aEntry, const TMapLayout::Tile &aPlaced);
    // A kept tile takes what may differ from when it was built.
    void keepTile(Entry &aEntry, const TMapLayout::Tile &aPlaced);
    static const QString &searchText(Entry &aEntry);
    // The index of keys and the columns' tiles, built anew by each place().
    void indexStart();
    void indexAdd(int aIndex);

    QWidget *FContent;
    QWidget *FRetired;
    QString FContext;
    std::vector<Entry> FEntries;
    QList<TMapColumn *> FColumns;
    // The placed records, in the tiles' order, and those bound to each folded key.
    QList<int> FPlaced;
    QHash<QString, QList<int>> FKeys;
    // Where each column's tiles start in FPlaced, and where the last one ends.
    QList<qsizetype> FColumnStarts;
    // The map's, for the tiles being placed.
    bool FReadOnly = true;
    bool FWithIds = false;
};
