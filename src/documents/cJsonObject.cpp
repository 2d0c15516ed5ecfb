// SPDX-License-Identifier: GPL-3.0-or-later
#include "documents/cJsonObject.h"

#include <algorithm>

namespace {

bool isBlankOrControl(QChar ch)
{
    // Everything up to 0x20 counts as blank, together with Unicode spaces and control characters.
    return ch.unicode() <= 0x20 || ch.isSpace() || ch.category() == QChar::Other_Control;
}

} // namespace

QString TJsonObject::normaliseKey(const QString &key)
{
    // Keys are nearly always already lower-case ASCII without blanks: share them as they are.
    const bool plain = std::all_of(key.cbegin(), key.cend(), [](QChar ch) {
        // "name" is returned as it is. "Name", " name" or any character from 0x7F up goes the slow
        // way.
        return ch.unicode() > 0x20 && ch.unicode() < 0x7F && !ch.isUpper();
    });
    if (plain)
        return key;
    qsizetype begin = 0;
    qsizetype end = key.size();
    while (begin < end && isBlankOrControl(key.at(begin)))
        ++begin;
    while (end > begin && isBlankOrControl(key.at(end - 1)))
        --end;
    // Only the ends are trimmed: " My Key\t" gives "my key".
    return key.sliced(begin, end - begin).toLower();
}

std::optional<size_t> TJsonObject::find(const QString &key) const
{
    if (FIndexed) {
        const auto it = FIndex.constFind(key);
        return it == FIndex.cend() ? std::nullopt : std::optional<size_t>(*it);
    }
    for (size_t i = 0; i < FSlots.size(); ++i) {
        // Holes have empty keys, so the live test keeps a hole from matching the key "".
        if (FSlots[i].live && FSlots[i].key == key)
            return i;
    }
    return std::nullopt;
}

const TJsonValue *TJsonObject::value(const QString &key) const
{
    const std::optional<size_t> at = find(key);
    return at ? &FSlots[*at].value : nullptr;
}

void TJsonObject::set(const QString &key, TJsonValue value)
{
    // Removing first keeps each key once, and it puts the key that is set again at the end.
    remove(key);
    FSlots.push_back(Slot { key, std::move(value), true });
    ++FCount;
    if (FIndexed)
        FIndex.insert(key, FSlots.size() - 1);
    else if (FSlots.size() > IndexFrom)
        buildIndex();
}

void TJsonObject::remove(const QString &key)
{
    const std::optional<size_t> at = find(key);
    if (!at)
        return;
    if (FIndexed)
        FIndex.remove(key);
    Slot &slot = FSlots[*at];
    // The slot is marked dead rather than erased, so the positions that FIndex holds for later
    // slots stay valid.
    slot.live = false;
    slot.key.clear();
    slot.value = TJsonValue();
    --FCount;
    // With, for example, 40 slots and 19 live, the slots are compacted to 19. Positions shift, so
    // compact rebuilds the index.
    if (FSlots.size() > IndexFrom && FSlots.size() > 2 * size_t(FCount))
        compact();
}

void TJsonObject::clear()
{
    FSlots.clear();
    FIndex.clear();
    // Back to searching in order, as a new object does.
    FIndexed = false;
    FCount = 0;
}

void TJsonObject::buildIndex()
{
    FIndex.clear();
    FIndex.reserve(qsizetype(FSlots.size()));
    for (size_t i = 0; i < FSlots.size(); ++i) {
        if (FSlots[i].live)
            FIndex.insert(FSlots[i].key, i);
    }
    FIndexed = true;
}

void TJsonObject::compact()
{
    std::vector<Slot> live;
    live.reserve(size_t(FCount));
    // Live slots are moved in their order, so the order of keys is kept.
    for (Slot &slot : FSlots) {
        if (slot.live)
            live.push_back(std::move(slot));
    }
    FSlots = std::move(live);
    if (FIndexed)
        buildIndex();
}
