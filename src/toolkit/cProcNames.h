// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The procedure names that command strings carry from one part of Keyloft to another.
namespace Proc {

inline const QString ChooseLanguage = QStringLiteral("chooselanguage");
inline const QString PasswordRequired = QStringLiteral("passwordrequired");
inline const QString PasswordCurSet = QStringLiteral("passwordcurset");
inline const QString PasswordCurCancel = QStringLiteral("passwordcurcancel");
inline const QString Refresh = QStringLiteral("refresh");

} // namespace Proc
