// SPDX-License-Identifier: GPL-3.0-or-later
#include "cService.h"
#include "core/cApp.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>

#include <cstdio>

// Checks the options before anything is served. A port that is not a number, or lies outside 0 to
// 65535, and a content folder that does not exist exit with 2. A failed bind or a failed serve
// exits with 1. The process only reaches 0 when listen returns true.
int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("keyloft-service"));
    QCoreApplication::setApplicationVersion(App::ProductVersion);

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Keyloft's publisher service for local use."));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption bindOption(QStringLiteral("bind"),
                                        QStringLiteral("Address to listen on."),
                                        QStringLiteral("address"), QStringLiteral("127.0.0.1"));
    const QCommandLineOption portOption(QStringLiteral("port"),
                                        QStringLiteral("Port to listen on; 0 picks a free one."),
                                        QStringLiteral("port"), QStringLiteral("8470"));
    // The default folder is whatever the KEYLOFT_SERVICE_CONTENT macro expands to.
    const QCommandLineOption contentOption(
        QStringLiteral("content"), QStringLiteral("Folder of settings.json and the served files."),
        QStringLiteral("folder"), QStringLiteral(KEYLOFT_SERVICE_CONTENT));
    // What the settings announce, for trying the notices and the update by hand.
    const QList<std::pair<QCommandLineOption, QString>> announcements = {
        { QCommandLineOption(QStringLiteral("announce-version"),
                             QStringLiteral("Announce this version as the newest."),
                             QStringLiteral("version")),
          QStringLiteral("version_linux64") },
        { QCommandLineOption(QStringLiteral("news-id"),
                             QStringLiteral("Announce news under this number."),
                             QStringLiteral("number")),
          QStringLiteral("newsid") },
        { QCommandLineOption(QStringLiteral("news-url"),
                             QStringLiteral("Address of the news page, before the language."),
                             QStringLiteral("address")),
          QStringLiteral("newsurl") },
        { QCommandLineOption(QStringLiteral("setup-sha256"),
                             QStringLiteral("Announce this SHA-256 for the installer."),
                             QStringLiteral("digest")),
          QStringLiteral("linuxsetupsha256") },
    };
    parser.addOptions({ bindOption, portOption, contentOption });
    // Each announcement's option is added on its own after the fixed ones. The paired string is
    // the settings key its value is stored under.
    for (const auto &[option, key] : announcements)
        parser.addOption(option);
    parser.process(application);

    bool portOk = false;
    const int port = parser.value(portOption).toInt(&portOk);
    const QString content = parser.value(contentOption);
    // Both a text that does not parse and a number out of range end here. For example, "abc"
    // leaves portOk false, and "70000" parses but is above 65535.
    if (!portOk || port < 0 || port > 65535) {
        std::fprintf(stderr, "keyloft-service: not a port: %s\n",
                     qPrintable(parser.value(portOption)));
        return 2;
    }
    if (!QDir(content).exists()) {
        std::fprintf(stderr, "keyloft-service: no content folder: %s\n", qPrintable(content));
        return 2;
    }

    TService service(content);
    // Only options actually given become settings. A setting left out keeps whatever settings.json
    // says.
    for (const auto &[option, key] : announcements) {
        if (parser.isSet(option))
            service.setSetting(key, parser.value(option));
    }
    // With port 0 the bound port comes back, not 0, so bound is what must be printed below.
    const int bound = service.bind(parser.value(bindOption), port);
    if (bound < 0) {
        std::fprintf(stderr, "keyloft-service: cannot listen on %s:%d\n",
                     qPrintable(parser.value(bindOption)), port);
        return 1;
    }
    // The first line tells a caller that asked for any port which one it got.
    std::printf("listening on %s:%d\n", qPrintable(parser.value(bindOption)), bound);
    // The flush is needed because listen blocks from here on. Without it, a caller reading a pipe
    // could wait for this line while it still sits in the buffer.
    std::fflush(stdout);
    return service.listen() ? 0 : 1;
}
