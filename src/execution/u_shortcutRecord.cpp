#include "execution/u_shortcutRecord.h"

#include "core/cTx.h"
#include "documents/cJson.h"
#include "execution/cParameters.h"

#include <QDateTime>

namespace ShortcutRecord {

bool flag(const TJson &record, const char *key)
{
    return record.DataGet(QString::fromLatin1(key)) == QStringLiteral("-1");
}

QString text(const TJson &record, const char *key)
{
    return record.DataGet(QString::fromLatin1(key));
}

QStringList openTargets(const TJson &record)
{
    QString list = text(record, "open").trimmed();
    while (list.endsWith(QLatin1Char(';')))
        list.chop(1);
    QStringList targets;
    for (QString entry : list.split(QLatin1Char(';')))
        targets.append(
            App::ParametersApply(entry.remove(QLatin1Char('\r')).remove(QLatin1Char('\n'))));
    return targets;
}

bool runsCode(const TJson &record)
{
    return flag(record, "localfileexecuteinbash")
        || (flag(record, "opendo") && flag(record, "openappopening"));
}

QString localFileStem()
{
    return QStringLiteral("file") + Tx::FormatDateInternalPattern(QDateTime::currentDateTime())
        + QLatin1Char('-');
}

} // namespace ShortcutRecord
