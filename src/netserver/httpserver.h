#pragma once
// A small HTTP/1.1 server on loopback (plain or TLS) for the sandbox and the tests.
// It keeps the request exactly as received (header keys with their case, raw path,
// query and body) and can answer late or drop the connection.

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QSslCertificate>
#include <QSslKey>
#include <QTcpServer>
#include <functional>
#include <utility>

namespace zelmo::net {

using HeaderList = QList<std::pair<QByteArray, QByteArray>>;

struct ServerRequest {
    QByteArray method;
    QByteArray target;   // as on the request line: raw path plus "?" and query
    QByteArray path;     // raw (still percent-encoded) path
    QByteArray query;    // raw query, without "?"
    HeaderList headers;  // in received order, keys as sent
    QByteArray body;

    QByteArray header(QByteArrayView name) const;   // first value, key compared without case
    bool hasHeader(QByteArrayView name) const;
    QString decodedPath() const;                    // percent-decoded as UTF-8
    QString queryValue(const QString &key) const;   // form-decoded
};

struct ServerResponse {
    int status = 200;
    QByteArray body;
    QByteArray contentType = "application/json";
    HeaderList headers;
    int delayMs = 0;     // answer this late
    bool drop = false;   // close the connection without an answer (after delayMs)
    // A body that stops short: the head announces the whole body, only this many bytes
    // follow; then the connection is closed (closeAfterLimit) or held open without more.
    qsizetype bodyLimit = -1;
    bool closeAfterLimit = false;
    bool omitLength = false;   // no Content-Length: the body ends when the connection closes

    static ServerResponse json(QByteArray body, int status = 200)
    {
        ServerResponse r;
        r.status = status;
        r.body = std::move(body);
        return r;
    }
    static ServerResponse text(QByteArray body, int status = 200)
    {
        ServerResponse r = json(std::move(body), status);
        r.contentType = "text/plain; charset=utf-8";
        return r;
    }
};

class HttpServer : public QTcpServer {
    Q_OBJECT
public:
    using Handler = std::function<ServerResponse(const ServerRequest &)>;

    explicit HttpServer(QObject *parent = nullptr);

    void setHandler(Handler handler) { m_handler = std::move(handler); }
    // Serve HTTPS with this certificate and key.
    void setTls(const QSslCertificate &certificate, const QSslKey &key);
    bool isTls() const { return !m_certificate.isNull(); }
    // Listens on 127.0.0.1; port 0 picks a free one.
    bool listenLoopback(quint16 port = 0);
    QString baseUrl() const;   // "http://127.0.0.1:PORT" or "https://..."
    // Connections accepted so far (a client reusing its connections opens few).
    int connectionCount() const { return m_connections; }

signals:
    void requestReceived();

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    void serve(QTcpSocket *socket);
    Handler m_handler;
    int m_connections = 0;
    QSslCertificate m_certificate;
    QSslKey m_key;
};

// A self-signed certificate for 127.0.0.1 and localhost, made with openssl in `dir`
// (cert.pem, key.pem). Returns false with the reason in `error`.
bool makeLoopbackCertificate(const QString &dir, QSslCertificate *certificate, QSslKey *key,
                             QString *error = nullptr);

QByteArray reasonPhrase(int status);

} // namespace zelmo::net
