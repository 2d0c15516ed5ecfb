// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>

class QObject;

namespace App {

// Downloads the resource pack, waiting for it, and installs it: true once the message files
// of a readable pack are in place and its version recorded. A pack that fails leaves the
// installed texts as they were.
bool ResourcesUpdated();

// The start-up check. With readable texts it never waits: with a service, the ping and a
// newer pack are fetched in the background while aContext lives, and a new pack takes effect
// at the next start; without one, texts older than those built into Keyloft are replaced by
// them. Without texts (the first start) or with damaged ones, it waits for the service, with
// boxes, and fetches the pack; without a service, or when that fails, it installs the texts
// built in. False when Keyloft cannot go on, after telling so. aFinished runs once the work
// of a start with texts has ended.
bool ResourcesCheck(QObject *aContext = nullptr, std::function<void()> aFinished = {});

} // namespace App
