// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>

#include <memory>
#include <utility>

class THttpServer;

// keyloft-service: the publisher's web service for local use and tests. It answers the
// request layer's procedures and serves the files of its content folder.
class TService
{
public:
    explicit TService(const QString &contentFolder);
    ~TService();

    // Binds to host and port (0 picks a free one); the bound port, or -1.
    int bind(const QString &host, int port);
    // Serves until the process ends.
    bool listen();
    // Announces value under key in the settings, whatever settings.json says.
    void setSetting(const QString &key, const QString &value);

private:
    void setUpRoutes();
    std::string answer(const std::string &param) const;
    QString baseUrl() const;
    QString webUrl() const;

    QString m_content;
    QList<std::pair<QString, QString>> m_settings;
    QString m_host;
    int m_port = 0;
    std::unique_ptr<THttpServer> m_server;
};
