// SPDX-License-Identifier: GPL-3.0-or-later
#include "execution/u_urlOpen.h"

#include "core/cTx.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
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

// What a terminal wants between its own options and the program it is to run, by its file
// name. The -e of gnome-terminal and xfce4-terminal takes one command line, split again at
// blanks; kitty and foot take the program as their first argument after their options. The
// others, Debian's x-terminal-emulator included, take the program and its arguments after
// -e, as xterm does.
QStringList programOption(const QString &terminal)
{
    static const QHash<QString, QStringList> known = {
        { QStringLiteral("gnome-terminal"), { QStringLiteral("--") } },
        { QStringLiteral("xfce4-terminal"), { QStringLiteral("-x") } },
        { QStringLiteral("konsole"), { QStringLiteral("-e") } },
        { QStringLiteral("xterm"), { QStringLiteral("-e") } },
        { QStringLiteral("alacritty"), { QStringLiteral("-e") } },
        { QStringLiteral("x-terminal-emulator"), { QStringLiteral("-e") } },
        { QStringLiteral("kitty"), {} },
        { QStringLiteral("foot"), {} },
    };
    return known.value(QFileInfo(terminal).fileName(), { QStringLiteral("-e") });
}

bool isShellScript(const QString &target)
{
    const QFileInfo info(target);
    if (!info.isAbsolute() || !info.isFile())
        return false;
    QFile file(target);
    const QByteArray start =
        info.isExecutable() && file.open(QIODevice::ReadOnly) ? file.read(2) : QByteArray();
    return urlRunsInTerminal(info.suffix(), info.isExecutable(), start);
}

// Logged, and false, when the application is not there to start or did not start.
bool startApp(const QString &app, const QStringList &command, const QStringList &arguments)
{
    QString why;
    if (!QFileInfo(app).isFile())
        why = QStringLiteral("no such file");
    else if (command.first() == app && !QFileInfo(app).isExecutable())
        why = QStringLiteral("not executable");
    else if (!QProcess::startDetached(command.first(), command.mid(1) + arguments))
        why = QStringLiteral("it did not start");
    if (why.isEmpty())
        return true;
    Tx::logadd(QStringLiteral("[u_urlOpen] urlOpenWithApp - cannot start ") + app
               + QStringLiteral(": ") + why);
    return false;
}

} // namespace

bool urlRunsInTerminal(const QString &aSuffix, bool aExecutable, QByteArrayView aStart)
{
    return aSuffix == QStringLiteral("sh") || (aExecutable && aStart.startsWith("#!"));
}

std::optional<QString> urlTargetArgument(const QString &aTarget)
{
    const QFileInfo info(aTarget);
    if (info.exists())
        return info.absoluteFilePath();
    if (aTarget.startsWith(QLatin1Char('-')))
        return std::nullopt;
    return aTarget;
}

bool urlOpen(const QString &aTarget)
{
    const std::optional<QString> argument = urlTargetArgument(aTarget);
    if (!argument)
        return false;
    if (isShellScript(*argument)) {
        const QStringList terminal = commandFrom("TERMINAL", QStringLiteral("x-terminal-emulator"));
        start(terminal, programOption(terminal.first()) + QStringList { *argument });
        return true;
    }
    start(commandFrom("KEYLOFT_OPENER", QStringLiteral("xdg-open")), { *argument });
    return true;
}

bool urlOpenWithApp(const QString &aAppFullPath, const QString &aTarget)
{
    if (aAppFullPath.isEmpty())
        return urlOpen(aTarget);
    const std::optional<QString> argument = urlTargetArgument(aTarget);
    if (!argument)
        return false;
    if (QFileInfo(aAppFullPath).suffix() == QStringLiteral("desktop"))
        return startApp(aAppFullPath,
                        { QStringLiteral("gio"), QStringLiteral("launch"), aAppFullPath },
                        { *argument });
    return startApp(aAppFullPath, { aAppFullPath }, { *argument });
}

void fileMakeExecutable(const QString &aFullFilePath)
{
    using std::filesystem::perms;
    std::error_code ignored;
    std::filesystem::permissions(QFile::encodeName(aFullFilePath).toStdString(), perms::owner_exec,
                                 std::filesystem::perm_options::add, ignored);
}
