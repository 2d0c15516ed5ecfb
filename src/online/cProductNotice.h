// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// What the product tile announces, from the service's latest settings.
namespace App {

enum class ProductNotice { None, Update, News };

// The service's newest version for this platform; empty without its settings.
QString LastVersionAvailable();
// The news the service offers: its identifier (-1 for none) and its address.
int ServiceNewsId();
QString ServiceNewsUrl();
// The page the news notice opens: the news address followed by the language's ending, when
// that is a web page (http or https); empty for any other address.
QString NewsPageUrl();
// An update when the reachable service announces another version than ours, else news the
// user has not opened yet; nothing at all before the service's settings have arrived.
ProductNotice ProductNoticeCur();

} // namespace App
