// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The local file a shortcut writes and opens. Its extension comes from the map, which may
// come from anyone, so it may only name a file of Keyloft's own temporary folder.

// The end of the file's name: empty, or a dot and the extension (given with or without its
// dot). Nothing when the extension is more than one plain name part: up to 16 letters a to
// z, digits, "_", "-" and "+", not starting with "-".
std::optional<QString> localFileSuffix(const QString &aExtension);
// Writes aContent to a new file in aFolder named aStem, a number and aSuffix. A name that
// is taken, by a file or a link, is passed over and never opened. The new file's path, or
// an empty string when none could be written.
QString localFileCreate(const QString &aFolder, const QString &aStem, const QString &aSuffix,
                        const QByteArray &aContent);
