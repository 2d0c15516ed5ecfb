// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtTest>

// The languages Keyloft ships, as the rows of a render test: the language and what the names
// of its pictures end with.
inline void addRenderLanguageRows()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("suffix");
    QTest::newRow("english") << QStringLiteral("english") << QString();
    QTest::newRow("french") << QStringLiteral("french") << QStringLiteral("-fr");
}
