// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRandomGenerator>
#include <QString>
#include <QStringView>

// Scrambles a text handed over in pieces, so that a large file can be written as it is
// produced. Line breaks are dropped; the result equals Tx::Crypt of the whole text.
class TScrambler
{
public:
    TScrambler();

    // The scrambled blocks completed by this piece.
    QString feed(QStringView text);
    // The last characters that do not fill a block, unchanged.
    QString finish();

private:
    QString FPending;
    QRandomGenerator FRandom;
};
