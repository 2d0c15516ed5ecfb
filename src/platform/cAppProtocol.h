// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Keyloft's link scheme (keyloft://) with the desktop. On Linux the installed desktop file
// declares it, so there is nothing to do while Keyloft runs.
class TAppProtocol
{
public:
    static void RegisterProtocol(const QString &AProtocol);
    static void UnRegisterProtocol(const QString &AProtocol);
};
