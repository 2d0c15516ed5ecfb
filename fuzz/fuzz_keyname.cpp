// SPDX-License-Identifier: GPL-3.0-or-later
// The name a key press gets, from any key, modifiers, scan code and typed text.
#include "FuzzSupport.h"

#include "execution/cTxKeyName.h"

#include <QKeyEvent>

#include <cstring>

namespace {

template<typename T>
T take(const uint8_t *&data, size_t &size)
{
    T value {};
    const size_t n = std::min(size, sizeof(T));
    std::memcpy(&value, data, n);
    data += n;
    size -= n;
    return value;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzzHome();
    const int key = take<int>(data, size);
    const auto modifiers = Qt::KeyboardModifiers(take<quint32>(data, size));
    const quint32 scanCode = take<quint32>(data, size);
    const QString text = QString::fromUtf8(fuzzBytes(data, size));

    const QKeyEvent event(QEvent::KeyPress, key, modifiers, scanCode, 0, 0, text);
    const QString name = Tx::ShorcutStrFromKeyEvent(&event);
    // A name is printable, never a bare modifier, and names a chord by digit or letter.
    for (const QChar ch : name)
        FUZZ_CHECK(ch.isPrint());
    FUZZ_CHECK(!name.endsWith(QLatin1Char('-')) || name == QStringLiteral("-")
               || name.endsWith(QStringLiteral("--")));
    // The event's own modifiers: a modifier key's press does not count itself as held.
    const bool chord =
        event.modifiers().testAnyFlags(Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (chord && !name.isEmpty()) {
        const QChar last = name.back();
        if (!(last >= QLatin1Char('0') && last <= QLatin1Char('9'))
            && !(last >= QLatin1Char('A') && last <= QLatin1Char('Z')))
            fuzzFail("a chord names no digit or letter", name);
    }
    return 0;
}
