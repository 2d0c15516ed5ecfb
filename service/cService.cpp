// SPDX-License-Identifier: GPL-3.0-or-later
#include "cService.h"

#include "cHttpServer.h"
#include "core/cFileUTF8.h"
#include "documents/cJson.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <httplib.h>

#include <cstdio>

namespace {

using namespace std::chrono_literals;

constexpr size_t MaxRequestBytes = 1024 * 1024;
// A slow client holds a worker until its time-outs pass: enough workers that a few dozen of
// them leave the others served.
constexpr size_t WorkerThreads = 64;
// The longest silence before and within a request, and the time a whole request may take.
constexpr auto ReadTimeout = 2s;
constexpr auto RequestTimeout = 4s;
// The longest a client may leave an answer unread.
constexpr auto WriteTimeout = 5s;
// A kept-alive connection carries this many requests, none after this many idle seconds.
constexpr size_t KeepAliveRequests = 10;
constexpr time_t KeepAliveSeconds = 2;

QString fromStd(const std::string &text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// A regular file of the folder, whatever the name and its links say; empty when there is none.
// A page may be named without its ".html", or by its folder for the index inside.
QString fileInside(const QString &folder, const QString &name)
{
    for (const QString &candidate :
         { name, name + QStringLiteral(".html"), name + QStringLiteral("/index.html") }) {
        const QString path = QFileInfo(folder + QLatin1Char('/') + candidate).canonicalFilePath();
        if (!folder.isEmpty() && path.startsWith(folder + QLatin1Char('/'))
            && QFileInfo(path).isFile())
            return path;
    }
    return QString();
}

void serveFile(const QString &folder, const httplib::Request &request, httplib::Response &response)
{
    const QString path = fileInside(folder, fromStd(request.matches[1].str()));
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly)) {
        response.status = 404;
        return;
    }
    const QByteArray bytes = file.readAll();
    // Pages open in the user's browser; everything else is downloaded.
    const char *type = path.endsWith(QStringLiteral(".html")) ? "text/html; charset=utf-8"
                                                              : "application/octet-stream";
    response.set_content(bytes.constData(), size_t(bytes.size()), type);
}

// The answer body: the record's JSON text as Base64, in the request layer's format.
std::string encoded(const TJson &record)
{
    return record.JSonString().toUtf8().toBase64().toStdString();
}

} // namespace

TService::TService(const QString &contentFolder)
    : m_content(QFileInfo(contentFolder).canonicalFilePath())
    , m_server(std::make_unique<THttpServer>())
{
    m_server->new_task_queue = [] { return new httplib::ThreadPool(WorkerThreads); };
    m_server->set_read_timeout(ReadTimeout);
    m_server->set_write_timeout(WriteTimeout);
    m_server->set_keep_alive_max_count(KeepAliveRequests);
    m_server->set_keep_alive_timeout(KeepAliveSeconds);
    m_server->setRequestTimeout(RequestTimeout);
    m_server->set_payload_max_length(MaxRequestBytes);
    m_server->set_logger([](const httplib::Request &request, const httplib::Response &response) {
        std::fprintf(stderr, "%s %s %s %d\n", request.remote_addr.c_str(), request.method.c_str(),
                     request.path.c_str(), response.status);
    });
    setUpRoutes();
}

TService::~TService() = default;

int TService::bind(const QString &host, int port)
{
    const std::string address = host.toStdString();
    const bool bound = port == 0 ? (port = m_server->bind_to_any_port(address)) > 0
                                 : m_server->bind_to_port(address, port);
    if (!bound)
        return -1;
    m_host = host;
    m_port = port;
    return port;
}

bool TService::listen() { return m_server->run(); }

void TService::setSetting(const QString &key, const QString &value)
{
    m_settings.append({ key, value });
}

QString TService::baseUrl() const
{
    const QString host =
        m_host.contains(QLatin1Char(':')) ? QLatin1Char('[') + m_host + QLatin1Char(']') : m_host;
    return QStringLiteral("http://") + host + QLatin1Char(':') + QString::number(m_port)
        + QStringLiteral("/1x/");
}

QString TService::webUrl() const
{
    QString url = baseUrl();
    url.chop(3);
    return url + QStringLiteral("web/");
}

void TService::setUpRoutes()
{
    m_server->Post("/1x/1/php/software-toolbox.php",
                   [this](const httplib::Request &request, httplib::Response &response) {
                       // A chunked body is measured only once read; the same limit applies.
                       if (request.body.size() > MaxRequestBytes) {
                           response.status = 413;
                           return;
                       }
                       response.set_content(answer(request.get_param_value("param")), "text/plain");
                   });

    // The service's files, and the publisher's pages.
    m_server->Get(R"(/1x/(.+))",
                  [this](const httplib::Request &request, httplib::Response &response) {
                      serveFile(m_content, request, response);
                  });
    m_server->Get(R"(/web/(.+))",
                  [this](const httplib::Request &request, httplib::Response &response) {
                      serveFile(m_content + QStringLiteral("/web"), request, response);
                  });
}

std::string TService::answer(const std::string &param) const
{
    const auto decoded = QByteArray::fromBase64Encoding(
        QByteArray::fromStdString(param).replace("\r", "").replace("\n", ""),
        QByteArray::AbortOnBase64DecodingErrors);
    TJson request;
    TJson reply;
    if (!decoded || !request.LoadFromStringChecked(QString::fromUtf8(*decoded))) {
        reply.DataSet(QStringLiteral("err"), QStringLiteral("10"));
        reply.DataSet(QStringLiteral("errtext"), QStringLiteral("The request could not be read."));
        return encoded(reply);
    }

    const QString proc = request.DataGet(QStringLiteral("proc"));
    // A canned answer for a procedure, sent as it is: lets a content folder play any service.
    QFile canned(m_content + QStringLiteral("/answers/") + proc + QStringLiteral(".txt"));
    if (!proc.contains(QLatin1Char('/')) && !proc.contains(QStringLiteral(".."))
        && canned.open(QIODevice::ReadOnly))
        return canned.readAll().toStdString();

    if (proc != QStringLiteral("ping")) {
        reply.DataSet(QStringLiteral("err"), QStringLiteral("5"));
        reply.DataSet(QStringLiteral("errtext"), QStringLiteral("Unknown procedure: ") + proc);
        return encoded(reply);
    }
    QString settings;
    FileUTF8::loadFromFile(m_content + QStringLiteral("/settings.json"), settings);
    settings.replace(QStringLiteral("{BASE}"), baseUrl());
    settings.replace(QStringLiteral("{WEB}"), webUrl());
    TJson record(settings);
    for (const auto &[key, value] : m_settings)
        record.DataSet(key, value);
    reply.DataSet(QStringLiteral("err"), QStringLiteral("0"));
    reply.DataSet(QStringLiteral("settings"), record.JSonString());
    return encoded(reply);
}
