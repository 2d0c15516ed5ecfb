#include "platform/cAppProtocol.h"

void TAppProtocol::RegisterProtocol(const QString &) { }

void TAppProtocol::UnRegisterProtocol(const QString &) { }
