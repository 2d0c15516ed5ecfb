#pragma once

#include "common/TestHome.h"
#include "localization/cLanguages.h"
#include "toolkit/cTank.h"

#include <memory>

// A home for tests of widgets: the message files in place and loaded, and the image bank
// they draw from. The texts are unloaded again when it goes.
class TestUiHome : public TestHome
{
public:
    TestUiHome()
    {
        installMessageFiles();
        Tx::LanguageManagement();
        m_tank = std::make_unique<TTank>();
    }
    ~TestUiHome()
    {
        m_tank.reset();
        App::LanguageTable().clear();
    }
    TestUiHome(const TestUiHome &) = delete;
    TestUiHome &operator=(const TestUiHome &) = delete;

private:
    std::unique_ptr<TTank> m_tank;
};
