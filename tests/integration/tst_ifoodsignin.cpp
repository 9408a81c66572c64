// Sign-in, event poll, acknowledgment and the merchant's status and name against a
// recording HTTPS server standing in for iFood: the exact requests and every answer.

#include "ifood/marketplaceauth.h"
#include "ifood/marketplaceevents.h"
#include "ifood/merchant.h"
#include "tst_ifoodharness.h"

#include <QCoro/QCoroTask>

using namespace zelmo;
using namespace zelmo::test;

// The shop's open state as the app holds it: unset until the first status answer.
using OpenState = std::optional<bool>;
// QtTest keeps column values in QVariant, so the type has to be known to the meta-type system
// before addColumn<OpenState>() is used. The macro must stand outside any namespace.
Q_DECLARE_METATYPE(OpenState)

class TestIfoodSignIn : public QObject {
    Q_OBJECT
private slots:
    // QtTest pairs each test with the _data slot of the same name and runs it once per row. A row
    // holds the server's answer and the state and log lines expected from it.
    void signIn_data();
    void signIn();
    void poll_data();
    void poll();
    void pollRequest();
    void acknowledgment_data();
    void acknowledgment();
    void merchantState_data();
    void merchantState();
    void merchantName_data();
    void merchantName();
    void merchantIdIsOnePathSegment();
};

void TestIfoodSignIn::signIn_data()
{
    // Values are streamed into a row in the order of these columns, and QFETCH finds them by the
    // column name, so both must be kept in step.
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<QString>("token");
    QTest::addColumn<QStringList>("log");
    const QString start = QStringLiteral("Buscando autenticação iFood");
    QTest::newRow("200 with token") << Answer::json(200, R"({"accessToken":"novo-token","type":"bearer","expiresIn":21600})")
                                    << "novo-token" << QStringList{start};
    // An empty list is passed over without an error line, while an object that lacks the token,
    // further down, is logged as an error. The current token stays in both cases.
    QTest::newRow("200 []") << Answer::json(200, "[]") << "token-atual" << QStringList{start};
    QTest::newRow("401") << Answer::json(401, R"({"error":"unauthorized"})") << "token-atual" << QStringList{start};
    QTest::newRow("200 unreadable") << Answer::json(200, "<html>") << "token-atual" << QStringList{start, "Error: *"};
    QTest::newRow("200 without token") << Answer::json(200, R"({"type":"bearer"})") << "token-atual"
                                       << QStringList{start, "Error: \"accessToken\" ausente"};
    QTest::newRow("dropped") << Answer::dropped() << "token-atual" << QStringList{start, "Error: *"};
    // In the raw string, \r\n stays an escape that the JSON parser turns into a real line break.
    // The token would later go into the Authorization header, so such a value is refused and the
    // old one is kept.
    QTest::newRow("token with a line break") << Answer::json(200, R"({"accessToken":"abc\r\nX-Injected: 1"})") << "token-atual"
                                             << QStringList{start, "Error: \"accessToken\" inválido"};
}

void TestIfoodSignIn::signIn()
{
    QFETCH(Answer, answer);
    QFETCH(QString, token);
    QFETCH(QStringList, log);
    Harness h;
    h.answer(answer);
    QCoro::waitFor(getMarkeplaceAuth(h.ctx));

    // The harness starts with "token-atual", so a row that expects it checks that a failed sign-in
    // does not erase the token in use.
    QCOMPARE(h.state.ifoodAccessToken, token);
    verifyLines(h.remoteLog.lines, log);
    // The success line must appear exactly when the new token was taken, and be absent in the
    // other rows.
    QCOMPARE(h.console.contains("MarktPlace Auth OK"), token == QLatin1String("novo-token"));

    const auto got = h.server.last();
    QCOMPARE(got.method, QByteArray("POST"));
    QCOMPARE(got.target, QByteArray("/authentication/v1.0/oauth/token"));
    // Shows the form encoding: the secret "s&cret value" is sent as "s%26cret+value". With a bare
    // & the server would read a further field.
    QCOMPARE(got.body, QByteArray("clientId=app-client&clientSecret=s%26cret+value&grantType=client_credentials"));
    verifyHeaders(got.headers, {{"Content-Type", "application/x-www-form-urlencoded"}});
    // The state does hold a token, but signing in must not send it.
    QVERIFY(!got.hasHeader("Authorization"));
}

void TestIfoodSignIn::poll_data()
{
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<int>("result");
    QTest::addColumn<QStringList>("eventIds");
    QTest::addColumn<QStringList>("log");
    const QString start = QStringLiteral("(GetEvents) - Buscando Pedidos IFOOD");
    const QString fail = QStringLiteral("Falha ao buscar Pedidos do ifood.");
    QTest::newRow("200 two events")
        << Answer::json(200, R"([{"id":"ev-1","code":"PLC","orderId":"o-1","createdAt":"2024-05-10T12:00:00Z"},
               {"id":"ev-2","code":"CAN","orderId":"o-2","metadata":{"CANCEL_ORIGIN":"CONSUMER"}}])")
        << 200 << QStringList{"ev-1", "ev-2"} << QStringList{start, "2 Eventos encontrados"};
    // An empty list and a 204 both mean no events, yet they keep their own result and log line:
    // 200 with "0 Eventos" against 204 with "Nenhum Evento".
    QTest::newRow("200 []") << Answer::json(200, "[]") << 200 << QStringList{} << QStringList{start, "0 Eventos encontrados"};
    QTest::newRow("204") << Answer::json(204, "") << 204 << QStringList{}
                         << QStringList{start, "(getMarketplaceEvents) Nenhum Evento encontrado"};
    QTest::newRow("401") << Answer::json(401, R"({"message":"token expired"})") << 401 << QStringList{}
                         << QStringList{start, "(getMarketplaceEvents) AccessToken Expired"};
    QTest::newRow("500") << Answer::json(500, "falha interna") << 500 << QStringList{}
                         << QStringList{start, "(getMarketplaceEvents) Error: falha interna"};
    // Nothing arrived from the server here; 408 is the client's own result for a wait that ran
    // out.
    QTest::newRow("no answer in 10 s") << Answer::late() << 408 << QStringList{}
                                       << QStringList{start, "(getMarketplaceEvents) Timeout"};
    // Without an HTTP status the result is 0, whether the connection was dropped or refused.
    QTest::newRow("dropped") << Answer::dropped() << 0 << QStringList{} << QStringList{start, fail, "Error: *"};
    QTest::newRow("refused") << Answer::refused() << 0 << QStringList{} << QStringList{start, fail, "Error: *"};
    // The result is the HTTP status, not a verdict on the body: an unreadable answer still returns
    // 200. A caller that sees 200 cannot conclude that the list was read in full.
    QTest::newRow("200 unreadable") << Answer::json(200, "{\"events\":") << 200 << QStringList{}
                                    << QStringList{start, fail, "Error: resposta não é JSON"};
    QTest::newRow("200 object") << Answer::json(200, R"({"id":"ev-1"})") << 200 << QStringList{}
                                << QStringList{start, fail, "Error: a resposta deveria ser uma lista, mas é um objeto"};
    // Reading stops at the first bad entry. ev-1 is kept, the text "x" raises the error, and ev-3
    // is never reached although it is well formed.
    QTest::newRow("200 second event unreadable, first kept")
        << Answer::json(200, R"([{"id":"ev-1","code":"CFM"},"x",{"id":"ev-3"}])") << 200 << QStringList{"ev-1"}
        << QStringList{start, fail, "Error: o evento deveria ser um objeto, mas é um texto"};
}

void TestIfoodSignIn::poll()
{
    QFETCH(Answer, answer);
    QFETCH(int, result);
    QFETCH(QStringList, eventIds);
    QFETCH(QStringList, log);
    Harness h;
    // Starts with one old event. No row expects it afterwards, so each poll has to replace the
    // list, even one that fails.
    h.state.marketPlaceData.marketPlaceEvents = {MarketPlaceEvents{QStringLiteral("old"), {}, {}, {}, {}}};
    const auto before = h.state.marketPlaceData.marketPlaceEvents;
    h.answer(answer);

    QCOMPARE(QCoro::waitFor(getMarketplaceEvents(h.ctx)), result);
    QStringList ids;
    for (const auto &event : h.state.marketPlaceData.marketPlaceEvents)
        ids << event.id.value_or("?");
    // Compares ids in order; an event without an id would show up as "?".
    QCOMPARE(ids, eventIds);
    QCOMPARE(before.size(), 1);   // a list someone still holds is left as it was
    verifyLines(h.remoteLog.lines, log);
    // Only this row has a second event with metadata. The index is valid because the ids were
    // compared just above.
    if (QTest::currentDataTag() == QLatin1String("200 two events"))
        QCOMPARE(h.state.marketPlaceData.marketPlaceEvents[1].cancelOrigin, "CONSUMER");
}

void TestIfoodSignIn::pollRequest()
{
    Harness h;
    h.server.setDefault(RecordingServer::text("", 204));
    QCOMPARE(QCoro::waitFor(getMarketplaceEvents(h.ctx)), 204);
    const auto got = h.server.last();
    QCOMPARE(got.method, QByteArray("GET"));
    // The target is compared as a whole, so the event types and their order in the query are part
    // of the check.
    QCOMPARE(got.target, QByteArray("/order/v1.0/events:polling?types=PLC,CFM,PRS,RTP,DSP,CON,CAN"));
    verifyHeaders(got.headers, {{"Content-Type", "application/json"},
                                {"Accept", "application/json"},
                                {"Connecteion", "Close"},
                                {"Authorization", "Bearer token-atual"},
                                {"x-polling-merchants", "merchant-1"}});
    QVERIFY(got.body.isEmpty());

    // Without a merchant id nothing is asked.
    Harness unset;
    // The result is 0, the same as for a failed connection; the empty request list shows that the
    // poll stopped before sending.
    unset.state.merchantId.reset();
    QCOMPARE(QCoro::waitFor(getMarketplaceEvents(unset.ctx)), 0);
    QVERIFY(unset.server.requests().isEmpty());
    verifyLines(unset.remoteLog.lines, {"(GetEvents) - Buscando Pedidos IFOOD", "Falha ao buscar Pedidos do ifood.", "Error: *"});

    // A merchant id cannot add header lines of its own.
    Harness injected;
    // The id is sent in the x-polling-merchants header, where a line break would start a new
    // header. It is rejected before any request goes out.
    injected.state.merchantId = QStringLiteral("merchant-1\r\nX-Injected: 1");
    QCOMPARE(QCoro::waitFor(getMarketplaceEvents(injected.ctx)), 0);
    QVERIFY(injected.server.requests().isEmpty());
    verifyLines(injected.remoteLog.lines, {"(GetEvents) - Buscando Pedidos IFOOD", "Falha ao buscar Pedidos do ifood.",
                                           "Error: identificação da loja (merchantId) inválida"});
}

void TestIfoodSignIn::acknowledgment_data()
{
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("transportFailure");
    // Only 202 counts as acknowledged. The 200 row is no transport failure, but the test expects
    // no "Ack OK" for it.
    QTest::newRow("202") << Answer::json(202, "") << 202 << false;
    QTest::newRow("200") << Answer::json(200, "{}") << 200 << false;
    QTest::newRow("401") << Answer::json(401, "") << 401 << false;
    QTest::newRow("refused") << Answer::refused() << 0 << true;
    QTest::newRow("dropped") << Answer::dropped() << 0 << true;
}

void TestIfoodSignIn::acknowledgment()
{
    QFETCH(Answer, answer);
    QFETCH(int, status);
    QFETCH(bool, transportFailure);
    Harness h;
    h.answer(answer);
    // The quotes in the id check the JSON escaping: ev-"1" has to appear in the body as ev-\"1\".
    const auto result = QCoro::waitFor(setAcknowledgment(h.ctx, QStringLiteral("ev-\"1\"")));
    QCOMPARE(result.status, status);
    QCOMPARE(result.failedInTransport(), transportFailure);
    QCOMPARE(h.console.contains("Ack OK"), status == 202);
    // No outcome writes to the remote log, failures included, so the returned status is where a
    // caller learns of them.
    QVERIFY(h.remoteLog.lines.isEmpty());
    // A refused connection leaves no request to inspect. The dropped row ends here too.
    if (transportFailure)
        return;
    const auto got = h.server.last();
    QCOMPARE(got.method, QByteArray("POST"));
    QCOMPARE(got.target, QByteArray("/order/v1.0/events/acknowledgment"));
    const QByteArray expectedBody = R"([{"id":"ev-\"1\""}])";
    QCOMPARE(got.body, expectedBody);
    verifyHeaders(got.headers, {{"Content-Type", "application/json"}, {"Authorization", "Bearer token-atual"}});
}

void TestIfoodSignIn::merchantState_data()
{
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<OpenState>("before");
    QTest::addColumn<OpenState>("after");
    QTest::addColumn<QStringList>("log");
    const QString start = QStringLiteral("Buscando status da Loja.");
    // The three values an OpenState can take: no status yet, open and closed.
    const OpenState unset, open = true, closed = false;
    QTest::newRow("OK opens") << Answer::json(200, R"([{"operation":"DELIVERY","state":"OK"}])") << unset << open << QStringList{start};
    // The first entry decides: CLOSED followed by OK closes the shop.
    QTest::newRow("CLOSED closes") << Answer::json(200, R"([{"state":"CLOSED"},{"state":"OK"}])") << open << closed
                                   << QStringList{start};
    // WARNING is neither open nor closed, so this row and the next check that it leaves the
    // earlier value alone, whether unset or open.
    QTest::newRow("WARNING leaves unset") << Answer::json(200, R"([{"state":"WARNING"}])") << unset << unset << QStringList{start};
    QTest::newRow("WARNING leaves open") << Answer::json(200, R"([{"state":"WARNING"}])") << open << open << QStringList{start};
    // An HTTP error keeps the last known state and adds no error line.
    QTest::newRow("500") << Answer::json(500, "erro") << closed << closed << QStringList{start};
    // Since the first entry is what counts, an empty list is an error here, unlike in the sign-in
    // test.
    QTest::newRow("200 []") << Answer::json(200, "[]") << open << open << QStringList{start, "Error: *"};
    QTest::newRow("200 unreadable") << Answer::json(200, "nada") << open << open << QStringList{start, "Error: *"};
    QTest::newRow("refused") << Answer::refused() << open << open << QStringList{start, "Error: *"};
}

void TestIfoodSignIn::merchantState()
{
    QFETCH(Answer, answer);
    QFETCH(OpenState, before);
    QFETCH(OpenState, after);
    QFETCH(QStringList, log);
    Harness h;
    h.state.merchantOpen = before;
    h.answer(answer);
    QCoro::waitFor(getMerchantState(h.ctx));
    QCOMPARE(h.state.merchantOpen, after);
    verifyLines(h.remoteLog.lines, log);
    // With a refused connection the server has seen no request, so there is none to compare.
    if (answer.kind == Answer::Refused)
        return;
    const auto got = h.server.last();
    QCOMPARE(got.method, QByteArray("GET"));
    QCOMPARE(got.target, QByteArray("/merchant/v1.0/merchants/merchant-1/status"));
    verifyHeaders(got.headers, {{"Authorization", "Bearer token-atual"}});
    // This GET has no body and names no content type, whereas the event poll does send one.
    QVERIFY(!got.hasHeader("Content-Type"));
}

void TestIfoodSignIn::merchantName_data()
{
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("page");
    QTest::addColumn<QStringList>("log");
    const QString start = QStringLiteral("Buscando Merchant Name iFood");
    QTest::newRow("200") << Answer::json(200, R"({"id":"merchant-1","name":"Pizzaria São Jorge"})") << true << "Pizzaria São Jorge"
                         << false << QStringList{start};
    // Only a 403 whose error code is "Forbidden" opens the error page. The two rows after it,
    // another code and a body that is not JSON, fail without a page or an extra log line.
    QTest::newRow("403 Forbidden") << Answer::json(403, R"({"error":{"code":"Forbidden","message":"no access"}})") << false << ""
                                   << true
                                   << QStringList{start, "A Aplicação não tem permissão para acessar essa loja"};
    QTest::newRow("403 other") << Answer::json(403, R"({"error":{"code":"Other"}})") << false << "" << false << QStringList{start};
    QTest::newRow("403 not JSON") << Answer::json(403, "proibido") << false << "" << false << QStringList{start};
    QTest::newRow("404") << Answer::json(404, "{}") << false << "" << false << QStringList{start};
    QTest::newRow("200 unreadable") << Answer::json(200, "[") << false << "" << false << QStringList{start, "Error: *"};
    // Valid JSON without a name is still a failure, and the log says which field is absent.
    QTest::newRow("200 without name") << Answer::json(200, R"({"id":"m"})") << false << "" << false
                                      << QStringList{start, "Error: \"name\" ausente"};
    QTest::newRow("refused") << Answer::refused() << false << "" << false << QStringList{start, "Error: *"};
}

void TestIfoodSignIn::merchantName()
{
    QFETCH(Answer, answer);
    QFETCH(bool, result);
    QFETCH(QString, name);
    QFETCH(bool, page);
    QFETCH(QStringList, log);
    Harness h;
    h.answer(answer);
    const MerchantNameResult got = QCoro::waitFor(getMerchantName(h.ctx));
    QCOMPARE(bool(got), result);
    // pageShown tells the caller whether the user has already been shown an error page for this
    // failure.
    QCOMPARE(got.pageShown, page);
    QCOMPARE(h.state.merchantName, name);
    verifyLines(h.remoteLog.lines, log);
    if (page) {
        QCOMPARE(h.navigator.stack.size(), 1);
        // Compares the complete page, so a change to the title or the text has to be made here as
        // well.
        QCOMPARE(h.navigator.top(),
                 Page::error("Falha ao obter informações da loja",
                             "Não foi possível acessar os dados desta loja no iFood. Por favor, verifique se o aplicativo "
                             "tem as permissões necessárias para acessar essas informações e tente novamente."));
    } else {
        QVERIFY(h.navigator.stack.isEmpty());
    }
    if (answer.kind == Answer::Refused)
        return;
    QCOMPARE(h.server.last().target, QByteArray("/merchant/v1.0/merchants/merchant-1"));
    verifyHeaders(h.server.last().headers, {{"Authorization", "Bearer token-atual"}});
}

void TestIfoodSignIn::merchantIdIsOnePathSegment()
{
    Harness h;
    // Holds characters that would otherwise change the URL: a slash, a parent step, a query, a
    // space and a fragment mark.
    h.state.merchantId = QStringLiteral("m/../x?y=1 #");
    h.server.setDefault(RecordingServer::json("[]", 404));
    QCoro::waitFor(getMerchantState(h.ctx));
    QCoro::waitFor(getMerchantName(h.ctx));
    // One request for each call, recorded in call order: the status first, then the name.
    QCOMPARE(h.server.requests().size(), 2);
    // Worked through: / becomes %2F, ? becomes %3F, = becomes %3D, the space %20 and # becomes
    // %23, while the dots stay. With its slashes encoded, ".." is no path step of its own, and
    // /status remains the last segment.
    QCOMPARE(h.server.requests()[0].target, QByteArray("/merchant/v1.0/merchants/m%2F..%2Fx%3Fy%3D1%20%23/status"));
    QCOMPARE(h.server.requests()[1].target, QByteArray("/merchant/v1.0/merchants/m%2F..%2Fx%3Fy%3D1%20%23"));
}

// As the class is declared and defined in this source file, the moc output has to be included
// after it.
QTEST_GUILESS_MAIN(TestIfoodSignIn)
#include "tst_ifoodsignin.moc"
