// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/TestUiHome.h"
#include "core/cApp.h"

// A home in which the main window goes straight to its view: English chosen and the
// notice accepted.
class TestMainWindowHome : public TestUiHome
{
public:
    TestMainWindowHome()
    {
        App::IniWrite(QStringLiteral("LanguageId"), QStringLiteral("english"));
        App::IniWrite(QStringLiteral("compliance"), QStringLiteral("-1"));
    }
};
