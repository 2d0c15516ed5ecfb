// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>
#include <QTextStream>

#include <functional>
#include <memory>
#include <optional>

class TMap;

// keyloft-map: shows, lists, writes, exports and imports shortcut maps from the command
// line. Every failure is one line on the error stream and a non-zero exit code, and
// nothing is written then; output that does not arrive is a failure too.
class TMapTool
{
public:
    // readPassword asks on the terminal; it is used when --password-stdin is not given.
    TMapTool(QTextStream &in, QTextStream &out, QTextStream &err,
             std::function<std::optional<QString>()> readPassword);

    int run(const QStringList &arguments);

private:
    int dispatch(const QStringList &arguments);
    // One line: why, and the usage.
    int usage(const QString &why);
    int fail(const QString &message);
    // Loads an existing map and checks its password; null after reporting a failure.
    std::unique_ptr<TMap> openMap(const QString &path);
    bool passwordAccepted(const TMap &map);

    int show(const QString &path);
    int write(const QString &path);
    int list(const QString &path, bool commands);
    int exportShortcut(const QString &path, const QString &id);
    int importShortcut(const QString &path);

    QTextStream &FIn;
    QTextStream &FOut;
    QTextStream &FErr;
    std::function<std::optional<QString>()> FReadPassword;
    std::optional<QString> FStdinPassword;
};
