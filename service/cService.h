#pragma once

#include <QString>

#include <memory>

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

private:
    void setUpRoutes();
    std::string answer(const std::string &param) const;
    QString baseUrl() const;

    QString m_content;
    QString m_host;
    int m_port = 0;
    std::unique_ptr<THttpServer> m_server;
};
