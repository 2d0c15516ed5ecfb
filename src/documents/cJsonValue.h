// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// One value of a record. The store writes only strings; the other kinds come from
// hand-made files and keep their JSON text so that they are written back unchanged.
struct TJsonValue
{
    enum Kind { String, Number, True, False, Null, Object, Array };

    Kind kind = String;
    // The string itself for String; the minified JSON text for every other kind.
    QString text;

    // What DataGet reads: objects and arrays read as the empty text.
    QString readable() const { return kind == Object || kind == Array ? QString() : text; }
};
