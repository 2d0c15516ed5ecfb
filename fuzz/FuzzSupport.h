// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

class TestHome;

// What every target shares: one temporary home for the whole run, no dialogs, no debug
// output. Targets call it first; it sets up once.
const TestHome &fuzzHome();

inline QByteArray fuzzBytes(const uint8_t *data, size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));
}

// A broken promise of the code under test: reported, then the run stops here so that the
// input is kept.
[[noreturn]] void fuzzFail(const char *what, const QString &detail = QString());

#define FUZZ_CHECK(condition)                                                                      \
    do {                                                                                           \
        if (!(condition))                                                                          \
            fuzzFail(#condition);                                                                  \
    } while (false)
