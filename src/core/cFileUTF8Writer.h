// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/cFileUTF8.h"

#include <QByteArrayView>
#include <QCryptographicHash>
#include <QSaveFile>
#include <QString>
#include <QStringView>

// Writes a UTF-8 text file piece by piece, so that a large text never has to exist twice in
// memory. The old file is replaced only by a complete new one.
class TFileUTF8Writer
{
public:
    TFileUTF8Writer(const QString &aFullFilePath, bool withBom);

    // Creates the folder chain and starts the new file.
    FileUTF8::WriteToFile_ open();
    void write(QStringView text);
    // Text that is UTF-8 already.
    void writeUtf8(QByteArrayView bytes);
    // Replaces the old file; on any failure it stays as it was.
    FileUTF8::WriteToFile_ commit();
    // SHA-256 of every byte written, the byte-order mark included.
    QByteArray digest() const { return FDigest.result(); }

private:
    FileUTF8::WriteToFile_ fail();

    QString FPath;
    bool FWithBom;
    QSaveFile FFile;
    QCryptographicHash FDigest { QCryptographicHash::Sha256 };
    bool FFailed = false;
};
