// The sandbox's control interface: every fault kind (status and body, late answers,
// dropped connections, counts, until cleared, path prefixes, services kept apart), the
// settings, the state view with its secrets masked, reset, the demo mode and the state
// kept across a restart.

#include "sandbox/sandbox.h"
#include "sandbox/sandboxclient.h"
#include "support/sandboxrun.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QtTest>

using namespace zelmo;
using namespace zelmo::sandbox;
using zelmo::test::RunningSandbox;
using zelmo::test::startSandbox;

namespace {

// The path is kept without a query so that it can serve as a fault's pathPrefix, whatever
// parameters a poll carries after it.
const QString pollPath = QStringLiteral("/order/v1.0/events:polling");

} // namespace

// One sandbox, started in initTestCase(), serves the tests here except the demo and the restart,
// which start their own with other options. A typical test plants a fault through the control
// interface, sends an ordinary request with echo() or the client, and then reads the fault list or
// the state to see what was left behind.
class SandboxControlTest : public QObject {
    Q_OBJECT

    RunningSandbox m_sandbox;

    SandboxClient &client() { return m_sandbox.client(); }

    // Returns the id of the new fault, or the HTTP status negated when the sandbox refuses it.
    // Callers can thus check both outcomes with one number: above 0 means planted, -400 means
    // refused as a bad request.
    int addFault(const Json &fault)
    {
        const HttpAnswer answer = client().control("POST", "/faults", fault);
        return answer.status == 200 ? answerJson(answer)["id"].get<int>() : -answer.status;
    }

    // The cheapest signed request to the local service, used as a probe: 200 means no fault is in
    // the way, anything else is the fault's doing. The default of five seconds is far longer than
    // the delays planted here, so that a slow answer is not mistaken for a lost one.
    HttpAnswer echo(std::chrono::milliseconds timeout = std::chrono::milliseconds(5000))
    {
        return client().send(HttpRequest::get(client().url(Sandbox::Local, "/datasnap/rest/TZelmoFood/echostring/online"))
                                 .header("authorization", client().localAuthorization())
                                 .withTimeout(timeout, "timeout"));
    }

private slots:
    void initTestCase()
    {
        SandboxOptions options;
        options.unregistered = true;
        m_sandbox = startSandbox(options);
        QVERIFY(m_sandbox);
        // Checked once at the start, since echo() sends this value with each request and a missing
        // one would show up later as a puzzling status.
        QVERIFY(!client().localAuthorization().isEmpty());
    }

    // Qt Test calls this before each test and each data row. The reset keeps an unlimited fault of
    // a failed test from hitting the next one, and forgetting the token makes the client sign in
    // afresh.
    void init()
    {
        QCOMPARE(client().control("POST", "/reset").status, 200);
        client().forgetToken();
    }

    void statusFaults_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("expected");
        // The accented letter makes this row check that UTF-8 bytes come back unchanged, not only
        // plain ASCII.
        QTest::newRow("given JSON body") << QByteArray(R"({"error":"banco de dados indisponível"})")
                                         << QByteArray(R"({"error":"banco de dados indisponível"})");
        QTest::newRow("given text body") << QByteArray("Service Unavailable") << QByteArray("Service Unavailable");
        // An empty body column means that the field is left out of the fault, and the sandbox's
        // own error text is expected.
        QTest::newRow("no body") << QByteArray() << QByteArray(R"({"error":"Falha simulada pelo sandbox"})");
    }
    // Plants a 503 on the echo path, then calls it twice: the first call must get the fault, byte
    // for byte, and the second the normal answer.
    void statusFaults()
    {
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, expected);
        // The prefix ends before "/online", so the fault matches echo() only if paths are compared
        // by their beginning.
        Json fault = {{"service", "local"}, {"pathPrefix", "/datasnap/rest/TZelmoFood/echostring"}, {"status", 503}};
        if (!body.isEmpty())
            fault["body"] = body.toStdString();
        QVERIFY(addFault(fault) > 0);
        const HttpAnswer failed = echo();
        QCOMPARE(failed.status, 503);
        QCOMPARE(failed.rawBody, expected);
        QCOMPARE(echo().status, 200);   // count 1 by default: used up
        // A used-up fault leaves the list; it does not stay there with nothing left to do.
        QCOMPARE(client().control("GET", "/faults").rawBody, QByteArray("[]"));
    }

    void lateAnswerIsStillServed()
    {
        // The delay of 400 ms against the client's 100 ms makes the client give up about 300 ms
        // before the answer is due.
        QVERIFY(addFault({{"service", "local"}, {"pathPrefix", "/datasnap/rest/TZelmoFood/func_PostMarketplacePedidos/"},
                          {"delayMs", 400}}) > 0);
        const Json row = Json::array({{{"api", "ifood"}, {"order_id", "late-1"}, {"order_status", "PLC"}}});
        // The client gives up first, as the app does after its deadline...
        const HttpAnswer late = client().send(HttpRequest::post(client().url(Sandbox::Local, "/datasnap/rest/TZelmoFood/func_PostMarketplacePedidos/T"))
                                                  .header("authorization", client().localAuthorization())
                                                  .json(row)
                                                  .withTimeout(std::chrono::milliseconds(100), "Timeout"));
        // The fault sets no status, so this 408 is made on the client's side; the substitute flag
        // tells it from an answer that a server sent.
        QCOMPARE(late.status, 408);
        QVERIFY(late.substitute);
        // ...but the slow server did write; writing again does not duplicate the order.
        QCOMPARE(client().state()["local"]["counts"]["orders"], Json(1));
        QCOMPARE(client().localPost("/func_PostMarketplacePedidos/T", row).status, 200);
        QCOMPARE(client().state()["local"]["counts"]["orders"], Json(1));

        // The second half gives the client time enough: a delay alone must hold the answer back
        // and leave its status as it was, here 204 for no events.
        QVERIFY(addFault({{"service", "ifood"}, {"pathPrefix", str(pollPath)}, {"delayMs", 300}}) > 0);
        QElapsedTimer timer;
        timer.start();
        QCOMPARE(client().poll().status, 204);
        // The 20 ms below the planted delay allow for coarse timers. Signing in before the poll
        // can only make the measured time longer.
        QVERIFY(timer.elapsed() >= 280);
    }

    // The second row holds the connection open for 250 ms before breaking it, so the client loses
    // it while waiting and not at once.
    void droppedConnections_data()
    {
        QTest::addColumn<int>("delayMs");
        QTest::newRow("at once") << 0;
        QTest::newRow("after a while") << 250;
    }
    void droppedConnections()
    {
        QFETCH(int, delayMs);
        // Until cleared: an HTTP client may resend a request whose connection broke before
        // any answer (Qt does, twice), so a single dropped connection can go unnoticed.
        QVERIFY(addFault({{"service", "local"}, {"drop", true}, {"delayMs", delayMs}, {"count", 0}}) > 0);
        QElapsedTimer timer;
        timer.start();
        const HttpAnswer dropped = echo();
        // With no answer to report, the client hands back a 500 of its own, again marked as a
        // substitute.
        QCOMPARE(dropped.status, 500);
        QVERIFY(dropped.substitute);
        // For a delay of 250 this asks for at least 230 ms; for 0 the limit is -20 and the check
        // holds trivially.
        QVERIFY(timer.elapsed() >= delayMs - 20);
        // Only a lower limit is possible, because each resent request may count as another hit.
        QVERIFY(answerJson(client().control("GET", "/faults"))[0]["hits"].get<int>() >= 1);
        // A fault with count 0 does not run out, so it has to be deleted before echo() can succeed
        // again.
        QCOMPARE(client().control("DELETE", "/faults").status, 200);
        QCOMPARE(echo().status, 200);
    }

    // Covers the two lives of a fault: with count 2 it answers twice and is gone, with count 0 it
    // goes on until the list is deleted.
    void countsAndClearing()
    {
        QVERIFY(addFault({{"service", "local"}, {"status", 500}, {"count", 2}}) > 0);
        QCOMPARE(echo().status, 500);
        QCOMPARE(echo().status, 500);
        QCOMPARE(echo().status, 200);

        QVERIFY(addFault({{"service", "local"}, {"status", 500}, {"count", 0}}) > 0);
        for (int i = 0; i < 4; ++i)
            QCOMPARE(echo().status, 500);
        const Json listed = answerJson(client().control("GET", "/faults"));
        // A single entry also shows that the spent fault from the first half is no longer listed.
        QCOMPARE(listed.size(), size_t(1));
        QCOMPARE(listed[0]["hits"], Json(4));
        QCOMPARE(client().control("DELETE", "/faults").status, 200);
        QCOMPARE(echo().status, 200);
    }

    // Both faults stay active throughout, so each 200 or 400 below proves that a request passed
    // them by, not that they had run out.
    void faultsHitOnlyTheirServiceAndPath()
    {
        QVERIFY(addFault({{"service", "ifood"}, {"pathPrefix", "/order/v1.0/orders/"}, {"status", 500}, {"count", 0}}) > 0);
        QVERIFY(addFault({{"service", "registry"}, {"status", 502}, {"count", 0}}) > 0);
        const QString id = textAt(client().placeOrder(), "orderId");
        // The poll belongs to the faulty service, but its path starts with /order/v1.0/events and
        // not with /order/v1.0/orders/, so it gets through.
        QCOMPARE(client().poll().status, 200);
        QCOMPARE(client().ifoodGet("/order/v1.0/orders/" + id).status, 500);
        QCOMPARE(echo().status, 200);
        // An empty login is refused with the cloud service's own 400; a 502 here would mean that
        // the registry fault had leaked over.
        QCOMPARE(client().send(HttpRequest::post(client().url(Sandbox::Cloud, "/users/login")).json(Json::object())).status, 400);
        // The registry fault names no pathPrefix and therefore applies to this path too.
        QCOMPARE(client().send(HttpRequest::get(client().url(Sandbox::Registry, "/getdadosfuncao/kavroversaoapp/QRB"))).status, 502);
    }

    void badFaultsAreRefused_data()
    {
        QTest::addColumn<QByteArray>("fault");
        QTest::newRow("unknown service") << QByteArray(R"({"service":"bank","status":500})");
        // A fault needs an effect, such as a status, a delay or a drop; a service alone is
        // refused.
        QTest::newRow("nothing to do") << QByteArray(R"({"service":"local"})");
        QTest::newRow("status out of range") << QByteArray(R"({"service":"local","status":42})");
        QTest::newRow("count as text") << QByteArray(R"({"service":"local","status":500,"count":"1"})");
    }
    // The rows are raw JSON text so that they can hold wrong types, such as a count in quotes.
    // Each must be refused with 400 and leave no entry in the list.
    void badFaultsAreRefused()
    {
        QFETCH(QByteArray, fault);
        QCOMPARE(addFault(Json::parse(fault.toStdString())), -400);
        QCOMPARE(client().control("GET", "/faults").rawBody, QByteArray("[]"));
    }

    void settings()
    {
        const Json before = answerJson(client().control("GET", "/settings"));
        QCOMPARE(before["serverVersion"], Json("2565"));
        QCOMPARE(client().control("PUT", "/settings", Json{{"serverVersion", "25a"}}).status, 400);
        // The version is valid on its own but travels with a bad value, so the whole request must
        // be refused; the comparison below would reveal a half-applied change.
        QCOMPARE(client().control("PUT", "/settings", Json{{"nfeOutcome", "X"}, {"serverVersion", "2600"}}).status, 400);
        QCOMPARE(client().control("PUT", "/settings", Json{{"colour", "blue"}}).status, 400);
        QCOMPARE(answerJson(client().control("GET", "/settings")), before);   // nothing of a refused change applied

        const QString config = QStringLiteral("/func_GetMarketplaceConfig/T/*/(api='ifood')");
        // Null removes the configuration, which the local service then reports as an empty list
        // and not as an error.
        QCOMPARE(client().control("PUT", "/settings", Json{{"marketplaceConfig", nullptr}}).status, 200);
        QCOMPARE(client().localGet(config).rawBody, QByteArray("[]"));
        QCOMPARE(client().control("PUT", "/settings", Json{{"marketplaceConfig", {{"flg_tipo_op", "V"}, {"cod_bandeira", "4"}}}}).status, 200);
        // The service wraps the object in a list and adds the api field itself. Parsed values are
        // compared, so the order of the keys does not matter.
        QCOMPARE(answerJson(client().localGet(config)), Json::parse(R"([{"api":"ifood","cod_bandeira":"4","flg_tipo_op":"V"}])"));
    }

    // Collects the secrets from where they are really served and searches the state for them as
    // raw text, which finds them at whatever depth they might appear.
    void stateShowsEverythingButSecrets()
    {
        const Json auth = answerJson(client().send(HttpRequest::post(client().url(Sandbox::Registry, "/getdadosjson/getauth"))
                                                       .json(Json{{"par1", "20"}})));
        const QByteArray state = client().control("GET", "/state").rawBody;
        // The fixed value is searched together with its quotes, so that the same digits inside a
        // longer number or id do not count.
        for (const QString &secret : {textAt(auth[0], "password"), client().setting("ifoodClientSecret"),
                                      client().setting("cloudLoginPassword"), QStringLiteral("\"1234\"")})
            QVERIFY2(!state.contains(secret.toUtf8()), qPrintable(secret));
        const Json json = Json::parse(state.toStdString());
        for (const char *key : {"local", "ifood", "registry", "settings", "faults"})
            QVERIFY2(json.contains(key), key);
        // A masked field keeps its key and shows asterisks instead of its value.
        QCOMPARE(json["local"]["operators"][0]["SENHA"], Json("***"));
    }

    void resetForgetsOrdersAndFaults()
    {
        client().placeOrder();
        QVERIFY(addFault({{"service", "local"}, {"status", 500}, {"count", 0}}) > 0);
        QCOMPARE(client().control("POST", "/reset").status, 200);
        QCOMPARE(client().state()["ifood"]["orders"].size(), size_t(0));
        QCOMPARE(echo().status, 200);
        QCOMPARE(client().control("GET", "/nothing").status, 404);
        QCOMPARE(client().control("POST", "/orders", Json()).status, 200);   // no body: all picked at random
        // Unlike an order, a fault has no default to fall back on, so a missing body is refused.
        QCOMPARE(client().control("POST", "/faults").status, 400);
    }

    void demoPlacesOrdersOnItsOwn()
    {
        SandboxOptions options;
        options.unregistered = true;
        options.demo = true;
        options.orderEverySeconds = 0.1;
        auto demo = startSandbox(options);
        QVERIFY(demo);
        SandboxClient demoClient(*demo);
        // At one order every 0.1 s, three should exist after about 0.3 s; the limit of five
        // seconds leaves room for a slow machine. The macro keeps the event loop running while it
        // waits.
        QTRY_VERIFY_WITH_TIMEOUT(demoClient.state()["ifood"]["orders"].size() >= 3, 5000);
        QVERIFY(demoClient.poll().status == 200);
    }

    // Fills a sandbox through its various interfaces, ends it, starts another on the same state
    // file and compares. The inner block matters: the first sandbox must be gone before the second
    // opens the file.
    void stateSurvivesARestart()
    {
        QTemporaryDir dir;
        SandboxOptions options;
        options.stateFile = dir.filePath("state.json");
        // This file does not exist in the fresh directory, so the test does not depend on the id
        // of the machine it runs on.
        options.machineIdFile = dir.filePath("no-machine-id");
        // Declared outside the block so that they outlive the first sandbox and can be compared
        // with the second.
        QString orderId, clientSecret, localAuth;
        {
            auto first = startSandbox(options);
            QVERIFY(first);
            SandboxClient c(*first);
            orderId = textAt(c.placeOrder(), "orderId");
            QCOMPARE(c.localPost("/func_PostMarketplacePedidos/T",
                                 Json::array({{{"api", "ifood"}, {"order_id", str(orderId)}, {"order_status", "PLC"}}})).status,
                     200);
            QCOMPARE(c.control("POST", "/devices", Json{{"id", "device-9"}, {"status", "P"}}).status, 200);
            QCOMPARE(c.control("PUT", "/settings", Json{{"serverVersion", "2600"}}).status, 200);
            QCOMPARE(c.ifoodPost("/order/v1.0/orders/" + orderId + "/confirm").status, 202);
            clientSecret = c.setting("ifoodClientSecret");
            localAuth = QString::fromLatin1(c.localAuthorization());
        }
        // Exactly read and write for the owner, with no group or other bits. Qt reports the
        // owner's rights a second time as the User flags when the owner is the one asking.
        QVERIFY(QFile::permissions(options.stateFile) == (QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser
                                                          | QFileDevice::WriteUser));
        auto second = startSandbox(options);
        QVERIFY(second);
        SandboxClient c(*second);
        QCOMPARE(c.setting("ifoodClientSecret"), clientSecret);
        QCOMPARE(QString::fromLatin1(c.localAuthorization()), localAuth);
        const Json state = c.state();
        QCOMPARE(textAt(state["ifood"]["orders"][0], "id"), orderId);
        QCOMPARE(textAt(state["ifood"]["orders"][0], "status"), QStringLiteral("CFM"));
        QCOMPARE(textAt(state["local"]["orders"][0], "order_id"), orderId);
        QCOMPARE(textAt(state["settings"], "serverVersion"), QStringLiteral("2600"));
        QCOMPARE(textAt(state["registry"]["devices"][0], "token"), QStringLiteral("device-9"));
        const Json events = answerJson(c.poll());
        // The placing and the confirmation: neither was acknowledged before the restart, so both
        // are still due.
        QCOMPARE(events.size(), size_t(2));

        // A state file that is not the sandbox's is left alone and the start fails.
        QFile broken(dir.filePath("broken.json"));
        QVERIFY(broken.open(QIODevice::WriteOnly));
        broken.write("not json");
        // Closing writes the text out to disk before the sandbox tries to read it.
        broken.close();
        options.stateFile = broken.fileName();
        QVERIFY(!startSandbox(options));
        QVERIFY(broken.open(QIODevice::ReadOnly));
        QCOMPARE(broken.readAll(), QByteArray("not json"));
    }
};

// Supplies a main() with an event loop but no GUI, so the test runs without a display. The moc
// file is included below because the Q_OBJECT class is declared in this source file.
QTEST_GUILESS_MAIN(SandboxControlTest)
#include "tst_sandbox_control.moc"
