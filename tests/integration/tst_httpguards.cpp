// The HTTP core's guards against recording loopback servers: redirects are answers, not
// detours; a request without a deadline of its own still ends; a value that cannot be one
// path segment is never sent; a write that must not be carried out twice is never resent.

#include "core/context.h"
#include "core/http.h"
#include "ifood/orderactions.h"
#include "localserver/documentoeletronico.h"
#include "localserver/orderwrites.h"
#include "localserver/printcontrol.h"
#include "maker/registerdevice.h"
#include "support/recordingserver.h"

#include <QCoro/QCoroTask>
#include <QTcpServer>
#include <QThread>
#include <QTcpSocket>
#include <QtTest>

using namespace zelmo;
using zelmo::test::RecordingServer;

namespace {

HttpAnswer run(Http &http, HttpRequest request)
{
    return QCoro::waitFor(http.send(std::move(request)));
}

net::ServerResponse redirectTo(int status, const QString &location)
{
    net::ServerResponse response = RecordingServer::text("movido", status);
    response.headers.append({"Location", location.toUtf8()});
    return response;
}

// Accepts every connection, reads what comes and never answers: a half-open peer.
class SilentServer : public QTcpServer {
public:
    SilentServer()
    {
        listen(QHostAddress::LocalHost, 0);
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = nextPendingConnection())
                connect(socket, &QTcpSocket::readyRead, socket, [socket] { socket->readAll(); });
        });
    }
    QString baseUrl() const { return QStringLiteral("http://127.0.0.1:%1").arg(serverPort()); }
};

// Reads whole requests and answers each with a good write ("777"), except as its way of
// dropping says:
// - HangUpOnFirst: it hangs up on the very first request, after reading all of it, without
//   a word (a server that carried the write out and then lost the connection);
// - CloseKeptAlive: it keeps a connection open after its first answer and closes it under
//   any later request without carrying that out (a server whose idle time-out fires just
//   as the request arrives).
enum class Drop { HangUpOnFirst, CloseKeptAlive };

class DroppingServer : public QTcpServer {
public:
    int requests = 0;      // whole requests read
    int carriedOut = 0;    // requests answered
    int connections = 0;

    explicit DroppingServer(Drop drop)
    {
        listen(QHostAddress::LocalHost, 0);
        connect(this, &QTcpServer::newConnection, this, [this, drop] {
            while (QTcpSocket *socket = nextPendingConnection()) {
                ++connections;
                auto buffer = std::make_shared<QByteArray>();
                auto answered = std::make_shared<bool>(false);
                connect(socket, &QTcpSocket::readyRead, socket, [this, drop, socket, buffer, answered] {
                    buffer->append(socket->readAll());
                    if (!wholeRequest(*buffer))
                        return;
                    buffer->clear();
                    ++requests;
                    if ((drop == Drop::HangUpOnFirst && requests == 1) || (drop == Drop::CloseKeptAlive && *answered)) {
                        socket->disconnectFromHost();
                        return;
                    }
                    *answered = true;
                    ++carriedOut;
                    socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 18\r\n\r\n"
                                  "{\"result\":[\"777\"]}");
                });
            }
        });
    }
    QString baseUrl() const { return QStringLiteral("http://127.0.0.1:%1").arg(serverPort()); }

private:
    static bool wholeRequest(const QByteArray &buffer)
    {
        const qsizetype end = buffer.indexOf("\r\n\r\n");
        if (end < 0)
            return false;
        qsizetype length = 0;
        for (const QByteArray &line : buffer.left(end).split('\n')) {
            if (line.toLower().startsWith("content-length:"))
                length = line.mid(15).trimmed().toLongLong();
        }
        return buffer.size() >= end + 4 + length;
    }
};

// Answers every request at once with 200 "ok", from a thread of its own: it answers while
// the app's thread is busy.
class ThreadedServer {
public:
    ThreadedServer()
    {
        m_server.moveToThread(&m_thread);
        m_thread.start();
        QMetaObject::invokeMethod(&m_server, [this] {
            m_server.listen(QHostAddress::LocalHost, 0);
            QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] {
                while (QTcpSocket *socket = m_server.nextPendingConnection())
                    QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket] {
                        socket->readAll();
                        socket->write("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok");
                    });
            });
        }, Qt::BlockingQueuedConnection);
    }
    ~ThreadedServer()
    {
        QMetaObject::invokeMethod(&m_server, [this] { m_server.close(); }, Qt::BlockingQueuedConnection);
        m_thread.quit();
        m_thread.wait();
    }
    QString baseUrl() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort()); }

private:
    QThread m_thread;
    QTcpServer m_server;
};

enum class LocalWrite { KitchenTicket, SaleCart, DeviceRegistration, OrderStatus };

} // namespace

class HttpGuardsTest : public QObject {
    Q_OBJECT
private slots:
    // A 3xx is what the caller gets: nothing reaches the address it names, so neither the
    // credentials nor a write's body travel there, and a POST is never replayed as a GET.
    void redirectsAreNotFollowed_data()
    {
        QTest::addColumn<HttpMethod>("method");
        QTest::addColumn<int>("status");
        QTest::newRow("GET 301") << HttpMethod::Get << 301;
        QTest::newRow("GET 302") << HttpMethod::Get << 302;
        QTest::newRow("POST 302 (would become a GET)") << HttpMethod::Post << 302;
        QTest::newRow("POST 303") << HttpMethod::Post << 303;
        QTest::newRow("POST 307 (would resend the body)") << HttpMethod::Post << 307;
        QTest::newRow("PATCH 308") << HttpMethod::Patch << 308;
    }
    void redirectsAreNotFollowed()
    {
        QFETCH(HttpMethod, method);
        QFETCH(int, status);
        RecordingServer elsewhere;
        RecordingServer server;
        server.setDefault(redirectTo(status, elsewhere.baseUrl() + "/captura"));
        Http http;
        HttpRequest request = HttpRequest::make(method, server.baseUrl() + "/func_PostMarketplaceConfig/T");
        request.header("authorization", "Basic a3g6czNuaGE=").onTransportError("Erro: ");
        if (method != HttpMethod::Get)
            request.json(nlohmann::ordered_json::array({{{"api", "ifood"}}}));
        const HttpAnswer answer = run(http, request);

        QCOMPARE(answer.status, status);
        QVERIFY(!answer.substitute);
        QCOMPARE(server.requests().size(), 1);
        QCOMPARE(server.last().header("authorization"), QByteArray("Basic a3g6czNuaGE="));
        QVERIFY(elsewhere.requests().isEmpty());
    }

    // An operation takes its failure branch on a redirect, even when the address it names
    // would have accepted the action (before, the bearer token went there and the answer
    // counted as iFood's).
    void operationFailsOnARedirect()
    {
        RecordingServer elsewhere(RecordingServer::Scheme::Https);
        elsewhere.setDefault(RecordingServer::json("", 202));
        RecordingServer ifood(RecordingServer::Scheme::Https);
        ifood.setDefault(redirectTo(307, elsewhere.baseUrl() + "/order/v1.0/orders/o-1/confirm"));
        AppState state;
        state.ifoodApiHost = ifood.hostPort();
        state.ifoodAccessToken = QStringLiteral("token-atual");
        Http http;
        QVERIFY(http.addTrustedCaFile(ifood.caFile()));
        QVERIFY(http.addTrustedCaFile(elsewhere.caFile()));
        Context ctx{state, http};

        QVERIFY(!QCoro::waitFor(confirmOrderAction(ctx, QStringLiteral("o-1"))));
        QCOMPARE(ifood.requests().size(), 1);
        QVERIFY(elsewhere.requests().isEmpty());
    }

    // A request its operation gives no time-out ends after the backstop as a transport
    // failure; one with its own deadline keeps its own substitute.
    void silentPeerEndsAtTheBackstop_data()
    {
        QTest::addColumn<std::optional<int>>("ownDeadlineMs");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("bodyStart");
        QTest::newRow("no time-out: the backstop, a transport failure") << std::optional<int>() << 500 << "Erro: sem resposta";
        QTest::newRow("own time-out: the caller's substitute") << std::optional<int>(10000) << 408 << "timeout";
    }
    void silentPeerEndsAtTheBackstop()
    {
        QFETCH(std::optional<int>, ownDeadlineMs);
        QFETCH(int, status);
        QFETCH(QString, bodyStart);
        SilentServer silent;
        QVERIFY(silent.isListening());
        Http http;
        http.setTimeScale(0.002);   // the 60 s backstop becomes 120 ms
        HttpRequest request = HttpRequest::post(silent.baseUrl() + "/order/v1.0/events:polling");
        request.text(QStringLiteral("x")).onTransportError(QStringLiteral("Erro: "));
        if (ownDeadlineMs)
            request.withTimeout(std::chrono::milliseconds(*ownDeadlineMs), QStringLiteral("timeout"));
        const HttpAnswer answer = run(http, request);
        QCOMPARE(answer.status, status);
        QVERIFY(answer.substitute);
        QVERIFY2(answer.body.startsWith(bodyStart), qPrintable(answer.body));
    }

    // The answer arrives while the app's thread is busy past the deadline, so the answer
    // and the deadline are both due when the event loop runs again: the answer that came
    // counts (it was taken for a time-out). The wait ends only when the reply finished, so
    // no wake-up is left queued for a wait that is gone (such a wake-up crashed the fault
    // campaign).
    void answerAndDeadlineDueTogether()
    {
        ThreadedServer server;
        Http http;
        QList<int> statuses;
        for (int round = 0; round < 10; ++round) {
            HttpRequest request = HttpRequest::get(server.baseUrl() + QStringLiteral("/echostring/x"));
            request.withTimeout(std::chrono::milliseconds(20), QStringLiteral("timeout"));
            QCoro::Task<HttpAnswer> pending = http.send(request);
            QThread::msleep(100);
            statuses << QCoro::waitFor(std::move(pending)).status;
        }
        QCOMPARE(statuses, QList<int>(10, 200));
    }

    // "", "." and ".." cannot be one segment: the URL layer would drop them or climb a
    // level ("/orders/../confirm" is "/confirm"); it drops ".a" too. Such a request never
    // leaves; values that only look alike are sent as they are.
    void segmentValues_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<std::optional<QByteArray>>("arrivesAs");   // nothing: refused
        QTest::newRow("empty") << "" << std::optional<QByteArray>();
        QTest::newRow("dot") << "." << std::optional<QByteArray>();
        QTest::newRow("dot dot") << ".." << std::optional<QByteArray>();
        QTest::newRow("dot first (dropped by the URL layer too)") << ".a" << std::optional<QByteArray>();
        QTest::newRow("three dots") << "..." << std::optional<QByteArray>("/orders/.../confirm");
        QTest::newRow("two dots and more") << "..a" << std::optional<QByteArray>("/orders/..a/confirm");
        QTest::newRow("dots with a slash") << "../x" << std::optional<QByteArray>("/orders/..%2Fx/confirm");
        QTest::newRow("dot last") << "a." << std::optional<QByteArray>("/orders/a./confirm");
        QTest::newRow("dot inside") << "a.b" << std::optional<QByteArray>("/orders/a.b/confirm");
        QTest::newRow("encoded dots stay text") << "%2E%2E" << std::optional<QByteArray>("/orders/%252E%252E/confirm");
        QTest::newRow("blank") << " " << std::optional<QByteArray>("/orders/%20/confirm");
    }
    void segmentValues()
    {
        QFETCH(QString, value);
        QFETCH(std::optional<QByteArray>, arrivesAs);
        RecordingServer server;
        Http http;
        const QString url = server.baseUrl() + "/orders/" + encodePathSegment(value) + "/confirm";
        const HttpAnswer answer = run(http, HttpRequest::post(url).header("authorization", "Bearer t").onTransportError("Erro: "));
        if (!arrivesAs) {
            QVERIFY(server.requests().isEmpty());
            QCOMPARE(answer.status, 500);
            QVERIFY(answer.substitute);
            QVERIFY2(answer.body.startsWith("Erro: "), qPrintable(answer.body));
            return;
        }
        QCOMPARE(answer.status, 200);
        QCOMPARE(server.requests().size(), 1);
        QCOMPARE(server.last().path, *arrivesAs);
    }

    // The operation fails as on a transport error, and nothing is sent.
    void operationRefusesADotSegment()
    {
        RecordingServer ifood(RecordingServer::Scheme::Https);
        ifood.setDefault(RecordingServer::json("", 202));
        AppState state;
        state.ifoodApiHost = ifood.hostPort();
        state.ifoodAccessToken = QStringLiteral("token-atual");
        Http http;
        QVERIFY(http.addTrustedCaFile(ifood.caFile()));
        Context ctx{state, http};
        QVERIFY(!QCoro::waitFor(confirmOrderAction(ctx, QStringLiteral(".."))));
        QVERIFY(ifood.requests().isEmpty());
        // The same server accepts a real id: the refusal was the value's.
        QVERIFY(QCoro::waitFor(confirmOrderAction(ctx, QStringLiteral("o-1"))));
        QCOMPARE(ifood.requests().size(), 1);
    }

    // A value placed inside a segment (a quoted filter value) may be empty or dots.
    void withinASegmentNothingIsRefused()
    {
        QCOMPARE(encodeWithinSegment(QString()), QString());
        QCOMPARE(encodeWithinSegment(".."), QString(".."));
        QCOMPARE(encodeWithinSegment("a/b"), QString("a%2Fb"));
    }

    // Writes after the connection dropped once the write had reached the server: an insert
    // (a kitchen ticket, a sale cart, a workstation registration at the maker's cloud) is not
    // sent again and fails, so the flow looks up what was stored before it writes anew; an
    // upsert (an order row) may be resent by Qt, as writing it twice changes nothing.
    void insertsAreNotSentAgain_data()
    {
        QTest::addColumn<LocalWrite>("write");
        QTest::addColumn<int>("requestsSeen");
        QTest::addColumn<bool>("done");
        QTest::newRow("kitchen ticket, an insert") << LocalWrite::KitchenTicket << 1 << false;
        QTest::newRow("sale cart, an insert") << LocalWrite::SaleCart << 1 << false;
        QTest::newRow("workstation registration, an insert") << LocalWrite::DeviceRegistration << 1 << false;
        QTest::newRow("order status, an upsert: resent") << LocalWrite::OrderStatus << 2 << true;
    }
    void insertsAreNotSentAgain()
    {
        QFETCH(LocalWrite, write);
        QFETCH(int, requestsSeen);
        QFETCH(bool, done);
        DroppingServer server(Drop::HangUpOnFirst);
        AppState state;
        state.serverAddress = QStringLiteral("127.0.0.1");
        state.port = QString::number(server.serverPort());
        state.userNameAuth = QStringLiteral("kx");
        state.passwordAuth = QStringLiteral("s3nha");
        state.clienteCNPJ = QStringLiteral("12345678000190");
        state.operatorCode = QStringLiteral("1");
        state.operatorPassword = QStringLiteral("1234");
        state.cloudApiUrl = QStringLiteral("http://127.0.0.1:%1").arg(server.serverPort());
        state.pravikData.orderCart = {{"pedido", {{"id", "A1B2C3D4E5F6G7H8I9J0K1L2M3N4O5P6"}}}};
        Http http;
        Context ctx{state, http};

        bool written = false;
        switch (write) {
        case LocalWrite::KitchenTicket:
            written = QCoro::waitFor(postGravaComanda(ctx, nlohmann::ordered_json::array({{{"pedido", "7612"}}})));
            break;
        case LocalWrite::SaleCart:
            written = QCoro::waitFor(DocumentoEletronico::enviarNFE(ctx));
            break;
        case LocalWrite::DeviceRegistration:
            written = QCoro::waitFor(registerDevice(ctx));
            break;
        case LocalWrite::OrderStatus:
            written = QCoro::waitFor(postUpdateOrderStatus(ctx, QStringLiteral("o-1"), QStringLiteral("PRS")));
            break;
        }
        QCOMPARE(server.requests, requestsSeen);
        QCOMPARE(written, done);
    }

    // A write whose connection drops. After the server read the whole write, a write marked
    // to be sent once fails as on a transport error, so that a kitchen ticket is never stored
    // twice. When the server closes a kept-alive connection under it, nothing was carried
    // out: a write sent once went out on a connection of its own and is answered. Qt sends
    // an unmarked write again by itself in both cases.
    void writeOnADroppedConnection_data()
    {
        QTest::addColumn<Drop>("drop");
        QTest::addColumn<HttpMethod>("method");
        QTest::addColumn<bool>("once");
        QTest::addColumn<int>("writesRead");
        QTest::addColumn<bool>("answered");
        QTest::newRow("after the body: POST sent once fails") << Drop::HangUpOnFirst << HttpMethod::Post << true << 1 << false;
        QTest::newRow("after the body: PATCH sent once fails") << Drop::HangUpOnFirst << HttpMethod::Patch << true << 1 << false;
        QTest::newRow("after the body: POST unmarked, sent again by Qt")
            << Drop::HangUpOnFirst << HttpMethod::Post << false << 2 << true;
        QTest::newRow("kept-alive closed: POST sent once, on its own connection")
            << Drop::CloseKeptAlive << HttpMethod::Post << true << 1 << true;
        QTest::newRow("kept-alive closed: PATCH sent once, on its own connection")
            << Drop::CloseKeptAlive << HttpMethod::Patch << true << 1 << true;
        QTest::newRow("kept-alive closed: POST unmarked, sent again by Qt")
            << Drop::CloseKeptAlive << HttpMethod::Post << false << 2 << true;
    }
    void writeOnADroppedConnection()
    {
        QFETCH(Drop, drop);
        QFETCH(HttpMethod, method);
        QFETCH(bool, once);
        QFETCH(int, writesRead);
        QFETCH(bool, answered);
        DroppingServer server(drop);
        Http http;
        int readsBefore = 0;
        if (drop == Drop::CloseKeptAlive) {
            // A read first, whose connection stays open.
            QCOMPARE(run(http, HttpRequest::get(server.baseUrl() + QStringLiteral("/echostring/x"))).status, 200);
            QCOMPARE(server.connections, 1);
            readsBefore = 1;
        }
        HttpRequest request;
        request.method = method;
        request.url = server.baseUrl() + QStringLiteral("/func_InserirComanda/T");
        request.text(QStringLiteral("{\"pedido\":\"7612\"}"));
        request.sendOnce = once;

        const HttpAnswer answer = run(http, request);

        QCOMPARE(server.requests - readsBefore, writesRead);
        QCOMPARE(server.carriedOut - readsBefore, answered ? 1 : 0);
        QCOMPARE(answer.substitute, !answered);
        QCOMPARE(answer.status, answered ? 200 : 500);
    }
};

QTEST_GUILESS_MAIN(HttpGuardsTest)
#include "tst_httpguards.moc"
