#pragma once
// A loopback HTTP(S) server that records every request and answers from a script.
// HTTPS uses a certificate made for 127.0.0.1; `caFile()` is the PEM the client trusts.

#include "netserver/httpserver.h"

#include <QList>
#include <QSslConfiguration>
#include <QTemporaryDir>
#include <functional>

namespace zelmo::test {

using net::ServerRequest;
using net::ServerResponse;

class RecordingServer : public QObject {
    Q_OBJECT
public:
    enum class Scheme { Http, Https };
    explicit RecordingServer(Scheme scheme = Scheme::Http, QObject *parent = nullptr);

    QString baseUrl() const { return m_server.baseUrl(); }
    QString hostPort() const;    // "127.0.0.1:PORT"
    quint16 port() const { return m_server.serverPort(); }
    QString caFile() const;      // PEM of the HTTPS certificate (empty for plain HTTP)
    // TLS settings that trust this server besides the system's roots.
    QSslConfiguration trustingTls() const;

    // Answers, in order: queued answers first, then routes by path prefix (longest first),
    // then the default answer.
    void enqueue(ServerResponse response) { m_queue.append(std::move(response)); }
    void route(const QByteArray &pathPrefix, ServerResponse response);
    void setHandler(std::function<ServerResponse(const ServerRequest &)> handler) { m_handler = std::move(handler); }
    void setDefault(ServerResponse response) { m_default = std::move(response); }

    const QList<ServerRequest> &requests() const { return m_requests; }
    int connections() const { return m_server.connectionCount(); }
    ServerRequest last() const { return m_requests.value(m_requests.size() - 1); }
    void clear() { m_requests.clear(); }
    // Back to a fresh server: no requests, queue, routes or handler; "{}" by default.
    void reset();

    // Shortcuts for answers.
    static ServerResponse json(const QByteArray &body, int status = 200) { return ServerResponse::json(body, status); }
    static ServerResponse text(const QByteArray &body, int status = 200) { return ServerResponse::text(body, status); }
    static ServerResponse delayed(ServerResponse response, int ms) { response.delayMs = ms; return response; }
    static ServerResponse dropped() { ServerResponse r; r.drop = true; return r; }

private:
    net::HttpServer m_server;
    QTemporaryDir m_certDir;
    QList<ServerRequest> m_requests;
    QList<ServerResponse> m_queue;
    QList<std::pair<QByteArray, ServerResponse>> m_routes;
    std::function<ServerResponse(const ServerRequest &)> m_handler;
    ServerResponse m_default = ServerResponse::json("{}", 200);
};

// A closed loopback port: connecting to it is refused at once.
quint16 refusedPort();

// A base port N such that N to N+4 are free on loopback right now (0 when none was found).
quint16 freePortBase();

} // namespace zelmo::test
