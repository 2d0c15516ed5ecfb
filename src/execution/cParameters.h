// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

// Placeholders in shortcut texts: global ones such as {HOMEPATH}, and the open map's own
// parameters. Matching is exact and case-sensitive.
namespace App {

QStringList ParametersGlobalNameList();
// The global placeholders worth offering on this system, in the same order.
QStringList ParametersGlobalListedNameList();
// The open map's parameter names in their stored order; a name may come more than once.
QStringList ParametersMapNameList();
// The open map's parameters, names and values, as one text that changes with any of them.
QString ParametersMapText();
// The value of the first of the open map's parameters named aName, else the empty text.
QString ParametersMapGetValueFromName(const QString &aName);
// aKey is trimmed and upper-cased first; an unknown name gives the empty text.
QString ParametersGlobalGetValueFromName(const QString &aKey, const QString &aOptions);
bool ParameterExists(const QString &aText);
// Replaces placeholders by their values: map parameters first, then global ones, each
// only when it occurs in aText as passed in.
QString ParametersApply(const QString &aText);
// The reverse: values typed by the user become placeholders again.
QString ParametersInsert(const QString &aText);

} // namespace App
