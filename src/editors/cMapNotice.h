// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class TMap;

// What the user is told about a map's file: why a file was not opened as a map, and what a
// change of the open map found in its file.
namespace MapNotice {

// The text for a file TMap did not read as a map, naming the file.
QString refused(const TMap &aMap);
// After a change of aMap that was written: tells, in one line, when another program had
// written the file meanwhile and the change was made to what it held.
void written(TMap &aMap);
// After a change of aMap that was not written: tells why, with aMessage unless the file is no
// map any more.
void notWritten(TMap &aMap, int aMessage);

} // namespace MapNotice
