// SPDX-License-Identifier: GPL-3.0-or-later
#include "execution/u_shortcutRecord.h"

#include "core/cTx.h"
#include "documents/cJson.h"
#include "documents/cRecordKeys.h"
#include "execution/cParameters.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QUrl>

#include <algorithm>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ShortcutRecord {

namespace {

// Files the desktop runs rather than shows, by their extension.
bool programName(const QString &suffix)
{
    // The names are in lower case, and the lookup lowers the suffix, so "SETUP.EXE" matches too.
    static const QSet<QString> programs = {
        QStringLiteral("sh"),  QStringLiteral("bash"),    QStringLiteral("zsh"),
        QStringLiteral("ksh"), QStringLiteral("csh"),     QStringLiteral("fish"),
        QStringLiteral("py"),  QStringLiteral("pyw"),     QStringLiteral("pl"),
        QStringLiteral("rb"),  QStringLiteral("php"),     QStringLiteral("lua"),
        QStringLiteral("tcl"), QStringLiteral("js"),      QStringLiteral("desktop"),
        QStringLiteral("run"), QStringLiteral("bin"),     QStringLiteral("appimage"),
        QStringLiteral("exe"), QStringLiteral("msi"),     QStringLiteral("bat"),
        QStringLiteral("cmd"), QStringLiteral("com"),     QStringLiteral("jar"),
        QStringLiteral("ps1"), QStringLiteral("vbs"),     QStringLiteral("deb"),
        QStringLiteral("rpm"), QStringLiteral("command"),
    };
    return programs.contains(suffix.toLower());
}

// A regular file whose first bytes are "#!". Opened without waiting, so that a pipe put in
// the file's place cannot hold the caller.
bool startsWithInterpreterLine(const QString &path)
{
    // O_NOCTTY keeps a terminal device from becoming the process's controlling terminal, and
    // O_CLOEXEC keeps the descriptor out of programs started later; a failed open counts as no
    // script.
    const int descriptor =
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0)
        return false;
    struct stat status
    {
    };
    char first[2] = {};
    // fstat checks the file already opened, which is the one then read; read must return both
    // bytes, so an empty or one-byte file is not a script.
    const bool script = ::fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode)
        && ::read(descriptor, first, sizeof first) == 2 && first[0] == '#' && first[1] == '!';
    ::close(descriptor);
    return script;
}

} // namespace

// Any other value, a missing key included, reads as off.
bool flag(const TJson &record, const QString &key) { return record.DataGet(key) == RecordFlag::On; }

QString text(const TJson &record, const QString &key) { return record.DataGet(key); }

QStringList openTargets(const TJson &record)
{
    QString list = text(record, ShortcutKey::Open).trimmed();
    // Trailing separators are dropped, so "a;b;" gives two targets; an empty list still gives one
    // empty target, which targetIsProgram rejects.
    while (list.endsWith(QLatin1Char(';')))
        list.chop(1);
    QStringList targets;
    // The entry is taken by value so its line breaks can be removed from the copy before the
    // placeholders are applied.
    for (QString entry : list.split(QLatin1Char(';')))
        targets.append(
            App::ParametersApply(entry.remove(QLatin1Char('\r')).remove(QLatin1Char('\n'))));
    return targets;
}

bool runsCode(const TJson &record)
{
    // Running the local file in bash settles it alone; every other case needs the open action on.
    if (flag(record, ShortcutKey::LocalFileExecuteInBash))
        return true;
    if (!flag(record, ShortcutKey::OpenDo))
        return false;
    if (flag(record, ShortcutKey::OpenAppOpening))
        return true;
    const QStringList targets = openTargets(record);
    // A single program among the targets is enough.
    return std::any_of(targets.cbegin(), targets.cend(), targetIsProgram);
}

QString localFileStem()
{
    return QStringLiteral("file") + Tx::FormatDateInternalPattern(QDateTime::currentDateTime())
        + QLatin1Char('-');
}

QString targetScheme(const QString &aTarget)
{
    static const QRegularExpression scheme(QStringLiteral("^([A-Za-z][A-Za-z0-9+.-]*):"));
    const QRegularExpressionMatch match = scheme.match(aTarget.trimmed());
    return match.hasMatch() ? match.captured(1).toLower() : QString();
}

QString targetPath(const QString &aTarget)
{
    const QString scheme = targetScheme(aTarget);
    if (scheme.isEmpty())
        return aTarget;
    // Any other scheme, such as https, names no local file, so such a target is never judged a
    // program.
    if (scheme != QStringLiteral("file"))
        return QString();
    QUrl address(aTarget.trimmed());
    // The desktop opens an address on this machine's own name as the local file.
    if (address.host().compare(QStringLiteral("localhost"), Qt::CaseInsensitive) == 0)
        address.setHost(QString());
    return address.toLocalFile();
}

bool targetIsProgram(const QString &aTarget)
{
    const QString path = targetPath(aTarget);
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    // The extension check needs no file on disk; the execute bit and the "#!" check apply only to
    // an existing regular file.
    if (programName(info.suffix()))
        return true;
    return info.isFile() && (info.isExecutable() || startsWithInterpreterLine(path));
}

} // namespace ShortcutRecord
