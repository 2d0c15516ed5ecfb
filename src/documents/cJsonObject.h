// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "documents/cJsonValue.h"

#include <QHash>
#include <QString>

#include <optional>
#include <vector>

// An ordered list of unique keys with their values. Setting a key that exists moves it
// to the end. Removal leaves a hole that later compaction closes, so that a long record
// changes in constant time.
class TJsonObject
{
public:
    // Lower case by the invariant rule, without blanks or control characters at either end.
    static QString normaliseKey(const QString &key);

    int count() const { return FCount; }
    const TJsonValue *value(const QString &key) const;
    void set(const QString &key, TJsonValue value);
    void remove(const QString &key);
    void clear();

    template<typename Visitor>
    void forEach(Visitor &&visit) const
    {
        for (const Slot &slot : FSlots) {
            if (slot.live)
                visit(slot.key, slot.value);
        }
    }

private:
    struct Slot
    {
        QString key;
        TJsonValue value;
        bool live = true;
    };

    // Small objects (most records) are searched in order and need no index.
    static constexpr size_t IndexFrom = 16;

    std::optional<size_t> find(const QString &key) const;
    void buildIndex();
    void compact();

    std::vector<Slot> FSlots;
    QHash<QString, size_t> FIndex;
    bool FIndexed = false;
    int FCount = 0;
};
