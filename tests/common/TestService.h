// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// The real keyloft-service on a free loopback port, for as long as the object lives.
class TestService
{
public:
    // contentFolder empty: the content folder the build prepared (settings, pack, installer).
    // arguments: further options of the service.
    explicit TestService(const QString &contentFolder = QString(),
                         const QStringList &arguments = {});
    ~TestService();

    bool isRunning() const { return m_port > 0; }
    int port() const { return m_port; }
    qint64 processId() const { return m_process.processId(); }
    // http://127.0.0.1:PORT/1x/
    QString baseUrl() const;
    // Points KEYLOFT_SERVICE_URL at this service.
    void makeCurrent() const;
    // The requests the service answered so far, one line each: "METHOD /path STATUS".
    QStringList requests() const;

    static QString defaultContentFolder();
    // The version of the resource pack the service announces by default: the build gives it to
    // the pack built into Keyloft too.
    static QString defaultPackVersion();

private:
    // The service logs each request on its error output; kept here, and passed on to the
    // test's own at the end.
    QTemporaryDir m_logDir;
    QString m_log;
    QProcess m_process;
    int m_port = -1;
};
