#include "common/RecordingOpener.h"

#include "common/TestFiles.h"
#include "common/TestHome.h"

#include <QFile>

RecordingOpener::RecordingOpener(const TestHome &home)
    : m_opened(home.file(QStringLiteral("opened")))
{
    const QString opener = home.file(QStringLiteral("bin/opener"));
    writeBytes(opener, "#!/bin/sh\nprintf '%s' \"$1\" > \"$KEYLOFT_OPENED\"\n");
    QFile::setPermissions(opener, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("KEYLOFT_OPENER", opener.toUtf8());
    qputenv("KEYLOFT_OPENED", m_opened.toUtf8());
}

RecordingOpener::~RecordingOpener()
{
    qunsetenv("KEYLOFT_OPENER");
    qunsetenv("KEYLOFT_OPENED");
}
