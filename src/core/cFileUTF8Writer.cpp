// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/cFileUTF8Writer.h"

#include "core/cTx.h"

#include <QDir>
#include <QFileInfo>

TFileUTF8Writer::TFileUTF8Writer(const QString &AFullFilePath, bool withBom)
    : m_path(AFullFilePath)
    , m_withBom(withBom)
    , m_file(AFullFilePath)
{ }

FileUTF8::WriteToFile_ TFileUTF8Writer::open()
{
    const QString folder = Tx::checkPath(QFileInfo(m_path).path());
    // Keyloft's own files (settings, log) are no one else's business.
    const bool own = folder.startsWith(Tx::getPath(Tx::getPath_::getPath_docs));
    if (!Tx::dirExists(folder) && !(own ? Tx::mkpathPrivate(folder) : QDir().mkpath(folder))) {
        m_failed = true;
        return FileUTF8::CantCreateDir;
    }
    if (!m_file.open(QIODevice::WriteOnly))
        return fail();
    if (m_withBom)
        writeUtf8(FileUTF8::ByteOrderMark);
    return m_failed ? fail() : FileUTF8::WriteToFile_OK;
}

void TFileUTF8Writer::write(QStringView text)
{
    if (!m_failed)
        writeUtf8(text.toUtf8());
}

void TFileUTF8Writer::writeUtf8(QByteArrayView bytes)
{
    if (m_failed || bytes.isEmpty())
        return;
    m_digest.addData(bytes);
    if (m_file.write(bytes.data(), bytes.size()) != bytes.size())
        m_failed = true;
}

FileUTF8::WriteToFile_ TFileUTF8Writer::commit()
{
    if (m_failed || !m_file.commit())
        return fail();
    return FileUTF8::WriteToFile_OK;
}

FileUTF8::WriteToFile_ TFileUTF8Writer::fail()
{
    m_failed = true;
    const QString message = m_file.errorString();
    m_file.cancelWriting();
    Tx::logadd(QStringLiteral("FileUTF8.WriteToFile err : ") + message + QLatin1Char(' ')
               + QStringLiteral("writing ") + m_path + QStringLiteral(": ") + message);
    return FileUTF8::CantWriteFile;
}
