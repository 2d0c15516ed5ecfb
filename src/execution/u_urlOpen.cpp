#include "execution/u_urlOpen.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <filesystem>
#include <system_error>

namespace {

// A program named by an environment variable, which may carry arguments of its own.
QStringList commandFrom(const char *variable, const QString &fallback)
{
    QStringList command = QProcess::splitCommand(qEnvironmentVariable(variable));
    if (command.isEmpty())
        command = { fallback };
    return command;
}

void start(QStringList command, const QStringList &arguments)
{
    const QString program = command.takeFirst();
    QProcess::startDetached(program, command + arguments);
}

bool isShellScript(const QString &target)
{
    const QFileInfo info(target);
    if (!info.isAbsolute() || !info.isFile())
        return false;
    if (info.suffix() == QStringLiteral("sh"))
        return true;
    QFile file(target);
    return info.isExecutable() && file.open(QIODevice::ReadOnly) && file.read(2) == "#!";
}

} // namespace

void urlOpen(const QString &aTarget)
{
    if (isShellScript(aTarget)) {
        start(commandFrom("TERMINAL", QStringLiteral("x-terminal-emulator")),
              { QStringLiteral("-e"), aTarget });
        return;
    }
    start(commandFrom("KEYLOFT_OPENER", QStringLiteral("xdg-open")), { aTarget });
}

void urlOpenWithApp(const QString &aAppFullPath, const QString &aTarget)
{
    if (aAppFullPath.isEmpty()) {
        urlOpen(aTarget);
        return;
    }
    const QFileInfo app(aAppFullPath);
    if (app.suffix() == QStringLiteral("desktop")) {
        start({ QStringLiteral("gio") }, { QStringLiteral("launch"), aAppFullPath, aTarget });
        return;
    }
    // A missing application opens nothing, as the desktop would.
    if (app.isFile() && app.isExecutable())
        start({ aAppFullPath }, { aTarget });
}

void fileMakeExecutable(const QString &aFullFilePath)
{
    using std::filesystem::perms;
    std::error_code ignored;
    std::filesystem::permissions(QFile::encodeName(aFullFilePath).toStdString(),
                                 perms::owner_exec | perms::group_exec | perms::others_exec,
                                 std::filesystem::perm_options::add, ignored);
}
