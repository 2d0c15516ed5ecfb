// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/TestRecords.h"

#include "documents/cJson.h"
#include "documents/cMap.h"
#include "execution/u_shortcutTrust.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

QString recordOf(const RecordPairs &pairs)
{
    TJson json;
    for (const auto &[key, value] : pairs)
        json.DataSet(QString::fromLatin1(key), value);
    return json.JSonString();
}

QString newShortcut(const RecordPairs &pairs)
{
    return recordOf(RecordPairs { { "id", QStringLiteral("-1") } } + pairs);
}

const RecordPairs &fullShortcutPairs()
{
    const QString on = QStringLiteral("-1");
    static const RecordPairs pairs = {
        { "id", QStringLiteral("0") },
        { "title", QStringLiteral("Weekly report") },
        { "details", QStringLiteral("Mail and folder") },
        { "withseparator", on },
        { "isseparator", QStringLiteral("0") },
        { "newcolumn", on },
        { "confirmationdialog", on },
        { "colorauto", QStringLiteral("0") },
        { "colormanual", on },
        { "colorfinal", QStringLiteral("Darkslategray") },
        { "clipboardpastedo", on },
        { "clipboardpastetext", QStringLiteral("Hello {USERNAME}\r\nsecond line") },
        { "opendo", on },
        { "open", QStringLiteral("/tmp/a b.txt;\r\nhttps://example.org") },
        { "openappopening", on },
        { "openappfullfilepath", QStringLiteral("/usr/bin/viewer") },
        { "localfileexecuteinbash", on },
        { "localfilecontent", QStringLiteral("echo hi") },
        { "localfileextension", QStringLiteral("sh") },
        { "localfilenobom", on },
        { "localfileappopening", on },
        { "localfileappfullfilepath", QStringLiteral("/usr/bin/editor") },
        { "showinfo", on },
        { "showinfocontent", QStringLiteral("Starting") },
        { "afteractionnothing", QStringLiteral("0") },
        { "afteractioninimize", QStringLiteral("0") },
        { "afteractionclose", on },
        { "shortcut", QStringLiteral("CTRL-MAJ-R") },
    };
    return pairs;
}

void writeMap(const QString &path, const QStringList &records)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    TMap map(path);
    map.cleanupfileandsave();
    for (const QString &text : records)
        map.UpdateShortcut(text);
}

void writeOwnMap(const QString &path, const QStringList &records)
{
    writeMap(path, records);
    TMap map(path);
    ShortcutTrust::Accept(map, ShortcutTrust::Unseen(map));
}

void writeMapElsewhere(const QString &path, const QStringList &records)
{
    const QString part = path + QStringLiteral(".elsewhere");
    QFile::remove(part);
    writeMap(part, records);
    std::rename(QFile::encodeName(part).constData(), QFile::encodeName(path).constData());
}

QStringList storedTitles(const QString &path)
{
    const TMap map(path);
    QStringList titles;
    for (int i = 0; i < map.ShortcutCount(); ++i)
        titles.append(TJson(map.ShortcutText(i)).DataGet(QStringLiteral("title")));
    return titles;
}
