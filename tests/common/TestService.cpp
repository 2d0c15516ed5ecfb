// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/TestService.h"

#include "common/TestFiles.h"
#include "documents/cJson.h"

#include <QRegularExpression>

#include <cstdio>

TestService::TestService(const QString &contentFolder, const QStringList &arguments)
{
    m_log = m_logDir.filePath(QStringLiteral("service.log"));
    m_process.setStandardErrorFile(m_log);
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
    const QByteArray log = readBytes(m_log);
    std::fwrite(log.constData(), 1, size_t(log.size()), stderr);
}

QStringList TestService::requests() const
{
    QStringList lines;
    // "ADDRESS METHOD PATH STATUS"
    static const QRegularExpression request(QStringLiteral("^\\S+ ([A-Z]+ \\S+ \\d+)$"));
    for (const QString &line : QString::fromUtf8(readBytes(m_log)).split(QLatin1Char('\n'))) {
        const QRegularExpressionMatch match = request.match(line.trimmed());
        if (match.hasMatch())
            lines.append(match.captured(1));
    }
    return lines;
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
