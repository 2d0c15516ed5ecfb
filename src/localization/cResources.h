#pragma once

#include <functional>

class QObject;

namespace App {

// Downloads the resource pack, waiting for it, and installs it: true once the message files
// of a readable pack are in place and its version recorded. A pack that fails leaves the
// installed texts as they were.
bool ResourcesUpdated();

// The start-up check. Without texts (the first start) it waits for the service, with boxes,
// and fetches the pack: false when Keyloft cannot go on, after telling so. With texts it never
// waits: the ping and a newer pack are fetched in the background while aContext lives, and a
// new pack takes effect at the next start; aFinished runs once that work has ended.
bool ResourcesCheck(QObject *aContext = nullptr, std::function<void()> aFinished = {});

} // namespace App
