// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace Tx {

// Replaces the clipboard's text; nothing happens without a clipboard.
void copyString(const QString &aStr);
// The clipboard's text, or the empty text.
QString ClipboardRead();
// Before Keyloft quits: hands the text it put on the clipboard to a small helper process
// that keeps it available until another program takes the clipboard over.
void ClipboardHandOver();

} // namespace Tx
