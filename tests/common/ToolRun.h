// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

// One run of a command-line program of the build, as a user's shell would start it.
struct ToolRun
{
    // -1 when the program crashed or hung, so that no refusal check can pass by accident.
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// A program of the build's bin folder.
QString binPath(const QString &name);

// Runs program with the input on its standard input. childSetup runs in the child just before
// the program starts (limits, signals, rights): only system calls that are safe after fork.
ToolRun runProgram(const QString &program, const QStringList &arguments,
                   const QByteArray &input = {}, std::function<void()> childSetup = {});

// Empty when the run failed as every error of a command-line tool must: a failure code,
// nothing on the output stream, one line on the error stream.
QString refusalFault(const ToolRun &run);
