// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// A receiver of command strings, found by its object name in the main window's tree.
class TiCommandExecute
{
public:
    virtual ~TiCommandExecute() = default;

    virtual void CommandExecute(const QString &aTargetName, const QString &aProcName,
                                const QString &aParam) = 0;
};
