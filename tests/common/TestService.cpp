// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/TestService.h"

#include "common/TestFiles.h"
#include "documents/cJson.h"

#include <QRegularExpression>

TestService::TestService(const QString &contentFolder, const QStringList &arguments)
{
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start(qEnvironmentVariable("KEYLOFT_BIN_DIR") + QStringLiteral("/keyloft-service"),
                    QStringList { QStringLiteral("--port"), QStringLiteral("0"),
                                  QStringLiteral("--content"),
                                  contentFolder.isEmpty() ? defaultContentFolder() : contentFolder }
                        + arguments);
    if (!m_process.waitForStarted(10000))
        return;
    while (!m_process.canReadLine() && m_process.state() == QProcess::Running)
        m_process.waitForReadyRead(10000);
    const QString line = QString::fromUtf8(m_process.readLine());
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral(":(\\d+)$")).match(line.trimmed());
    if (match.hasMatch())
        m_port = match.captured(1).toInt();
}

TestService::~TestService()
{
    m_process.kill();
    m_process.waitForFinished(10000);
}

QString TestService::baseUrl() const
{
    return QStringLiteral("http://127.0.0.1:") + QString::number(m_port) + QStringLiteral("/1x/");
}

void TestService::makeCurrent() const { qputenv("KEYLOFT_SERVICE_URL", baseUrl().toUtf8()); }

QString TestService::defaultPackVersion()
{
    const TJson settings(
        QString::fromUtf8(readBytes(defaultContentFolder() + QStringLiteral("/settings.json"))));
    return settings.DataGet(QStringLiteral("resources_version"));
}

QString TestService::defaultContentFolder()
{
    return qEnvironmentVariable("KEYLOFT_BIN_DIR") + QStringLiteral("/../service-content");
}
