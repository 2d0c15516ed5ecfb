// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QObject;

// One request from outside the window: a map to open or a keyloft:// link, and who raised
// it. Its text form is what a second start hands to the running Keyloft.
class TExternalEventCallback
{
public:
    TExternalEventCallback(QObject *aSender, const QString &aEventType, const QString &aData,
                           const QString &aOption);
    // From the text form; a text that is no JSON object gives an empty record.
    explicit TExternalEventCallback(const QString &aJSonString);

    // {"eventtype", "data", "option"}, all texts.
    QString getJsonString() const;
    QString getJsonStringEncode64() const;

    // Not owned; none when the record comes from a text.
    QObject *FSender = nullptr;
    // "openFile" or "deepLink".
    QString FEventType;
    // The file's path or the whole link.
    QString FData;
    QString FOption;
};
