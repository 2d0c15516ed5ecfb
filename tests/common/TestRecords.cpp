#include "common/TestRecords.h"

#include "documents/cJson.h"
#include "documents/cMap.h"

#include <QDir>
#include <QFileInfo>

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

void writeMap(const QString &path, const QStringList &records)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    TMap map(path);
    map.cleanupfileandsave();
    for (const QString &text : records)
        map.UpdateShortcut(text);
}
