// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "localization/cMsgs.h"

#include <QString>

#include <memory>
#include <vector>

namespace App {

// The loaded catalogues; the first one answers App::msg.
std::vector<std::unique_ptr<TMsgs>> &LanguageTable();

// The interface text number aMsgId in the current language, or the empty text.
QString msg(int aMsgId);

// Reads every catalogue again from its file, after a new resource pack.
void LanguagesRefreshAll();

} // namespace App

namespace Tx {

// Loads the catalogue of the language in setting LanguageId, English when its file is
// missing. 0 when loaded; 1 when not, after the error was shown.
int LanguageManagement();

} // namespace Tx
