// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/cMapTool.h"

#include "core/cApp.h"
#include "core/cFileUTF8.h"
#include "core/cTx.h"
#include "documents/cJson.h"
#include "documents/cMap.h"
#include "documents/cMapHistory.h"
#include "documents/cRecordKeys.h"
#include "documents/cRunCommand.h"

#include <QCommandLineParser>
#include <QCoreApplication>

namespace {

// The usage line is reused by usage(), so every argument error ends with the same line.
const QString usageLine = QStringLiteral("usage: keyloft-map [--password-stdin] COMMAND FILE");
const QString usageText =
    usageLine
    + QStringLiteral(
        "\n"
        "  show FILE        print the map's JSON text\n"
        "  write FILE       save the JSON object read from standard input as the map\n"
        "  list FILE        print id, title and key name of every shortcut; with --commands\n"
        "                   also the command that runs it (none when its title is not unique)\n"
        "  export FILE ID   print shortcut ID as one Base64 line\n"
        "  import FILE      append the shortcut given as a Base64 line on standard input\n"
        "With --password-stdin the first line of standard input is the map's password.\n"
        "  -h, --help       show this help\n"
        "  -v, --version    show the version\n"
        "  --               end of the options: a file or an id may then begin with \"-\"\n"
        "Every failure prints one line on standard error and exits non-zero; nothing is written "
        "then.\n");

// Tabs and line breaks would split the tab-separated list output. For example, "a\tb\nc" becomes
// "a b c".
QString oneLine(QString text)
{
    text.replace(QLatin1Char('\t'), QLatin1Char(' '));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text;
}

// Why a file was not read as a map, after its path.
QString refusal(TMap::Refusal why)
{
    // None and NoMap share the generic text after the switch. That return also covers any value
    // the switch does not name.
    switch (why) {
    case TMap::Refusal::NotAFile:
        return QStringLiteral(": not a regular file");
    case TMap::Refusal::TooLarge:
        return QStringLiteral(": larger than 256 MiB, not read as a map");
    case TMap::Refusal::None:
    case TMap::Refusal::NoMap:
        break;
    }
    return QStringLiteral(": not a Keyloft map");
}

} // namespace

// The streams are held by reference, so they must outlive the tool.
TMapTool::TMapTool(QTextStream &in, QTextStream &out, QTextStream &err,
                   std::function<std::optional<QString>()> readPassword)
    : FIn(in)
    , FOut(out)
    , FErr(err)
    , FReadPassword(std::move(readPassword))
{ }

int TMapTool::run(const QStringList &arguments)
{
    const int code = dispatch(arguments);
    // Output that did not arrive (a full disk, a closed pipe) is a failure, whatever came before.
    FOut.flush();
    // A stream that failed turns even code 0 into 1 and adds its own error line after any earlier
    // one.
    if (FOut.status() != QTextStream::Ok)
        return fail(QStringLiteral("standard output could not be written"));
    return code;
}

int TMapTool::dispatch(const QStringList &arguments)
{
    QCommandLineParser parser;
    const QCommandLineOption help(QStringList { QStringLiteral("h"), QStringLiteral("help") });
    const QCommandLineOption version(
        QStringList { QStringLiteral("v"), QStringLiteral("version") });
    const QCommandLineOption passwordStdin(QStringLiteral("password-stdin"));
    const QCommandLineOption commands(QStringLiteral("commands"));
    parser.addOptions({ help, version, passwordStdin, commands });
    // QCommandLineParser::parse takes the first entry as the program name, so one is put in front
    // of the arguments.
    if (!parser.parse(QStringList { QStringLiteral("keyloft-map") } + arguments))
        return usage(parser.errorText());
    // Help is checked before version, so giving both prints only the help.
    if (parser.isSet(help)) {
        FOut << usageText;
        return 0;
    }
    if (parser.isSet(version)) {
        FOut << "keyloft-map " << App::ProductVersion << '\n';
        return 0;
    }
    const QStringList args = parser.positionalArguments();
    if (args.size() < 2)
        return usage(QStringLiteral("a command and a file are needed."));
    // The password line is read before the command is looked at. Write and import then read the
    // rest of standard input as their data, without the password.
    if (parser.isSet(passwordStdin))
        FStdinPassword = FIn.readLine();

    const QString command = args.at(0);
    // The file a save writes to, so that checks and writes concern the same file.
    const QString path = TJson::SavePath(args.at(1));
    // Export is the only command with three arguments, so it is matched before the count check.
    // For example, "export FILE" with no id falls through and is reported as "no command export.".
    if (command == QStringLiteral("export") && args.size() == 3)
        return exportShortcut(path, args.at(2));
    if (args.size() != 2)
        return usage(QStringLiteral("too many arguments for ") + command + QLatin1Char('.'));
    if (command == QStringLiteral("show"))
        return show(path);
    if (command == QStringLiteral("write"))
        return write(path);
    if (command == QStringLiteral("list"))
        return list(path, parser.isSet(commands));
    if (command == QStringLiteral("import"))
        return importShortcut(path);
    return usage(QStringLiteral("no command ") + command + QLatin1Char('.'));
}

int TMapTool::usage(const QString &why)
{
    FErr << "keyloft-map: " << why << ' ' << usageLine << " (keyloft-map --help lists the commands)"
         << Qt::endl;
    return 2;
}

int TMapTool::fail(const QString &message)
{
    FErr << "keyloft-map: " << message << Qt::endl;
    return 1;
}

bool TMapTool::passwordAccepted(const TMap &map)
{
    // A map without a password needs nothing, and a line read by --password-stdin goes unused.
    if (map.Password().isEmpty())
        return true;
    // A stdin password wins over the terminal. If the callback also gives nothing (no terminal),
    // the map is refused.
    std::optional<QString> typed = FStdinPassword;
    if (!typed && FReadPassword)
        typed = FReadPassword();
    if (!typed) {
        fail(map.FullFilePath()
             + QStringLiteral(": the map has a password; give it on a terminal "
                              "or with --password-stdin"));
        return false;
    }
    if (!map.PasswordMatches(*typed)) {
        fail(map.FullFilePath() + QStringLiteral(": wrong password"));
        return false;
    }
    return true;
}

std::unique_ptr<TMap> TMapTool::openMap(const QString &path)
{
    // Existence is checked first, so a missing file gets its own message rather than a load
    // refusal.
    if (!Tx::fileExists(path)) {
        fail(path + QStringLiteral(": no such file"));
        return nullptr;
    }
    auto map = std::make_unique<TMap>(path);
    if (map->Damaged()) {
        fail(path + refusal(map->LoadRefusal()));
        return nullptr;
    }
    if (!passwordAccepted(*map))
        return nullptr;
    return map;
}

int TMapTool::show(const QString &path)
{
    const std::unique_ptr<TMap> map = openMap(path);
    if (!map)
        return 1;
    // The JSON text is written to the output chunk by chunk as it is produced.
    map->WriteJSonString([this](QStringView chunk) { FOut << chunk; });
    FOut << Qt::endl;
    return 0;
}

int TMapTool::write(const QString &path)
{
    // An existing file must open as a map with the right password before it may be overwritten. A
    // damaged one is refused. A new path skips the check.
    if (Tx::fileExists(path) && !openMap(path))
        return 1;
    TJson record;
    if (!record.LoadFromStringChecked(FIn.readAll().trimmed()))
        return fail(QStringLiteral("standard input does not hold one JSON object"));
    // The map written over stays among the earlier versions.
    MapHistory::KeepFile(path);
    if (record.SaveToFile(path, QStringLiteral("crypted")) != FileUTF8::WriteToFile_OK)
        return fail(path + QStringLiteral(": could not be written"));
    return 0;
}

int TMapTool::list(const QString &path, bool commands)
{
    const std::unique_ptr<TMap> map = openMap(path);
    if (!map)
        return 1;
    const int count = map->ShortcutCount();
    // i is the position, the same number export takes. Blank entries are skipped but keep their
    // positions, so the listed ids can have gaps.
    for (int i = 0; i < count; ++i) {
        const QString text = map->ShortcutText(i);
        if (text.trimmed().isEmpty())
            continue;
        const TJson record(text);
        const QString title = record.DataGet(ShortcutKey::Title);
        FOut << i << '\t' << oneLine(title) << '\t'
             << oneLine(record.DataGet(ShortcutKey::Shortcut));
        if (commands) {
            FOut << '\t';
            // The command is given only when exactly one shortcut has this title. Otherwise the
            // field stays empty after its tab, so every line keeps four columns.
            if (TRunCommand::Find(*map, title).match == TRunCommand::Match::One)
                FOut << oneLine(
                    TRunCommand::CommandLine(QCoreApplication::applicationDirPath(), path, title));
        }
        FOut << '\n';
    }
    FOut.flush();
    return 0;
}

int TMapTool::exportShortcut(const QString &path, const QString &id)
{
    const std::unique_ptr<TMap> map = openMap(path);
    if (!map)
        return 1;
    // A non-number becomes -1 and fails the range check like any other bad id. For example, with 3
    // shortcuts, "3" and "x" both give "no shortcut".
    const int position = Tx::intValue(id, -1);
    const int count = map->ShortcutCount();
    const QString text =
        position >= 0 && position < count ? map->ShortcutText(position) : QString();
    if (text.trimmed().isEmpty())
        return fail(path + QStringLiteral(": no shortcut ") + id);
    TJson record(text);
    // The id is cleared, so the exported line does not carry its position in this map.
    record.DataSet(ShortcutKey::Id, QString());
    FOut << QString::fromLatin1(record.JSonString().toUtf8().toBase64()) << Qt::endl;
    return 0;
}

int TMapTool::importShortcut(const QString &path)
{
    const std::unique_ptr<TMap> map = openMap(path);
    if (!map)
        return 1;
    const QByteArray line = FIn.readAll().trimmed().toLatin1();
    const auto decoded =
        QByteArray::fromBase64Encoding(line, QByteArray::AbortOnBase64DecodingErrors);
    // An empty line is refused on its own, apart from a decoding error.
    if (line.isEmpty() || !decoded)
        return fail(QStringLiteral("standard input is not a Base64 shortcut line"));
    TJson record;
    if (!record.LoadFromStringChecked(QString::fromUtf8(*decoded)))
        return fail(QStringLiteral("the Base64 line does not hold a shortcut record"));
    // Id "-1" has UpdateShortcut add the record as a new shortcut. The position it returns is what
    // gets printed.
    record.DataSet(ShortcutKey::Id, QStringLiteral("-1"));
    const int position = map->UpdateShortcut(record.JSonString());
    // The save happens inside UpdateShortcut, so its outcome is read afterwards. The file check
    // tells a file that stopped being a map apart from a plain write failure.
    if (map->LastSaveResult() != FileUTF8::WriteToFile_OK)
        return fail(path
                    + (map->TakeFileCheck() == TMap::FileCheck::NoMap
                           ? QStringLiteral(": no longer a Keyloft map, not written")
                           : QStringLiteral(": could not be written")));
    FOut << position << Qt::endl;
    return 0;
}
