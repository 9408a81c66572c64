/*
 * Cuts HTTP requests out of each connection's byte stream, hands them to the one handler and
 * writes its response back on the same socket. incomingConnection() wraps the descriptor in a
 * plain or a TLS socket, and serve() gives that socket its own buffer and parsing loop. The work
 * runs on signals in the server's thread, so a handler that blocks holds up the other connections
 * too. The certificate is read as each connection arrives, so setTls() affects those accepted
 * after it.
 */
#include "netserver/httpserver.h"

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QProcess>
#include <QSslSocket>
#include <QTimer>
#include <QUrl>
#include <QUrlQuery>
#include <memory>

namespace zelmo::net {

// A missing header and one sent without a value both give an empty array; hasHeader() tells them
// apart.
QByteArray ServerRequest::header(QByteArrayView name) const
{
    for (const auto &[key, value] : headers)
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    return {};
}

bool ServerRequest::hasHeader(QByteArrayView name) const
{
    for (const auto &[key, value] : headers)
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QString ServerRequest::decodedPath() const
{
    return QUrl::fromPercentEncoding(path);
}

QString ServerRequest::queryValue(const QString &key) const
{
    QByteArray q = query;
    // Forms send a space as '+', which QUrlQuery leaves as it is. Replacing it before the
    // percent-decoding keeps real plus signs: "a+b%2Bc" becomes "a b+c".
    q.replace('+', ' ');
    const QUrlQuery parsed(QString::fromLatin1(q));
    return parsed.queryItemValue(key, QUrl::FullyDecoded);
}

QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200: return "OK";
    case 201: return "Created";
    case 202: return "Accepted";
    case 204: return "No Content";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 408: return "Request Timeout";
    case 409: return "Conflict";
    case 422: return "Unprocessable Entity";
    case 500: return "Internal Server Error";
    case 502: return "Bad Gateway";
    case 503: return "Service Unavailable";
    // A code not listed still gets a complete status line, such as "418 Status".
    default: return "Status";
    }
}

HttpServer::HttpServer(QObject *parent)
    : QTcpServer(parent)
{
}

void HttpServer::setTls(const QSslCertificate &certificate, const QSslKey &key)
{
    m_certificate = certificate;
    m_key = key;
}

bool HttpServer::listenLoopback(quint16 port)
{
    return listen(QHostAddress::LocalHost, port);
}

// Uses the port really bound, so call it after listenLoopback() has succeeded; until then
// serverPort() is 0.
QString HttpServer::baseUrl() const
{
    return QStringLiteral("%1://127.0.0.1:%2").arg(isTls() ? QStringLiteral("https") : QStringLiteral("http")).arg(serverPort());
}

// QTcpServer calls this for each new connection. The sockets are not queued as pending
// connections, so nextPendingConnection() does not return them; they belong to the server and
// delete themselves on disconnection.
void HttpServer::incomingConnection(qintptr descriptor)
{
    ++m_connections;
    if (isTls()) {
        auto *socket = new QSslSocket(this);
        if (!socket->setSocketDescriptor(descriptor)) {
            delete socket;
            return;
        }
        socket->setLocalCertificate(m_certificate);
        socket->setPrivateKey(m_key);
        connect(socket, &QSslSocket::sslErrors, socket, [socket](const QList<QSslError> &) { socket->abort(); });
        // Connected before the handshake starts, so that no decrypted data can arrive ahead of the
        // readyRead handler.
        serve(socket);
        socket->startServerEncryption();
    } else {
        auto *socket = new QTcpSocket(this);
        if (!socket->setSocketDescriptor(descriptor)) {
            delete socket;
            return;
        }
        serve(socket);
    }
}

void HttpServer::serve(QTcpSocket *socket)
{
    // Holds what has arrived but is not yet handled. TCP may split a request anywhere or deliver
    // several together, so the bytes must outlast one readyRead; the lambda's copy of the pointer
    // keeps them for as long as the connection to the signal exists.
    auto buffer = std::make_shared<QByteArray>();
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QTcpSocket::readyRead, this, [this, socket, buffer] {
        buffer->append(socket->readAll());
        // Each pass takes one whole request, so several that arrived together are answered in
        // order.
        for (;;) {
            const qsizetype headEnd = buffer->indexOf("\r\n\r\n");
            if (headEnd < 0)
                return;
            // Splitting at '\n' leaves a '\r' on each line but the last, whose line end is part of
            // the blank-line marker; hence the check below before chopping.
            const QList<QByteArray> lines = buffer->left(headEnd).split('\n');
            ServerRequest request;
            const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
            // Method and target are required, and the version is not looked at. A shorter request
            // line closes the connection without an answer.
            if (first.size() < 2) {
                socket->abort();
                return;
            }
            request.method = first[0];
            request.target = first[1];
            // Only the first '?' separates: "/a?b=1?c" gives the path "/a" and the query "b=1?c".
            const qsizetype q = request.target.indexOf('?');
            request.path = q < 0 ? request.target : request.target.left(q);
            request.query = q < 0 ? QByteArray() : request.target.mid(q + 1);
            qsizetype length = 0;
            for (qsizetype i = 1; i < lines.size(); ++i) {
                const QByteArray line = lines[i].endsWith('\r') ? lines[i].chopped(1) : lines[i];
                const qsizetype colon = line.indexOf(':');
                if (colon <= 0)
                    continue;
                request.headers.append({line.left(colon), line.mid(colon + 1).trimmed()});
                if (line.left(colon).compare("content-length", Qt::CaseInsensitive) == 0)
                    length = line.mid(colon + 1).trimmed().toLongLong();
            }
            // The 4 is the blank-line marker: a head of 100 bytes with a Content-Length of 20
            // needs 124 bytes. Until they are there the buffer stays untouched, and the next
            // readyRead parses the head again.
            if (buffer->size() < headEnd + 4 + length) {
                // A client that waits for leave to send its body (curl does for large ones).
                if (request.header("Expect").compare("100-continue", Qt::CaseInsensitive) == 0
                    && !socket->property("zelmoContinued").toBool()) {
                    // Remembered on the socket because the head is parsed again at each arrival;
                    // without it, every further piece of the body would bring another 100
                    // Continue. It is cleared once the request is complete, so the next one can
                    // ask again.
                    socket->setProperty("zelmoContinued", true);
                    socket->write("HTTP/1.1 100 Continue\r\n\r\n");
                }
                return;
            }
            socket->setProperty("zelmoContinued", false);
            request.body = buffer->mid(headEnd + 4, length);
            // Removes this request alone; the start of a following one stays for the next pass.
            buffer->remove(0, headEnd + 4 + length);

            const ServerResponse response = m_handler ? m_handler(request) : ServerResponse::text("no handler", 500);
            // Emitted after the handler has run and before any of the response is written.
            emit requestReceived();
            if (response.drop) {
                if (response.delayMs > 0)
                    QTimer::singleShot(response.delayMs, socket, [alive = QPointer<QTcpSocket>(socket)] {
                        if (alive)
                            alive->abort();
                    });
                else
                    socket->abort();
                return;
            }
            QByteArray out = "HTTP/1.1 " + QByteArray::number(response.status) + ' ' + reasonPhrase(response.status) + "\r\n";
            if (!response.contentType.isEmpty() && response.status != 204)
                out += "Content-Type: " + response.contentType + "\r\n";
            for (const auto &[key, value] : response.headers)
                out += key + ": " + value + "\r\n";
            // With no length announced, closing is what ends the body. disconnectFromHost() first
            // sends what is still queued, which abort() would discard.
            if (response.omitLength) {
                out += "Connection: close\r\n\r\n" + response.body;
                socket->write(out);
                socket->disconnectFromHost();
                return;
            }
            out += "Content-Length: " + QByteArray::number(response.status == 204 ? 0 : response.body.size()) + "\r\n";
            out += "Connection: keep-alive\r\n\r\n";
            // The head already announces the full size: with a body of 10 bytes and a limit of 4,
            // the client is promised 10 and gets 4. A limit of 0 sends the head alone.
            if (response.bodyLimit >= 0) {
                socket->write(out + response.body.left(response.bodyLimit));
                if (response.closeAfterLimit)
                    socket->disconnectFromHost();
                return;
            }
            if (response.status != 204)
                out += response.body;
            if (response.delayMs > 0) {
                // The response is copied into the lambda because this call has returned by the
                // time it fires. The socket as context cancels the timer if it is deleted first.
                QTimer::singleShot(response.delayMs, socket, [alive = QPointer<QTcpSocket>(socket), out] {
                    if (alive && alive->state() == QAbstractSocket::ConnectedState)
                        alive->write(out);
                });
                // Later requests on this connection wait behind the slow one, as on a real server.
                return;
            }
            socket->write(out);
        }
    });
}

bool makeLoopbackCertificate(const QString &dir, QSslCertificate *certificate, QSslKey *key, QString *error)
{
    QDir().mkpath(dir);
    const QString certPath = QDir(dir).filePath(QStringLiteral("cert.pem"));
    const QString keyPath = QDir(dir).filePath(QStringLiteral("key.pem"));
    QProcess openssl;
    // -nodes leaves the key without a passphrase, so it can be loaded below without asking for
    // one. The subjectAltName entries are there because TLS clients match an IP address against
    // them and not against the CN.
    openssl.start(QStringLiteral("openssl"),
                  {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("rsa:2048"),
                   QStringLiteral("-nodes"), QStringLiteral("-days"), QStringLiteral("30"), QStringLiteral("-subj"),
                   QStringLiteral("/CN=localhost"), QStringLiteral("-addext"),
                   QStringLiteral("subjectAltName=IP:127.0.0.1,DNS:localhost"), QStringLiteral("-keyout"), keyPath,
                   QStringLiteral("-out"), certPath});
    // Blocks the caller for up to 30 seconds. The wait also fails when openssl could not be
    // started.
    if (!openssl.waitForFinished(30000) || openssl.exitCode() != 0) {
        if (error)
            *error = QStringLiteral("openssl failed: %1").arg(QString::fromLocal8Bit(openssl.readAllStandardError()));
        return false;
    }
    QFile certFile(certPath), keyFile(keyPath);
    if (!certFile.open(QIODevice::ReadOnly) || !keyFile.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("cannot read the generated certificate");
        return false;
    }
    *certificate = QSslCertificate(certFile.readAll(), QSsl::Pem);
    *key = QSslKey(keyFile.readAll(), QSsl::Rsa, QSsl::Pem);
    return !certificate->isNull() && !key->isNull();
}

} // namespace zelmo::net
