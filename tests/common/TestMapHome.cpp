// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/TestMapHome.h"

#include "documents/cAppMap.h"
#include "documents/cMap.h"

#include <QDir>

TestMapHome::TestMapHome()
    : m_map(std::make_unique<TMap>(file(QStringLiteral("maps/test.keyloft"))))
    , m_savedWorkingFolder(QDir::currentPath())
{
    m_map->cleanupfileandsave();
    m_current = std::make_unique<ScopedHook<TMap *>>(App::setCurrentMap, m_map.get());
    QDir::setCurrent(path());
}

TestMapHome::~TestMapHome()
{
    QDir::setCurrent(m_savedWorkingFolder);
    m_current.reset();
}
