// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>

// The tile a shortcut editor was opened for: the record it shows and where that record is in
// the map. The window's shortcut tiles are such tiles, so the editor needs nothing of the
// window.
class TiShortcutTile
{
public:
    virtual ~TiShortcutTile() = default;

    // The record's position in the map; -1 once the record is deleted.
    virtual int Id() const = 0;
    virtual void setId(int aId) = 0;
    virtual QString JsonString() const = 0;
    virtual void setJsonString(const QString &aJsonString) = 0;
};

Q_DECLARE_INTERFACE(TiShortcutTile, "keyloft.TiShortcutTile")
