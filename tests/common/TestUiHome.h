// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/TestHome.h"
#include "localization/cLanguages.h"
#include "platform/cChoosers.h"
#include "toolkit/cTank.h"

#include <memory>

// A home for tests of widgets: the message files in place and loaded, and the image bank
// they draw from. The texts are unloaded again when it goes, and chooser answers a test
// queued but did not use never answer the next test.
class TestUiHome : public TestHome
{
public:
    TestUiHome()
    {
        Choosers::clearNextFileNames();
        installMessageFiles();
        Tx::LanguageManagement();
        m_tank = std::make_unique<TTank>();
    }
    ~TestUiHome()
    {
        m_tank.reset();
        App::LanguageTable().clear();
        Choosers::clearNextFileNames();
    }
    TestUiHome(const TestUiHome &) = delete;
    TestUiHome &operator=(const TestUiHome &) = delete;

private:
    std::unique_ptr<TTank> m_tank;
};
