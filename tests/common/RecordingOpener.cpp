// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/RecordingOpener.h"

#include "common/TestFiles.h"
#include "common/TestHome.h"

#include <QFile>

namespace {

QString writeOpener(const TestHome &home)
{
    const QString opener = home.file(QStringLiteral("bin/opener"));
    writeBytes(opener, "#!/bin/sh\nprintf '%s' \"$1\" > \"$KEYLOFT_OPENED\"\n");
    QFile::setPermissions(opener, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return opener;
}

} // namespace

RecordingOpener::RecordingOpener(const TestHome &home)
    : m_opened(home.file(QStringLiteral("opened")))
    , m_opener("KEYLOFT_OPENER", writeOpener(home).toUtf8())
    , m_openedVariable("KEYLOFT_OPENED", m_opened.toUtf8())
{ }
