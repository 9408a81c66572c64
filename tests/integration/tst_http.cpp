// The HTTP core against a recording loopback server: exact requests, substitute answers
// for time-outs and transport failures, charsets, encodings and HTTPS with an extra CA.

#include "core/http.h"
#include "support/recordingserver.h"

#include <QCoro/QCoroTask>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

using namespace zelmo;
using zelmo::test::RecordingServer;

namespace {
// Drives a real Http client over loopback sockets and checks both ends: what the server recorded
// and what the caller got back. run() turns the coroutine returned by send() into a plain value by
// spinning an event loop until it ends, so slots of a server living on the same thread can run
// meanwhile. The tests build their own servers and clients as locals, so no connection, trusted CA
// or time scale carries over from one test or data row to the next. A substitute answer is one the
// client made up itself; a real one has that flag off, whatever its status.
HttpAnswer run(Http &http, HttpRequest request)
{
    return QCoro::waitFor(http.send(std::move(request)));
}
} // namespace

// Qt Test runs each private slot as a test. A slot named like another plus "_data" fills a table
// first, and its partner then runs once per row, reading the columns by name with QFETCH.
class HttpTest : public QObject {
    Q_OBJECT
private slots:
    void sendsExactRequest_data()
    {
        // The method travels as an int and is cast back to HttpMethod when the request is built.
        QTest::addColumn<int>("method");
        QTest::addColumn<QByteArray>("expectedMethod");
        QTest::addColumn<int>("bodyKind");   // 0 none, 1 text, 2 form, 3 json
        QTest::addColumn<QByteArray>("expectedBody");
        QTest::addColumn<QByteArray>("expectedContentType");
        QTest::newRow("GET without body") << int(HttpMethod::Get) << QByteArray("GET") << 0 << QByteArray() << QByteArray();
        QTest::newRow("POST text body") << int(HttpMethod::Post) << QByteArray("POST") << 1 << QByteArray("olá")
                                        << QByteArray("text/plain; charset=utf-8");
        // A space becomes "+", while "&" and "=" inside a value are escaped: "x&y=" goes out as
        // "x%26y%3D", so it cannot be taken for another field.
        QTest::newRow("POST form keeps field order") << int(HttpMethod::Post) << QByteArray("POST") << 2
                                                     << QByteArray("clientId=a+b&clientSecret=x%26y%3D&grantType=client_credentials")
                                                     << QByteArray("application/x-www-form-urlencoded; charset=utf-8");
        // ordered_json keeps insertion order, so "z" stays ahead of "a", where a plain
        // nlohmann::json would sort the keys. 10.0 is stored as a double and must not shrink to
        // 10.
        QTest::newRow("PATCH json keeps key order and 10.0") << int(HttpMethod::Patch) << QByteArray("PATCH") << 3
                                                            << QByteArray(R"({"z":1,"a":10.0,"m":"ç"})")
                                                            << QByteArray("text/plain; charset=utf-8");
    }
    void sendsExactRequest()
    {
        QFETCH(int, method);
        QFETCH(QByteArray, expectedMethod);
        QFETCH(int, bodyKind);
        QFETCH(QByteArray, expectedBody);
        QFETCH(QByteArray, expectedContentType);

        RecordingServer server;
        Http http;
        HttpRequest request = HttpRequest::make(HttpMethod(method), server.baseUrl() + "/a/b?x=1");
        // The builder calls change the request in place, so the returned reference can be dropped
        // here. Mixed case and spelling let the checks below notice a client that normalises
        // names.
        request.header("authorization", "Basic dTpw").header("Connecteion", "Close").header("x-polling-merchants", "m1");
        if (bodyKind == 1)
            request.text(QStringLiteral("olá"));
        else if (bodyKind == 2)
            request.form({{"clientId", "a b"}, {"clientSecret", "x&y="}, {"grantType", "client_credentials"}});
        else if (bodyKind == 3)
            request.json(nlohmann::ordered_json{{"z", 1}, {"a", 10.0}, {"m", "ç"}});
        const HttpAnswer answer = run(http, request);

        QCOMPARE(answer.status, 200);
        // A failed QCOMPARE leaves the test function, so last() is reached only when exactly one
        // request was recorded.
        QCOMPARE(server.requests().size(), 1);
        const auto got = server.last();
        QCOMPARE(got.method, expectedMethod);
        QCOMPARE(got.path, QByteArray("/a/b"));
        QCOMPARE(got.query, QByteArray("x=1"));
        QCOMPARE(got.body, expectedBody);
        QCOMPARE(got.header("content-type"), expectedContentType);
        // Header keys arrive exactly as given, in the given order, case kept.
        QStringList keys;
        for (const auto &[key, value] : got.headers)
            keys << QString::fromLatin1(key);
        // The positions are checked relative to "authorization", so headers the client puts ahead
        // of the caller's do not matter. QStringList::value() gives an empty string past the end,
        // which fails the comparison rather than asserting.
        const qsizetype at = keys.indexOf("authorization");
        QVERIFY2(at >= 0, qPrintable(keys.join(',')));
        QCOMPARE(keys.value(at + 1), QString("Connecteion"));
        QCOMPARE(keys.value(at + 2), QString("x-polling-merchants"));
        // contains() is case-sensitive by default, so this catches a capitalised copy of the
        // header.
        QVERIFY(!keys.contains("Authorization"));
        QCOMPARE(got.header("Connecteion"), QByteArray("Close"));
    }

    void callerContentTypeWins()
    {
        RecordingServer server;
        Http http;
        // A text body otherwise brings its own "text/plain; charset=utf-8", as the rows above
        // expect. Here the caller's header must replace it, not stand beside it.
        run(http, HttpRequest::post(server.baseUrl() + "/x").header("Content-Type", "application/json").text("{}"));
        int contentTypes = 0;
        // compare() returns 0 on a match, so each Content-Type header in any case adds 1; a
        // duplicate would make the total 2.
        for (const auto &[key, value] : server.last().headers)
            contentTypes += key.compare("content-type", Qt::CaseInsensitive) == 0;
        QCOMPARE(contentTypes, 1);
        QCOMPARE(server.last().header("Content-Type"), QByteArray("application/json"));
    }

    void substituteAnswers_data()
    {
        QTest::addColumn<int>("kind");   // 0 late answer, 1 dropped connection, 2 refused port
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("bodyStart");
        QTest::newRow("deadline passes: caller's status and body") << 0 << 408 << "timeout";
        QTest::newRow("connection dropped: 500 with the error text") << 1 << 500 << "Erro: ";
        QTest::newRow("connection refused: 500 with the error text") << 2 << 500 << "Erro: ";
    }
    void substituteAnswers()
    {
        QFETCH(int, kind);
        QFETCH(int, status);
        QFETCH(QString, bodyStart);
        RecordingServer server;
        // For the refused port this setting plays no part, since the request goes to another
        // address and never reaches this server.
        server.setDefault(kind == 0 ? RecordingServer::delayed(RecordingServer::json("[]"), 3000) : RecordingServer::dropped());
        Http http;
        http.setTimeScale(0.02);   // 5 s -> 100 ms
        const QString base = kind == 2 ? QStringLiteral("http://127.0.0.1:%1").arg(test::refusedPort()) : server.baseUrl();
        QElapsedTimer clock;
        clock.start();
        // Both substitutes are set on every row, so a row also proves that the right one is
        // picked: the deadline gives 408 and "timeout", a transport failure gives 500 and the
        // "Erro: " prefix.
        const HttpAnswer answer = run(http, HttpRequest::get(base + "/slow")
                                                .withTimeout(timeouts::short5s, "timeout")
                                                .onTransportError("Erro: "));
        QCOMPARE(answer.status, status);
        QVERIFY(answer.substitute);
        QVERIFY2(answer.body.startsWith(bodyStart), qPrintable(answer.body));
        if (kind != 0)
            QVERIFY(answer.body.size() > bodyStart.size());   // the error text follows the prefix
        // The late answer comes after 3000 ms, so ending within 2500 ms shows that the client did
        // not wait for it.
        QVERIFY(clock.elapsed() < 2500);
    }

    // A connection that breaks after the status line is a failure, not a short answer.
    void bodyCutShortIsATransportError()
    {
        QTcpServer raw;
        QVERIFY(raw.listen(QHostAddress::LocalHost, 0));
        QObject::connect(&raw, &QTcpServer::newConnection, &raw, [&raw] {
            QTcpSocket *socket = raw.nextPendingConnection();
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket] {
                socket->readAll();
                // The head announces 100 bytes but only the 6 bytes of [{"a": follow, so the
                // client can tell that the body is incomplete.
                socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 100\r\n\r\n[{\"a\":");
                socket->flush();
                // disconnectFromHost() sends what is still buffered before it closes, so the
                // client does see the 200 status line before the break.
                socket->disconnectFromHost();
            });
        });
        Http http;
        const auto answer = run(http, HttpRequest::get(QStringLiteral("http://127.0.0.1:%1/x").arg(raw.serverPort()))
                                          .onTransportError("Erro: "));
        // The 200 already received must not show through: status and body both come from the
        // substitute.
        QCOMPARE(answer.status, 500);
        QVERIFY(answer.substitute);
        QVERIFY(answer.body.startsWith("Erro: "));
    }

    void probeTimeoutStatus()
    {
        RecordingServer server;
        server.setDefault(RecordingServer::delayed(RecordingServer::json("{}"), 3000));
        Http http;
        http.setTimeScale(0.02);
        // The third argument of withTimeout() replaces the 408 used when it is left out. Scaled by
        // 0.02, the 5 s deadline passes after 100 ms, well ahead of the 3000 ms answer.
        const auto answer = run(http, HttpRequest::get(server.baseUrl() + "/echostring/online")
                                          .withTimeout(timeouts::short5s, "timeOut", 480));
        QCOMPARE(answer.status, 480);
        QCOMPARE(answer.body, QString("timeOut"));
    }

    // An error status from the server is no transport failure: status and body reach the caller
    // unchanged and the substitute flag stays off.
    void realStatusesAreAnswers()
    {
        RecordingServer server;
        server.setDefault(RecordingServer::json(R"({"error":"x"})", 401));
        Http http;
        const auto answer = run(http, HttpRequest::get(server.baseUrl() + "/x"));
        QCOMPARE(answer.status, 401);
        QVERIFY(!answer.substitute);
        QCOMPARE(answer.body, QString(R"({"error":"x"})"));
    }

    void charsets_data()
    {
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        // The accented letters make the two encodings differ: "ã" is the bytes C3 A3 in UTF-8 but
        // the single byte E3 in Latin-1. Decoding with the wrong charset therefore gives another
        // text.
        const QByteArray utf8 = QString("Pão de açúcar").toUtf8();
        const QByteArray latin1 = QString("Pão de açúcar").toLatin1();
        QTest::newRow("json without charset is UTF-8") << QByteArray("application/json") << utf8 << "Pão de açúcar";
        QTest::newRow("named charset utf-8") << QByteArray("text/html; charset=utf-8") << utf8 << "Pão de açúcar";
        QTest::newRow("named charset latin-1") << QByteArray("application/json; charset=ISO-8859-1") << latin1 << "Pão de açúcar";
        QTest::newRow("quoted charset") << QByteArray("text/plain; charset=\"UTF-8\"") << utf8 << "Pão de açúcar";
        QTest::newRow("text without charset is Latin-1") << QByteArray("text/plain") << latin1 << "Pão de açúcar";
        QTest::newRow("no content type is Latin-1") << QByteArray() << latin1 << "Pão de açúcar";
        // A charset name that cannot be resolved must not lose the body; Latin-1 maps every byte
        // to a character.
        QTest::newRow("unknown charset keeps bytes as Latin-1") << QByteArray("text/plain; charset=x-nope") << latin1 << "Pão de açúcar";
    }
    void charsets()
    {
        QFETCH(QByteArray, contentType);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        // The decoder is checked alone first, then through a whole response, which also proves
        // that the Content-Type header reaches it.
        QCOMPARE(decodeBody(bytes, contentType), text);

        RecordingServer server;
        net::ServerResponse response;
        response.body = bytes;
        response.contentType = contentType;
        server.setDefault(response);
        Http http;
        QCOMPARE(run(http, HttpRequest::get(server.baseUrl() + "/x")).body, text);
    }

    // One value goes through three encoders. The path form keeps "/", quotes, parentheses, "=" and
    // "," and escapes blanks and "<>"; the segment form escapes those delimiters too, and "*" as
    // well; the form encoding writes a blank as "+" and keeps "*".
    void encodings_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("segment");
        QTest::addColumn<QString>("form");
        QTest::newRow("filter expression")
            << "/func_GetPedidos/T/*/(api='ifood' and status <> 'NULL')"
            << "/func_GetPedidos/T/*/(api='ifood'%20and%20status%20%3C%3E%20'NULL')"
            << "%2Ffunc_GetPedidos%2FT%2F%2A%2F%28api%3D%27ifood%27%20and%20status%20%3C%3E%20%27NULL%27%29"
            << "%2Ffunc_GetPedidos%2FT%2F*%2F%28api%3D%27ifood%27+and+status+%3C%3E+%27NULL%27%29";
        QTest::newRow("in list and commas") << "(order_id in ('a','b'))" << "(order_id%20in%20('a','b'))"
                                            << "%28order_id%20in%20%28%27a%27%2C%27b%27%29%29"
                                            << "%28order_id+in+%28%27a%27%2C%27b%27%29%29";
        QTest::newRow("value trying to leave its segment") << "../x?y=1#z" << "/x%3Fy=1%23z"
                                                          << "..%2Fx%3Fy%3D1%23z" << "..%2Fx%3Fy%3D1%23z";
        QTest::newRow("accents are UTF-8") << "São" << "S%C3%A3o" << "S%C3%A3o" << "S%C3%A3o";
        QTest::newRow("cnpj digits") << "12345678000195" << "12345678000195" << "12345678000195" << "12345678000195";
    }
    void encodings()
    {
        QFETCH(QString, value);
        QFETCH(QString, path);
        QFETCH(QString, segment);
        QFETCH(QString, form);
        // Values starting with "../" skip the whole-path comparison, but their segment and form
        // encodings are still checked: "../x" becomes "..%2Fx", whose slash no longer separates
        // segments.
        if (!value.startsWith("../"))
            QCOMPARE(encodePath(value), path);
        QCOMPARE(encodePathSegment(value), segment);
        QCOMPARE(formEncode(value), form);
    }

    void encodedPathArrivesAsSent()
    {
        RecordingServer server;
        Http http;
        // The path is already encoded when it joins the URL. It must arrive byte for byte: "%20"
        // neither decoded to a blank nor escaped again to "%2520", and the quotes and "*" left
        // alone.
        const QString path = encodePath("/func_GetPedidos/T/*/(api='ifood' and dt <> '01-02-2024') order by id");
        run(http, HttpRequest::get(server.baseUrl() + "/datasnap/rest/TZelmoFood" + path));
        QCOMPARE(server.last().path,
                 QByteArray("/datasnap/rest/TZelmoFood/func_GetPedidos/T/*/(api='ifood'%20and%20dt%20%3C%3E%20'01-02-2024')%20order%20by%20id"));
    }

    void filterValues_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("sendable");
        QTest::newRow("order id") << "7f3c1e2a-1b2c-4d5e-8f90-123456789abc" << true;
        QTest::newRow("date") << "05-03-2024" << true;
        // Put between quotes, this value would close the literal early and add a condition of its
        // own: 'x' or '1'='1'. A value holding a quote is refused, not escaped.
        QTest::newRow("quote inside") << "x' or '1'='1" << false;
        QTest::newRow("lone quote") << "'" << false;
    }
    void filterValues()
    {
        QFETCH(QString, value);
        QFETCH(bool, sendable);
        // The result is an optional that is empty for a refused value. The comparison of
        // has_value() comes first and ends the test on a mismatch, so the dereference below never
        // meets an empty one.
        const auto quoted = quotedFilterValue(value);
        QCOMPARE(quoted.has_value(), sendable);
        if (sendable)
            QCOMPARE(*quoted, "'" + value + "'");
    }

    void basicAuthorizationIsUtf8()
    {
        QCOMPARE(basicAuthorization("kx", "s3nha"), QByteArray("Basic a3g6czNuaGE="));
        // User and password are joined with ":" and turned into UTF-8 before Base64; a Latin-1
        // conversion would give other bytes for "ã" and "ç".
        QCOMPARE(basicAuthorization("joão", "ç"), "Basic " + QString("joão:ç").toUtf8().toBase64());
    }

    void httpsTrustsOnlyTheExtraCa()
    {
        RecordingServer server(RecordingServer::Scheme::Https);
        // This client was never given the server's CA, so the handshake fails and the caller gets
        // the transport substitute. Trust belongs to one Http object, hence the second client
        // below.
        Http untrusting;
        const auto refused = run(untrusting, HttpRequest::get(server.baseUrl() + "/x").onTransportError("error: "));
        QCOMPARE(refused.status, 500);
        QVERIFY(refused.body.startsWith("error: "));

        Http trusting;
        QString error;
        QVERIFY2(trusting.addTrustedCaFile(server.caFile(), &error), qPrintable(error));
        const auto answer = run(trusting, HttpRequest::get(server.baseUrl() + "/x").header("Authorization", "Bearer t"));
        QCOMPARE(answer.status, 200);
        QCOMPARE(server.last().header("Authorization"), QByteArray("Bearer t"));
        // The key arrives in the given case over HTTPS too.
        bool exact = false;
        // This compares the recorded names exactly, so a lower-cased "authorization" would not
        // count.
        for (const auto &[key, value] : server.last().headers)
            exact = exact || key == "Authorization";
        QVERIFY(exact);
    }

    // A connection opened ahead, its TLS handshake included, carries the first request:
    // nothing was sent on it before and no second connection is opened. What is not an
    // https:// address is left alone.
    void preconnectedConnectionCarriesTheFirstRequest()
    {
        RecordingServer server(RecordingServer::Scheme::Https);
        RecordingServer plain;
        Http http;
        // The CA has to be added before preconnect(), because the handshake done ahead already
        // needs it.
        QVERIFY(http.addTrustedCaFile(server.caFile()));
        http.preconnect({server.baseUrl(), plain.baseUrl(), QStringLiteral("not a url")});
        // QTRY_COMPARE keeps the event loop running while it retries, which lets the connection be
        // made in the background.
        QTRY_COMPARE(server.connections(), 1);
        QTest::qWait(200);   // the client's handshake ends after the server's accept
        QVERIFY(server.requests().isEmpty());
        // Checked after the wait, so a connection to the plain server would have had time to show
        // up.
        QCOMPARE(plain.connections(), 0);
        const auto answer = run(http, HttpRequest::get(server.baseUrl() + "/x"));
        QCOMPARE(answer.status, 200);
        QCOMPARE(server.requests().size(), 1);
        // Still one connection after the request: it went out on the one opened ahead.
        QCOMPARE(server.connections(), 1);
    }

    // Trusting an extra CA keeps the system's roots, which Qt looks up in the system's
    // folders during a handshake, so that a service signed by a public CA is still
    // trusted. A configuration whose CA list was set instead holds the same certificates
    // but has lost those roots, and Qt's comparison tells the two apart.
    void extraCaKeepsTheSystemRoots()
    {
        RecordingServer first(RecordingServer::Scheme::Https);
        RecordingServer second(RecordingServer::Scheme::Https);
        Http http;
        // No TLS configuration exists until a CA is added.
        QVERIFY(http.tlsConfiguration().isNull());
        QVERIFY(http.addTrustedCaFile(first.caFile()));
        QVERIFY(http.addTrustedCaFile(second.caFile()));
        const QSslConfiguration tls = http.tlsConfiguration();
        // Adding the second file keeps the first one's certificate, so the list grows to two
        // instead of being replaced.
        QCOMPARE(tls.caCertificates().size(), 2);
        // Holds the same two certificates, but put in place with setCaCertificates(). If the
        // client built its configuration that way, the two would compare equal and the next check
        // would fail.
        QSslConfiguration onlyThese = QSslConfiguration::defaultConfiguration();
        onlyThese.setCaCertificates(tls.caCertificates());
        QVERIFY(tls != onlyThese);
        // Both servers must be reachable through the same client, which shows that the later
        // addition did not undo the earlier one.
        for (RecordingServer *server : {&first, &second})
            QCOMPARE(run(http, HttpRequest::get(server->baseUrl() + "/x")).status, 200);
    }

    // A file that cannot be read gives false and fills the error text. The pointer is optional, as
    // other tests call without it.
    void unreadableCaFileIsReported()
    {
        Http http;
        QString error;
        QVERIFY(!http.addTrustedCaFile("/nonexistent/ca.pem", &error));
        QVERIFY(!error.isEmpty());
    }
};

// Supplies a main() with a QCoreApplication, enough for the event loop that sockets and waitFor()
// need, with no display. The .moc include is required because a Q_OBJECT class is defined in this
// .cpp file.
QTEST_GUILESS_MAIN(HttpTest)
#include "tst_http.moc"
