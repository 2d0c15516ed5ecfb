// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/cApplicationExternalEvent.h"

#include "platform/cApplicationExternalEventLinux.h"

#include <QCoreApplication>

std::unique_ptr<TApplicationExternalEvent> TApplicationExternalEvent::create(QWidget *aWindow)
{
    return std::make_unique<TApplicationExternalEventLinux>(aWindow);
}

void TApplicationExternalEvent::RegisterFile(const QString &aCompanyName,
                                             const QString &aProductName,
                                             const QString &aFileExtension,
                                             const QString &aFileComment,
                                             TExternalEventHandler aExternalEvent)
{
    FCompany = aCompanyName.trimmed();
    FProduct = aProductName.trimmed();
    FFileProductExtension = aFileExtension.trimmed();
    FFileComment = aFileComment;
    FExeName = QCoreApplication::applicationFilePath();
    FCommandLine = QLatin1Char('"') + FExeName + QStringLiteral("\" %u");
    FIcoRessourcePath = QStringLiteral(":/images/keyloft.svg");
    FOnExternalEvent = std::move(aExternalEvent);
    InternalRegister();
}

void TApplicationExternalEvent::FireNewExternalEvent(QObject *Sender, const QString &EventType,
                                                     const QString &Data, const QString &Option)
{
    if (FOnExternalEvent)
        FOnExternalEvent(Sender, EventType, Data, Option);
}
