// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>

#include <utility>

// Values a shared map may carry against whoever opens it, each with the name of its test
// row: the tests of the openers, of the tiles and of the preview of maps from elsewhere.
namespace HostileValues {

using Rows = QList<std::pair<const char *, QString>>;

// Targets of the open action that a shell would take for commands.
const Rows &targets();
// Local-file extensions that are more than one plain name part.
const Rows &extensions();

} // namespace HostileValues
