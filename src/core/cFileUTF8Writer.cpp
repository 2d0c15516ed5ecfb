// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/cFileUTF8Writer.h"

#include "core/cTx.h"

#include <QDir>
#include <QFileInfo>

TFileUTF8Writer::TFileUTF8Writer(const QString &aFullFilePath, bool withBom)
    : FPath(aFullFilePath)
    , FWithBom(withBom)
    , FFile(aFullFilePath)
{ }

FileUTF8::WriteToFile_ TFileUTF8Writer::open()
{
    const QString folder = Tx::checkPath(QFileInfo(FPath).path());
    // Keyloft's own files (settings, log) are no one else's business.
    const bool own = folder.startsWith(Tx::getPath(Tx::getPath_::getPath_docs));
    if (!Tx::dirExists(folder) && !(own ? Tx::mkpathPrivate(folder) : QDir().mkpath(folder))) {
        FFailed = true;
        return FileUTF8::CantCreateDir;
    }
    if (!FFile.open(QIODevice::WriteOnly))
        return fail();
    if (FWithBom)
        writeUtf8(FileUTF8::ByteOrderMark);
    return FFailed ? fail() : FileUTF8::WriteToFile_OK;
}

void TFileUTF8Writer::write(QStringView text)
{
    if (!FFailed)
        writeUtf8(text.toUtf8());
}

void TFileUTF8Writer::writeUtf8(QByteArrayView bytes)
{
    if (FFailed || bytes.isEmpty())
        return;
    FDigest.addData(bytes);
    if (FFile.write(bytes.data(), bytes.size()) != bytes.size())
        FFailed = true;
}

FileUTF8::WriteToFile_ TFileUTF8Writer::commit()
{
    if (FFailed || !FFile.commit())
        return fail();
    return FileUTF8::WriteToFile_OK;
}

FileUTF8::WriteToFile_ TFileUTF8Writer::fail()
{
    FFailed = true;
    const QString message = FFile.errorString();
    FFile.cancelWriting();
    Tx::logadd(QStringLiteral("FileUTF8.WriteToFile err : ") + message + QLatin1Char(' ')
               + QStringLiteral("writing ") + FPath + QStringLiteral(": ") + message);
    return FileUTF8::CantWriteFile;
}
