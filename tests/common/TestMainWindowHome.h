#pragma once

#include "common/TestHome.h"
#include "core/cApp.h"
#include "localization/cLanguages.h"
#include "toolkit/cTank.h"

#include <memory>

// A home in which the main window goes straight to its view: message files in place,
// English chosen, the notice accepted, and the image bank the window draws from.
class TestMainWindowHome : public TestHome
{
public:
    TestMainWindowHome()
    {
        installMessageFiles();
        App::IniWrite(QStringLiteral("LanguageId"), QStringLiteral("english"));
        App::IniWrite(QStringLiteral("compliance"), QStringLiteral("-1"));
        m_tank = std::make_unique<TTank>();
    }
    ~TestMainWindowHome()
    {
        m_tank.reset();
        App::LanguageTable().clear();
    }
    TestMainWindowHome(const TestMainWindowHome &) = delete;
    TestMainWindowHome &operator=(const TestMainWindowHome &) = delete;

private:
    std::unique_ptr<TTank> m_tank;
};
