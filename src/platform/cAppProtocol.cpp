// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/cAppProtocol.h"

void TAppProtocol::RegisterProtocol(const QString &) { }

void TAppProtocol::UnRegisterProtocol(const QString &) { }
