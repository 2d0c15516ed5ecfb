// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/TestHome.h"

#include "core/cApp.h"
#include "core/cTx.h"

#include <QDir>
#include <QFile>

TestHome::TestHome()
{
    const QString runtime = file(QStringLiteral(".runtime"));
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TestHome::~TestHome()
{
    // What the test logged belongs in this home, before it goes.
    Tx::logFlush();
}

void TestHome::installMessageFiles() const
{
    const QString resources = m_dir.filePath(QStringLiteral(".local/share/Keyloft/resources/"));
    QDir().mkpath(resources);
    const QDir messages(QStringLiteral(KEYLOFT_SOURCE_DIR "/resources/messages"));
    for (const QString &name : messages.entryList({ QStringLiteral("*.keyloft-gui") }, QDir::Files))
        QFile::copy(messages.filePath(name), resources + name);
    App::IniWrite(QStringLiteral("resources_version"), QString::number(KEYLOFT_RESOURCES_VERSION));
}
