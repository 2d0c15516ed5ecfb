// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/cExternalEventCallback.h"

#include "documents/cJson.h"

TExternalEventCallback::TExternalEventCallback(QObject *aSender, const QString &aEventType,
                                               const QString &aData, const QString &aOption)
    : FSender(aSender)
    , FEventType(aEventType)
    , FData(aData)
    , FOption(aOption)
{ }

TExternalEventCallback::TExternalEventCallback(const QString &aJSonString)
{
    TJson record;
    if (!record.LoadFromStringChecked(aJSonString))
        return;
    FEventType = record.DataGet(QStringLiteral("eventtype"));
    FData = record.DataGet(QStringLiteral("data"));
    FOption = record.DataGet(QStringLiteral("option"));
}

QString TExternalEventCallback::getJsonString() const
{
    return TJson::FromPairs({ { QStringLiteral("eventtype"), FEventType },
                              { QStringLiteral("data"), FData },
                              { QStringLiteral("option"), FOption } });
}

QString TExternalEventCallback::getJsonStringEncode64() const
{
    return QString::fromLatin1(getJsonString().toUtf8().toBase64());
}
