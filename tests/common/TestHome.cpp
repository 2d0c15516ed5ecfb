#include "common/TestHome.h"

#include "core/cTx.h"

#include <QDir>
#include <QFile>

namespace {

const char *const xdgVariables[] = { "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME",
                                     "XDG_RUNTIME_DIR" };

} // namespace

TestHome::TestHome()
    : m_savedHome(qgetenv("HOME"))
{
    qputenv("HOME", m_dir.path().toUtf8());
    qputenv("XDG_DATA_HOME", m_dir.filePath(QStringLiteral(".local/share")).toUtf8());
    qputenv("XDG_CONFIG_HOME", m_dir.filePath(QStringLiteral(".config")).toUtf8());
    qputenv("XDG_CACHE_HOME", m_dir.filePath(QStringLiteral(".cache")).toUtf8());
    const QString runtime = m_dir.filePath(QStringLiteral(".runtime"));
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", runtime.toUtf8());
    qunsetenv("EMAIL");
    // Nothing listens on the discard port: no test reaches a service it did not start.
    qputenv("KEYLOFT_SERVICE_URL", "http://127.0.0.1:9/1x/");
}

TestHome::~TestHome()
{
    // What the test logged belongs in this home, before it goes.
    Tx::logFlush();
    for (const char *name : xdgVariables)
        qunsetenv(name);
    qunsetenv("KEYLOFT_SERVICE_URL");
    qputenv("HOME", m_savedHome);
}

void TestHome::installMessageFiles() const
{
    const QString resources = m_dir.filePath(QStringLiteral(".local/share/Keyloft/resources/"));
    QDir().mkpath(resources);
    const QDir messages(QStringLiteral(KEYLOFT_SOURCE_DIR "/resources/messages"));
    for (const QString &name : messages.entryList({ QStringLiteral("*.keyloft-gui") }, QDir::Files))
        QFile::copy(messages.filePath(name), resources + name);
}
