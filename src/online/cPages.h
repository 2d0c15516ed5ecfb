// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Keyloft's own pages: its help and the page about it. A message names each one relative to
// the pages' root, in its language: help/en/map-settings.html.
namespace App {

// Where the installed pages are: share/keyloft/ beside the program's folder, ending in "/".
QString PagesFolder();
// The page message aMsgId names: from the service when one is configured, else the installed
// file. Empty for a name that would leave the root.
QString PageUrl(int aMsgId);
// Opens that page with the desktop's opener; a refused name is logged.
void PageOpen(int aMsgId);

} // namespace App
