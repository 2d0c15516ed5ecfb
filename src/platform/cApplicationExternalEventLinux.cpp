// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/cApplicationExternalEventLinux.h"

#include "core/cTx.h"
#include "platform/cExternalArgument.h"
#include "platform/cExternalEventCallback.h"
#include "platform/cInstanceReader.h"
#include "platform/cInstanceServer.h"
#include "platform/cSingleInstance.h"
#include "platform/cWindowActivation.h"

#include <QLocalSocket>

namespace {

// A handed-over text as a log line can hold it: no line breaks or other controls.
QString loggable(QString text)
{
    constexpr int MaxShown = 300;
    text.truncate(MaxShown);
    for (QChar &ch : text) {
        if (ch.category() == QChar::Other_Control)
            ch = QLatin1Char('?');
    }
    return text;
}

} // namespace

TApplicationExternalEventLinux::TApplicationExternalEventLinux(QWidget *aWindow)
    : FWindow(aWindow)
{ }

void TApplicationExternalEventLinux::InternalRegister()
{
    FServer = TInstanceServer::claimed();
    if (!FServer) {
        Tx::logadd(QStringLiteral("[cApplicationExternalEventLinux] no single-instance channel"));
        return;
    }
    connect(FServer, &QLocalServer::newConnection, this,
            &TApplicationExternalEventLinux::acceptPending);
    acceptPending();
}

void TApplicationExternalEventLinux::acceptPending()
{
    while (QLocalSocket *socket = FServer->nextPendingConnection())
        new TInstanceReader(
            socket, [this](const QByteArray &message) { received(message); }, this);
}

void TApplicationExternalEventLinux::received(const QByteArray &aMessage)
{
    const auto decoded =
        QByteArray::fromBase64Encoding(aMessage, QByteArray::AbortOnBase64DecodingErrors);
    const TExternalEventCallback record(decoded ? QString::fromUtf8(*decoded) : QString());
    if (record.FEventType == SingleInstance::ActivateEvent) {
        WindowActivation::bringToFront(FWindow, { record.FOption, record.FData });
        return;
    }
    if (record.FEventType == SingleInstance::RunTokenEvent) {
        FRunToken = { record.FOption, record.FData };
        return;
    }
    // The sender made its paths absolute; what it says the text is counts for nothing.
    const TExternalArgument argument = TExternalArgument::read(record.FData, QString());
    QString type;
    QString option;
    if (argument.FKind == TExternalArgument::Kind::OpenFile
        && record.FEventType == SingleInstance::RunEvent) {
        type = SingleInstance::RunEvent;
        option = record.FOption;
    } else if (argument.FKind == TExternalArgument::Kind::OpenFile) {
        type = QStringLiteral("openFile");
    } else if (argument.FKind == TExternalArgument::Kind::DeepLink) {
        type = QStringLiteral("deepLink");
    }
    if (type.isEmpty()) {
        Tx::logadd(QStringLiteral("[cApplicationExternalEventLinux] ignored a request"));
        return;
    }
    Tx::logadd(QStringLiteral("[cApplicationExternalEventLinux] ") + type + QLatin1Char(' ')
               + loggable(argument.FData));
    FireNewExternalEvent(this, type, argument.FData, option);
}

void TApplicationExternalEventLinux::BringWindowForward()
{
    WindowActivation::bringToFront(FWindow, std::exchange(FRunToken, {}));
}
