// The link to the local server: the probe of its two addresses, its version check and the
// remote log, against a recording loopback server.

#include "core/queuedremotelog.h"
#include "localserver/connectionaddress.h"
#include "localserver/gravalog.h"
#include "localserver/localserverlink.h"
#include "tst_localharness.h"

#include <QElapsedTimer>

using namespace zelmo;
using namespace zelmo::test;

namespace {
// How one probed address answers: a status, or one of these.
constexpr int late = -1;
// Both markers are negative, so neither can be mistaken for an HTTP status; every other value in a
// row is used as the status itself.
constexpr int dropped = -2;

// Turns the number in a data row into the response for one probed address.
ServerResponse probeAnswer(int kind)
{
    // The late answer has the right body, so a row using it can fail only on time: 2000 ms against
    // a scaled deadline of at most 750 ms.
    if (kind == late)
        return RecordingServer::delayed(RecordingServer::text("online"), lateMs);
    if (kind == dropped)
        return RecordingServer::dropped();
    // The body is "online" whatever the status, so a 401 or 500 row differs from a good answer in
    // its status alone.
    return RecordingServer::text("online", kind);
}
} // namespace

// Qt Test runs each private slot as a test and feeds it the rows of the slot with the same name
// plus _data. Tests that talk to the server build their own LocalHarness, so recorded requests and
// console lines never carry over from one row to the next.
class LocalLinkTest : public QObject {
    Q_OBJECT
private slots:
    void probe_data()
    {
        QTest::addColumn<QString>("host");    // "<unset>" for no value
        QTest::addColumn<QString>("local");
        QTest::addColumn<int>("hostAnswer");
        QTest::addColumn<int>("localAnswer");
        QTest::addColumn<QString>("chosen");
        // A count of -1 means that the number of requests is not checked.
        QTest::addColumn<int>("requests");
        QTest::newRow("host answers") << "localhost" << "127.0.0.1" << 200 << 200 << "localhost" << 1;
        QTest::newRow("host refuses the credentials: local tried") << "localhost" << "127.0.0.1" << 401 << 200 << "127.0.0.1" << 2;
        QTest::newRow("host too slow: local tried") << "localhost" << "127.0.0.1" << late << 200 << "127.0.0.1" << 2;
        // (the HTTP client itself resends a GET once on a dropped connection, so the count varies)
        QTest::newRow("host drops the connection: local tried") << "localhost" << "127.0.0.1" << dropped << 200 << "127.0.0.1" << -1;
        // The server would answer 200 for either address, so the single request shows that the
        // empty host was passed over and not asked first.
        QTest::newRow("host empty: one request to local") << "" << "127.0.0.1" << 200 << 200 << "127.0.0.1" << 1;
        QTest::newRow("host unset: one request to local") << "<unset>" << "127.0.0.1" << 200 << 200 << "127.0.0.1" << 1;
        QTest::newRow("neither answers 200") << "localhost" << "127.0.0.1" << 500 << 404 << "" << 2;
        // The 200 given for the local address is never used: with no local name there is nothing
        // to fall back on, and the result is an empty string.
        QTest::newRow("host fails, local unset") << "localhost" << "<unset>" << 503 << 200 << "" << 1;
        QTest::newRow("no address at all") << "" << "" << 200 << 200 << "" << 0;
        QTest::newRow("host that would carry a path is never asked")
            << "localhost/x?y=" << "127.0.0.1" << 200 << 200 << "127.0.0.1" << 1;
    }
    void probe()
    {
        QFETCH(QString, host);
        QFETCH(QString, local);
        QFETCH(int, hostAnswer);
        QFETCH(int, localAnswer);
        QFETCH(QString, chosen);
        QFETCH(int, requests);
        LocalHarness h;
        // Keeps two cases apart: "<unset>" becomes an optional without a value, while "" stays an
        // optional holding an empty string.
        const auto value = [](const QString &v) { return v == "<unset>" ? std::nullopt : std::optional<QString>(v); };
        h.state.hostName = value(host);
        h.state.localName = value(local);
        h.state.serverAddress.clear();
        h.server.setHandler([&](const ServerRequest &request) {
            // Both names lead to the same loopback server, so the Host header is the only sign of
            // which address the client used.
            return probeAnswer(request.header("Host").startsWith("localhost") ? hostAnswer : localAnswer);
        });

        QCOMPARE(h.run(getConnectionAddress(h.ctx)), chosen);
        if (requests >= 0)
            QCOMPARE(h.requestCount(), requests);
        // Also covers a GET that the HTTP client resent: each one must carry the same path and
        // credentials.
        for (const ServerRequest &request : h.server.requests())
            QVERIFY(isLocalRequest(request, "GET", "/echostring/online"));
        // Host first, local last. When a dropped connection makes the count vary, resent requests
        // may lie in between, so only the two ends are compared.
        if (requests == 2 || requests < 0) {
            QVERIFY(h.server.requests().first().header("Host").startsWith("localhost:"));
            QVERIFY(h.server.requests().last().header("Host").startsWith("127.0.0.1:"));
        }
        QVERIFY(h.state.serverAddress.isEmpty());   // the caller stores the choice
    }

    void version_data()
    {
        // The version is a whole number without dots, and the limit is inclusive: 2565 passes,
        // 2564 does not. An empty console column means that the printed text is not checked.
        QTest::addColumn<Answer>("answer");
        QTest::addColumn<bool>("recent");
        QTest::addColumn<QString>("console");
        QTest::newRow("2.5.6.5 exactly") << Answer::json(200, R"({"result":["2565"]})") << true
                                         << "KXServer05 version: 2565";
        QTest::newRow("one below") << Answer::json(200, R"({"result":["2564"]})") << false
                                   << "KXServer05 version: 2564";
        // Only the first element decides; the "x" after it does no harm.
        QTest::newRow("newer") << Answer::json(200, R"({"result":["2600","x"]})") << true
                               << "KXServer05 version: 2600";
        QTest::newRow("much older") << Answer::json(200, R"({"result":["2500"]})") << false
                                    << "KXServer05 version: 2500";
        // The body names a version that is recent enough, so only the status can make this row
        // false. The late row below does the same with time.
        QTest::newRow("server error") << Answer::json(500, R"({"result":["2600"]})") << false << "";
        QTest::newRow("no answer in 5 s") << Answer::late(R"({"result":["2600"]})") << false << "";
        QTest::newRow("refused") << Answer::refused() << false << "";
        QTest::newRow("dotted version is not a whole number") << Answer::json(200, R"({"result":["2.5.6.5"]})") << false << "";
        QTest::newRow("empty result") << Answer::json(200, R"({"result":[]})") << false << "";
        // The body is the right number without the object around it, so there is no result list to
        // read.
        QTest::newRow("not JSON") << Answer::json(200, "2565") << false << "";
    }
    void version()
    {
        QFETCH(Answer, answer);
        QFETCH(bool, recent);
        QFETCH(QString, console);
        LocalHarness h;
        h.answer(answer);
        QElapsedTimer clock;
        clock.start();
        QCOMPARE(h.run(getKxServerVersion(h.ctx)), recent);
        // The late answer takes 2000 ms. With 15 s scaled to 750 ms, the 5 s deadline becomes 250
        // ms, so finishing sooner shows that the deadline ended the wait and not the answer.
        QVERIFY(clock.elapsed() < lateMs);
        // A refused connection leaves no recorded request to look at.
        if (answer.kind != Answer::Refused)
            QVERIFY(isLocalRequest(h.last(), "GET", "/getserverversion"));
        if (!console.isEmpty())
            QVERIFY2(h.console.contains(console), qPrintable(h.console.join('\n')));
    }

    void remoteLog_data()
    {
        QTest::addColumn<Answer>("answer");
        QTest::addColumn<QString>("console");   // the line it prints, "" for none
        QTest::newRow("written") << Answer::json(200, R"({"result":["777"]})") << "Log Gravado com sucesso";
        QTest::newRow("not written") << Answer::json(200, R"({"result":["0"]})") << "";
        QTest::newRow("server error") << Answer::json(500, R"({"result":["777"]})") << "";
        QTest::newRow("no answer in 5 s") << Answer::late(R"({"result":["777"]})") << "";
        QTest::newRow("connection dropped") << Answer::dropped() << "";
        QTest::newRow("refused") << Answer::refused() << "";
        // An answer with status 200 that cannot be read prints an error line, but the log call
        // still ends normally, as it does in the other failing rows.
        QTest::newRow("answer without a result list") << Answer::json(200, R"({"ok":true})") << "Error: ";
        QTest::newRow("answer not JSON") << Answer::json(200, "gravado") << "Error: ";
    }
    void remoteLog()
    {
        QFETCH(Answer, answer);
        QFETCH(QString, console);
        LocalHarness h;
        h.answer(answer);
        GravaLog log(h.state, h.http);
        // The context is given the address of a local object, so log has to stay alive until the
        // run below has finished.
        h.ctx.remoteLog = &log;
        const AppState before = h.state;
        QElapsedTimer clock;
        clock.start();
        h.run(h.ctx.log(QStringLiteral("Endereço de acesso: 127.0.0.1")));
        QVERIFY(clock.elapsed() < lateMs);   // bounded by the (scaled) 5 s
        if (answer.kind != Answer::Refused) {
            QVERIFY(isLocalRequest(h.last(), "POST", "/savelogapi"));
            QCOMPARE(bodyText(h.last()), QString(R"({"api":"ZelmoForIfood","msg":"Endereço de acesso: 127.0.0.1"})"));
            QCOMPARE(h.last().header("Content-Type"), QByteArray("text/plain; charset=utf-8"));
        }
        // The column holds only the start of the line, since details may follow "Error: ". Every
        // line starts with an empty string, so the empty case is excluded explicitly; otherwise
        // any console line would count as printed.
        const bool printed = std::any_of(h.console.begin(), h.console.end(),
                                         [&](const QString &line) { return !console.isEmpty() && line.startsWith(console); });
        QCOMPARE(printed, !console.isEmpty());
        if (console.isEmpty())
            QVERIFY(!h.console.contains("Log Gravado com sucesso"));
        // Writing a log line, even a failing one, must leave the address in use unchanged.
        QCOMPARE(h.state.serverAddress, before.serverAddress);
    }

    void queuedLinesGoOutInOrderWithoutBeingAwaited()
    {
        LocalHarness h;
        h.answer(Answer::json(200, R"({"result":["777"]})"));
        GravaLog log(h.state, h.http);
        const QStringList lines{QStringLiteral("INICIANDO APLICAÇÃO EM (Caixa 01)"),
                                QStringLiteral("Endereço de acesso: 127.0.0.1"),
                                QStringLiteral("Buscando config Local - bandeiras")};
        {
            // The inner block destroys the queue before anything has been sent, which shows that
            // pending lines do not depend on its lifetime. The GravaLog it writes through is
            // declared outside and lives on.
            QueuedRemoteLog queued(log);
            for (const QString &line : lines) {
                const QCoro::Task<void> written = queued.write(line);
                QVERIFY(written.isReady());   // the writer goes on before the line's answer
            }
            // Checked before the test gives the event loop a turn; the sending happens while
            // QTRY_COMPARE below waits.
            QCOMPARE(h.requestCount(), 0);
        }   // the lines still queued outlive the queue's owner
        QTRY_COMPARE(h.requestCount(), int(lines.size()));
        // Request i must carry line i, so this checks the order as well as the content.
        for (qsizetype i = 0; i < lines.size(); ++i) {
            QVERIFY(isLocalRequest(h.server.requests().at(i), "POST", "/savelogapi"));
            QCOMPARE(bodyText(h.server.requests().at(i)), QStringLiteral(R"({"api":"ZelmoForIfood","msg":"%1"})").arg(lines.at(i)));
        }
        // Needs a wait of its own: a request is recorded before its answer has come back and the
        // success line is printed.
        QTRY_COMPARE(h.console.count(QStringLiteral("Log Gravado com sucesso")), lines.size());
    }

    // The start-up holds its lines back while it reads from the same server: none goes out
    // before release() or before the log is gone, and then all go, in order.
    void heldLinesGoOutOnceReleased_data()
    {
        QTest::addColumn<bool>("released");   // false: the log is destroyed while holding
        QTest::newRow("released") << true;
        QTest::newRow("log destroyed") << false;
    }
    void heldLinesGoOutOnceReleased()
    {
        QFETCH(bool, released);
        LocalHarness h;
        h.answer(Answer::json(200, R"({"result":["777"]})"));
        GravaLog log(h.state, h.http);
        const QStringList lines{QStringLiteral("INICIANDO APLICAÇÃO EM (Caixa 01)"),
                                QStringLiteral("Endereço de acesso: 127.0.0.1")};
        {
            QueuedRemoteLog queued(log, QueuedRemoteLog::Start::OnRelease);
            for (const QString &line : lines)
                QVERIFY(queued.write(line).isReady());
            // Runs the event loop for 100 ms, so a queue that was not holding its lines would have
            // had time to send them.
            QTest::qWait(100);
            QCOMPARE(h.requestCount(), 0);
            if (released) {
                queued.release();
                // Waits while the queue still exists, so in this row release() must be what sends
                // the lines and not the destructor.
                QTRY_COMPARE(h.requestCount(), int(lines.size()));
            }
        }
        QTRY_COMPARE(h.requestCount(), int(lines.size()));
        for (qsizetype i = 0; i < lines.size(); ++i)
            QCOMPARE(bodyText(h.server.requests().at(i)), QStringLiteral(R"({"api":"ZelmoForIfood","msg":"%1"})").arg(lines.at(i)));
        // Leaves time for a second copy to show up, for instance if the destructor sent again what
        // release() had already sent.
        QTest::qWait(50);
        QCOMPARE(h.requestCount(), int(lines.size()));   // each line once
    }

    void remoteLogNeverCarriesTheCredentials()
    {
        LocalHarness h;
        h.answer(Answer::json(200, R"({"result":["777"]})"));
        // The message contains the very user and password the harness put in the state, so the
        // body passes only if both are removed before sending.
        h.run(GravaLog::fGravaLog(h.ctx, QStringLiteral("credenciais %1:%2").arg(localUser, localPassword)));
        QVERIFY(!bodyText(h.last()).contains(localPassword));
        QVERIFY(!bodyText(h.last()).contains(localUser));
    }

    void baseAddress_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("port");
        // An empty base means that the address or port was turned down and no URL was built.
        QTest::addColumn<QString>("base");
        QTest::newRow("ip and port") << "192.168.0.10" << "211" << "http://192.168.0.10:211/datasnap/rest/TZelmoFood";
        QTest::newRow("machine name") << "SERVIDOR_PDV" << "8080" << "http://SERVIDOR_PDV:8080/datasnap/rest/TZelmoFood";
        // Colons are accepted inside brackets, whereas "srv:99" below is turned down because its
        // colon would bring a second port.
        QTest::newRow("ipv6") << "[::1]" << "211" << "http://[::1]:211/datasnap/rest/TZelmoFood";
        QTest::newRow("address with a path") << "srv/evil" << "211" << "";
        QTest::newRow("address with a user") << "user@srv" << "211" << "";
        QTest::newRow("address with a port of its own") << "srv:99" << "211" << "";
        QTest::newRow("port with a path") << "srv" << "211/x" << "";
        QTest::newRow("no port") << "srv" << "" << "";
        QTest::newRow("no address") << "" << "211" << "";
        QTest::newRow("address with a line break") << "srv\n" << "211" << "";
        QTest::newRow("ipv6 with another letter") << "[::g1]" << "211" << "";
        QTest::newRow("empty brackets") << "[]" << "211" << "";
        QTest::newRow("port too large") << "srv" << "65536" << "";
        // Its value is 211, a valid port, yet the text is turned down for having more than five
        // digits.
        QTest::newRow("port of six digits") << "srv" << "000211" << "";
        QTest::newRow("highest port") << "srv" << "65535" << "http://srv:65535/datasnap/rest/TZelmoFood";
    }
    void baseAddress()
    {
        QFETCH(QString, address);
        QFETCH(QString, port);
        QFETCH(QString, base);
        // Only the port comes from the state; the address is passed as an argument, so the probe
        // can build a URL for an address that is not stored yet.
        AppState state;
        state.port = port;
        QCOMPARE(localserver::baseAddressFor(state, address), base);
    }
};

// Creates a QCoreApplication, which supplies the event loop the network tests need without
// requiring a display.
QTEST_GUILESS_MAIN(LocalLinkTest)
#include "tst_locallink.moc"
