// SPDX-License-Identifier: GPL-3.0-or-later
#include "documents/cJsonObject.h"

#include <algorithm>

namespace {

bool isBlankOrControl(QChar ch)
{
    return ch.unicode() <= 0x20 || ch.isSpace() || ch.category() == QChar::Other_Control;
}

} // namespace

QString TJsonObject::normaliseKey(const QString &key)
{
    // Keys are nearly always already lower-case ASCII without blanks: share them as they are.
    const bool plain = std::all_of(key.cbegin(), key.cend(), [](QChar ch) {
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
    return key.sliced(begin, end - begin).toLower();
}

std::optional<size_t> TJsonObject::find(const QString &key) const
{
    if (m_indexed) {
        const auto it = m_index.constFind(key);
        return it == m_index.cend() ? std::nullopt : std::optional<size_t>(*it);
    }
    for (size_t i = 0; i < m_slots.size(); ++i) {
        if (m_slots[i].live && m_slots[i].key == key)
            return i;
    }
    return std::nullopt;
}

const TJsonValue *TJsonObject::value(const QString &key) const
{
    const std::optional<size_t> at = find(key);
    return at ? &m_slots[*at].value : nullptr;
}

void TJsonObject::set(const QString &key, TJsonValue value)
{
    remove(key);
    m_slots.push_back(Slot { key, std::move(value), true });
    ++m_count;
    if (m_indexed)
        m_index.insert(key, m_slots.size() - 1);
    else if (m_slots.size() > IndexFrom)
        buildIndex();
}

void TJsonObject::remove(const QString &key)
{
    const std::optional<size_t> at = find(key);
    if (!at)
        return;
    if (m_indexed)
        m_index.remove(key);
    Slot &slot = m_slots[*at];
    slot.live = false;
    slot.key.clear();
    slot.value = TJsonValue();
    --m_count;
    if (m_slots.size() > IndexFrom && m_slots.size() > 2 * size_t(m_count))
        compact();
}

void TJsonObject::clear()
{
    m_slots.clear();
    m_index.clear();
    m_indexed = false;
    m_count = 0;
}

void TJsonObject::buildIndex()
{
    m_index.clear();
    m_index.reserve(qsizetype(m_slots.size()));
    for (size_t i = 0; i < m_slots.size(); ++i) {
        if (m_slots[i].live)
            m_index.insert(m_slots[i].key, i);
    }
    m_indexed = true;
}

void TJsonObject::compact()
{
    std::vector<Slot> live;
    live.reserve(size_t(m_count));
    for (Slot &slot : m_slots) {
        if (slot.live)
            live.push_back(std::move(slot));
    }
    m_slots = std::move(live);
    if (m_indexed)
        buildIndex();
}
