// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/cCommandLine.h"

#include "core/cApp.h"

#include <QCommandLineParser>

#include <cstdio>

namespace {

const QString Program = QStringLiteral("keyloft");
const QString OptionsEnd = QStringLiteral("--");

const QString HelpText = QStringLiteral(
    "Usage: keyloft [MAP | LINK]\n"
    "       keyloft --run MAP TITLE\n"
    "Keyloft, a shortcut launcher. One Keyloft runs at a time: a later start hands its\n"
    "request to the running one and ends.\n"
    "\n"
    "  MAP              open this map file (a path or a file:// address)\n"
    "  LINK             take this keyloft:// link\n"
    "  --run MAP TITLE  run the shortcut titled TITLE in MAP, as a click on its tile would\n"
    "  -h, --help       show this help\n"
    "  -v, --version    show the version\n"
    "  --               end of the options: a map or a title may then begin with \"-\"\n"
    "\n"
    "Qt's own options, such as -platform NAME, go before \"--\".\n"
    "Exit status: 0 done, 1 a failure, 2 a refused command line, map or shortcut.\n");

TCommandLine refused(const QString &aWhy)
{
    TCommandLine line;
    line.FKind = TCommandLine::Kind::Refused;
    line.FError = aWhy;
    return line;
}

// False when standard output did not take all of it (a full disk, a closed pipe).
bool writeOut(const QByteArray &aText)
{
    const bool written =
        std::fwrite(aText.constData(), 1, size_t(aText.size()), stdout) == size_t(aText.size());
    return std::fflush(stdout) == 0 && written && !std::ferror(stdout);
}

} // namespace

const QString TCommandLine::RunOption = QStringLiteral("run");

TCommandLine TCommandLine::read(const QStringList &aArguments)
{
    QCommandLineParser parser;
    // As Qt's own options are written: -platform is one option, not eight letters.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help(QStringList { QStringLiteral("h"), QStringLiteral("help") });
    const QCommandLineOption version(
        QStringList { QStringLiteral("v"), QStringLiteral("version") });
    const QCommandLineOption run(RunOption);
    parser.addOptions({ help, version, run });
    const bool parsed = parser.parse(QStringList { Program } + aArguments);
    TCommandLine line;
    if (parser.isSet(help)) {
        line.FKind = Kind::Help;
        return line;
    }
    if (parser.isSet(version)) {
        line.FKind = Kind::Version;
        return line;
    }
    if (!parsed)
        return refused(parser.errorText() + QStringLiteral(" See keyloft --help."));
    const QStringList operands = parser.positionalArguments();
    if (parser.isSet(run)) {
        if (operands.size() != 2)
            return refused(QStringLiteral("usage: keyloft --run MAP TITLE"));
        line.FKind = Kind::Run;
        line.FTarget = operands.at(0);
        line.FTitle = operands.at(1);
        return line;
    }
    if (operands.size() > 1)
        return refused(QStringLiteral("one map or link at most. See keyloft --help."));
    line.FTarget = operands.value(0);
    return line;
}

QStringList TCommandLine::given(int argc, char **argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    return arguments;
}

qsizetype TCommandLine::optionsCount(const QStringList &aGiven)
{
    const qsizetype end = aGiven.indexOf(OptionsEnd);
    return end < 0 ? aGiven.size() : end;
}

std::optional<int> TCommandLine::Answer() const
{
    QString text;
    switch (FKind) {
    case Kind::Start:
    case Kind::Run:
        return std::nullopt;
    case Kind::Refused:
        std::fprintf(stderr, "keyloft: %s\n", FError.toLocal8Bit().constData());
        return 2;
    case Kind::Help:
        text = HelpText;
        break;
    case Kind::Version:
        text = Program + QLatin1Char(' ') + App::ProductVersion + QLatin1Char('\n');
        break;
    }
    if (writeOut(text.toLocal8Bit()))
        return 0;
    std::fprintf(stderr, "keyloft: standard output could not be written\n");
    return 1;
}
