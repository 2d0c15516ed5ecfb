// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/ToolRun.h"

#include <QProcess>

QString binPath(const QString &name)
{
    return qEnvironmentVariable("KEYLOFT_BIN_DIR") + QLatin1Char('/') + name;
}

ToolRun runProgram(const QString &program, const QStringList &arguments, const QByteArray &input,
                   std::function<void()> childSetup)
{
    QProcess process;
    if (childSetup)
        process.setChildProcessModifier(childSetup);
    process.start(program, arguments);
    ToolRun run;
    if (!process.waitForStarted())
        return run;
    process.write(input);
    process.closeWriteChannel();
    if (!process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    if (process.exitStatus() == QProcess::NormalExit)
        run.exitCode = process.exitCode();
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

QString refusalFault(const ToolRun &run)
{
    if (run.exitCode <= 0)
        return QStringLiteral("exit code %1").arg(run.exitCode);
    if (!run.out.isEmpty())
        return QStringLiteral("output: ") + QString::fromUtf8(run.out);
    if (run.err.trimmed().isEmpty() || run.err.count('\n') != 1 || !run.err.endsWith('\n'))
        return QStringLiteral("error stream: ") + QString::fromUtf8(run.err);
    return {};
}
