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

const TJsonValue *TJsonObject::value(const QString &key) const
{
    const auto it = m_index.constFind(key);
    return it == m_index.cend() ? nullptr : &m_slots[*it].value;
}

void TJsonObject::set(const QString &key, TJsonValue value)
{
    remove(key);
    m_index.insert(key, m_slots.size());
    m_slots.push_back(Slot { key, std::move(value), true });
}

void TJsonObject::remove(const QString &key)
{
    const auto it = m_index.find(key);
    if (it == m_index.end())
        return;
    Slot &slot = m_slots[*it];
    slot.live = false;
    slot.key.clear();
    slot.value = TJsonValue();
    m_index.erase(it);
    if (m_slots.size() > 16 && m_slots.size() > 2 * size_t(m_index.size()))
        compact();
}

void TJsonObject::clear()
{
    m_slots.clear();
    m_index.clear();
}

void TJsonObject::compact()
{
    std::vector<Slot> live;
    live.reserve(m_index.size());
    for (Slot &slot : m_slots) {
        if (slot.live)
            live.push_back(std::move(slot));
    }
    m_slots = std::move(live);
    for (size_t i = 0; i < m_slots.size(); ++i)
        m_index[m_slots[i].key] = i;
}
