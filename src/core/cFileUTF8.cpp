// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/cFileUTF8.h"

#include "core/cFileUTF8Writer.h"
#include "core/cTx.h"

#include <QFile>

namespace FileUTF8 {

namespace {

WriteToFile_ write(const QString &text, const QString &path, bool withBom)
{
    TFileUTF8Writer writer(path, withBom);
    if (const WriteToFile_ opened = writer.open(); opened != WriteToFile_OK)
        return opened;
    writer.write(text);
    return writer.commit();
}

} // namespace

LoadFromFile_ loadFromFile(const QString &aFullFilePath, QString &aBack)
{
    aBack.clear();
    if (!Tx::fileExists(aFullFilePath))
        return CantLoadFile;

    QFile file(aFullFilePath);
    QByteArray bytes;
    if (file.open(QIODevice::ReadOnly))
        bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        const QString message = file.errorString();
        Tx::d(QStringLiteral("FileUTF8.LoadFromFile err : ") + message + QLatin1Char(' ')
              + QStringLiteral("reading ") + aFullFilePath + QStringLiteral(": ") + message);
        return CantLoadFile;
    }
    aBack = textOf(bytes);
    return LoadFromFile_OK;
}

QString textOf(QByteArrayView aBytes)
{
    if (aBytes.startsWith(ByteOrderMark))
        aBytes = aBytes.sliced(qsizetype(qstrlen(ByteOrderMark)));
    // Invalid bytes become U+FFFD; only our own files and the service's are read.
    return Tx::fromUtf8Exact(aBytes);
}

WriteToFile_ writeToFile(const QString &aTextToWrite, const QString &aFullFilePath)
{
    return write(aTextToWrite, aFullFilePath, true);
}

WriteToFile_ writeToFileNoBOM(const QString &aTextToWrite, const QString &aFullFilePath)
{
    return write(aTextToWrite, aFullFilePath, false);
}

} // namespace FileUTF8
