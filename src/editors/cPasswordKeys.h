// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Keys of the records the password boxes are given and answer with, beside the receiver's
// target and procedure names.
namespace PasswordKey {

// The password as typed, trimmed.
inline const QString Password = QStringLiteral("password");
// Its stored form: the new password's (set), or the one the typed password was checked
// against (prompt; given by the opener and handed back).
inline const QString Hash = QStringLiteral("passwordhash");
// "-1" when the typed password matches that stored form, else "0".
inline const QString Matches = QStringLiteral("passwordmatches");
inline const QString FullFilePath = QStringLiteral("fullfilepath");

} // namespace PasswordKey
