#pragma once

namespace App {

// Downloads the resource pack from the service and unpacks it into the resources folder.
bool ResourcesUpdated();

// The start-up check: pings the service and fetches the pack when it is missing or its
// version differs. False when Keyloft cannot go on (no usable pack), after telling so.
bool ResourcesCheck();

} // namespace App
