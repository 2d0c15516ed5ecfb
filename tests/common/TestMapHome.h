// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/ScopedHook.h"
#include "common/TestHome.h"

#include <QString>

#include <memory>

class TMap;

// A fresh home holding an empty map that is the open one, and the working folder: what a
// shortcut runs against, without a window.
class TestMapHome : public TestHome
{
public:
    TestMapHome();
    ~TestMapHome();

    TMap &map() const { return *m_map; }

private:
    std::unique_ptr<TMap> m_map;
    std::unique_ptr<ScopedHook<TMap *>> m_current;
    QString m_savedWorkingFolder;
};
