// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/cMapTool.h"

#include <QCoreApplication>
#include <QLoggingCategory>

#include <termios.h>
#include <unistd.h>

namespace {

// Reads one line from the terminal without echo; none when standard input is no terminal.
std::optional<QString> readPasswordFromTerminal(QTextStream &in, QTextStream &err)
{
    if (!isatty(STDIN_FILENO))
        return std::nullopt;
    err << "Password: " << Qt::flush;
    termios saved {};
    const bool canHide = tcgetattr(STDIN_FILENO, &saved) == 0;
    if (canHide) {
        termios hidden = saved;
        hidden.c_lflag &= ~tcflag_t(ECHO);
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &hidden);
    }
    const QString line = in.readLine();
    if (canHide)
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
    err << Qt::endl;
    return line;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    // Failures are reported as one line of the tool's own; the log file still gets them.
    QLoggingCategory::setFilterRules(QStringLiteral("keyloft.debug=false"));
    QTextStream in(stdin);
    QTextStream out(stdout);
    QTextStream err(stderr);
    TMapTool tool(in, out, err, [&] { return readPasswordFromTerminal(in, err); });
    return tool.run(QCoreApplication::arguments().mid(1));
}
