/*
 * Runs a scripted server on loopback and finds ports for other test code. The constructor installs
 * one handler, which logs each request and then picks an answer from the queue, handler, routes
 * and default that the tests set. Resetting clears that script and the log but leaves the listener
 * and its port as they are.
 */
#include "support/recordingserver.h"

#include <QDir>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QtTest>

namespace zelmo::test {

RecordingServer::RecordingServer(Scheme scheme, QObject *parent)
    : QObject(parent)
{
    if (scheme == Scheme::Https) {
        QSslCertificate certificate;
        QSslKey key;
        QString error;
        if (!net::makeLoopbackCertificate(m_certDir.path(), &certificate, &key, &error))
            qFatal("RecordingServer: %s", qPrintable(error));
        m_server.setTls(certificate, key);
    }
    m_server.setHandler([this](const ServerRequest &request) {
        m_requests.append(request);
        // A queued answer is used up by one request and wins over the rest. A handler, once set,
        // hides the routes and the default.
        if (!m_queue.isEmpty())
            return m_queue.takeFirst();
        if (m_handler)
            return m_handler(request);
        // Starting at -1 lets an empty prefix match. For path "/a/b/c" with routes "/a" and
        // "/a/b", best goes to 2, then 4, and the second answers. Of two equal prefixes the one
        // added first stays chosen.
        qsizetype best = -1;
        ServerResponse chosen = m_default;
        for (const auto &[prefix, response] : m_routes) {
            if (request.path.startsWith(prefix) && prefix.size() > best) {
                best = prefix.size();
                chosen = response;
            }
        }
        return chosen;
    });
    if (!m_server.listenLoopback())
        qFatal("RecordingServer: cannot listen on loopback");
}

QString RecordingServer::hostPort() const
{
    return QStringLiteral("127.0.0.1:%1").arg(m_server.serverPort());
}

QString RecordingServer::caFile() const
{
    return m_server.isTls() ? QDir(m_certDir.path()).filePath(QStringLiteral("cert.pem")) : QString();
}

QSslConfiguration RecordingServer::trustingTls() const
{
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.addCaCertificates(caFile());
    return tls;
}

void RecordingServer::route(const QByteArray &pathPrefix, ServerResponse response)
{
    m_routes.append({pathPrefix, std::move(response)});
}

void RecordingServer::reset()
{
    m_requests.clear();
    m_queue.clear();
    m_routes.clear();
    m_handler = {};
    // Repeats the initial value of m_default in the header; the two must stay alike for a reset
    // server to answer like a new one.
    m_default = ServerResponse::json("{}", 200);
}

quint16 refusedPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

quint16 freePortBase()
{
    // bounded(12700) gives 0 to 12699, so the highest base is 32699 and its last port 32703, still
    // below 32768.
    for (int attempt = 0; attempt < 50; ++attempt) {
        // Below Linux's ephemeral range (32768 up): a port the kernel hands to another test's
        // client socket or port-0 server between this probe and the sandbox's listen would
        // make the sandbox fail to start.
        const quint16 base = quint16(20000 + QRandomGenerator::global()->bounded(12700));
        bool free = true;
        // Each probe closes at the end of its pass, so no port is held on return. One taken port
        // rejects the whole base.
        for (int i = 0; i < 5 && free; ++i) {
            QTcpServer probe;
            free = probe.listen(QHostAddress::LocalHost, quint16(base + i));
        }
        if (free)
            return base;
    }
    return 0;
}

} // namespace zelmo::test
