#pragma once

#include <QString>
#include <QStringList>

// Placeholders in shortcut texts: global ones such as {HOMEPATH}, and the open map's own
// parameters. Matching is exact and case-sensitive.
namespace App {

QStringList ParametersGlobalNameList();
QStringList ParametersMapNameList();
// The open map's parameters, names and values, as one text that changes with any of them.
QString ParametersMapText();
// aKey is trimmed and upper-cased first; an unknown name gives the empty text.
QString ParametersGlobalGetValueFromName(const QString &aKey, const QString &aOptions);
bool ParameterExists(const QString &aText);
// Replaces placeholders by their values: map parameters first, then global ones, each
// only when it occurs in aText as passed in.
QString ParametersApply(const QString &aText);
// The reverse: values typed by the user become placeholders again.
QString ParametersInsert(const QString &aText);

} // namespace App
