// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/ScopedEnv.h"

#include <QString>

class TestHome;

// Stands in for the desktop's opener while it lives: the target it is given is written to
// the file Opened() names.
class RecordingOpener
{
public:
    explicit RecordingOpener(const TestHome &home);

    QString Opened() const { return m_opened; }

private:
    QString m_opened;
    ScopedEnv m_opener;
    ScopedEnv m_openedVariable;
};
