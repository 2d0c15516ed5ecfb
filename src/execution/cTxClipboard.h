#pragma once

#include <QString>

namespace Tx {

// Replaces the clipboard's text; nothing happens without a clipboard.
void copyString(const QString &AStr);
// The clipboard's text, or the empty text.
QString ClipboardRead();

} // namespace Tx
