// Every request operation of the iFood and maker clients, run with secrets set: nothing
// that reaches the console or the remote log holds a password, a token, the client secret
// or the local server's credentials, even when a service echoes the request back.

#include "core/log.h"
#include "ifood/catalogitems.h"
#include "ifood/catalogrequests.h"
#include "ifood/externalcode.h"
#include "ifood/marketplaceauth.h"
#include "ifood/marketplaceevents.h"
#include "ifood/merchant.h"
#include "ifood/orderactions.h"
#include "ifood/orderdetails.h"
#include "maker/appversion.h"
#include "maker/devicelookup.h"
#include "maker/ifoodconfig.h"
#include "maker/kxapitoken.h"
#include "maker/kxserverconfig.h"
#include "maker/registerdevice.h"
#include "tst_ifoodharness.h"

#include <QCoro/QCoroTask>

using namespace zelmo;
using namespace zelmo::test;

namespace {

// Used by position throughout this file, so a new entry belongs at the end. The values consist of
// letters, digits and hyphens, which URL and form encoding leave unchanged; a plain substring
// search therefore finds them in an encoded body too. Each value is distinct, so a hit tells which
// secret got out.
const QStringList secrets{
    "CS-segredo-cliente-1", "AT-token-antigo-2", "AT-token-novo-3", "CP-senha-nuvem-4", "CT-token-antigo-5",
    "CT-token-novo-6", "KX-usuario-local-7", "KX-senha-local-8", "OP-senha-operador-9",
};

// What a service answers, by path: the data an operation reads, secrets included where the
// service hands them out.
ServerResponse goodAnswer(const ServerRequest &request)
{
    // The first match wins, so the order of the tests below matters.
    const QByteArray path = request.path;
    auto json = [](const char *body, int status = 200) { return RecordingServer::json(body, status); };
    // Differs from the token the harness starts with, so a test can tell that sign-in replaced it.
    if (path.endsWith("/oauth/token"))
        return json(R"({"accessToken":"AT-token-novo-3","expiresIn":21600})");
    if (path.endsWith("events:polling"))
        return json(R"([{"id":"ev-1","code":"PLC","orderId":"o-1","createdAt":"2024-05-10T12:00:00Z"}])");
    if (path.endsWith("/acknowledgment"))
        return json("", 202);
    // Has to come before the /merchant/ prefix, because the status path starts with that prefix as
    // well and would get the name object instead of a list.
    if (path.endsWith("/status"))
        return json(R"([{"state":"OK"}])");
    if (path.startsWith("/merchant/"))
        return json(R"({"name":"Pizzaria"})");
    // Order actions and order details share this prefix; only the method separates them. Actions
    // are answered here, and the details request falls through to the fixture.
    if (path.startsWith("/order/v1.0/orders/") && request.method == "POST")
        return json("", 202);
    if (path.startsWith("/order/v1.0/orders/"))
        return RecordingServer::json(fixtureBytes("ifood/order_delivery.json"));
    if (path.endsWith("/catalogs"))
        return json(R"([{"catalogId":"c-1"}])");
    if (path.contains("/categories"))
        return RecordingServer::json(fixtureBytes("ifood/catalog_categories.json"));
    if (path.contains("/items/") || path.contains("/product/"))
        return json(R"({"productId":"p","ean":"1","optionGroups":[]})");
    if (path.endsWith("/users/login"))
        return json(R"({"token":"CT-token-novo-6"})", 201);
    if (path.endsWith("/getauth"))
        return json(R"([{"username":"KX-usuario-local-7","password":"KX-senha-local-8"}])");
    if (path.endsWith("/serverconfig"))
        return json(R"([{"hostname":"h","localname":"l","port":"211"}])");
    if (path.endsWith("/selcfgdispositivo"))
        return json(R"([{"codigo_mm":"MM","cnpj":"12345678000195","descricao":"Caixa"}])");
    if (path.contains("kavroversaoapp"))
        return json(R"([{"VERSAO_APP":"1036","URL_UPD":"x"}])");
    if (path.contains("getifoodcfg"))
        return json(R"({"cfg":[{"merchant_id":"merchant-1","chk_habilitado":"T"}]})");
    // A path not listed above still gets a 200 with an empty object.
    return json("{}");
}

// A careless service that sends the whole request back, headers and body.
ServerResponse echo(const ServerRequest &request, int status)
{
    // Rebuilds the request as text: request line, headers, then body. A bearer token comes back
    // through the headers, and a client secret or password through the body.
    QByteArray text = request.method + ' ' + request.target + '\n';
    for (const auto &[key, value] : request.headers)
        text += key + ": " + value + '\n';
    text += request.body;
    return RecordingServer::text(text, status);
}

// Adds a second, plain HTTP server for the registry to the one the base harness provides, and
// fills the state with the listed secrets.
struct SecretsHarness : Harness {
    RecordingServer &registry = sharedServer(RecordingServer::Scheme::Http);

    SecretsHarness()
    {
        // The server is shared between tests, so requests and handlers left by an earlier one are
        // dropped before anything is counted.
        registry.reset();
        state.registryServerUrl = registry.baseUrl();
        state.ifoodClientSecret = secrets[0];
        state.ifoodAccessToken = secrets[1];
        state.cloudLoginEmail = QStringLiteral("app@example.com");
        state.cloudLoginPassword = secrets[3];
        state.cloudToken = secrets[4];
        state.operatorPassword = secrets[8];
        state.deviceId = QStringLiteral("DEV-1");
        state.appVersion = QStringLiteral("1.0.3.5");
        state.clienteCNPJ = QStringLiteral("12345678000195");
        state.regCNPJ = state.clienteCNPJ;
        state.regDescription = QStringLiteral("Caixa");
    }

    // Both servers get the same handler, which tells the services apart by path alone.
    void answerAll(std::function<ServerResponse(const ServerRequest &)> handler)
    {
        server.setHandler(handler);
        registry.setHandler(handler);
    }

    // Results are ignored, since only the log output matters. The ids are fixed instead of being
    // taken from earlier answers, so each operation is still called when the ones before it have
    // failed. A new request operation should be added here, or its logging goes untested.
    void runEveryOperation()
    {
        MarketPlaceEvents event;
        event.id = QStringLiteral("ev-1");
        event.orderId = QStringLiteral("o-1");
        // Sign-in goes first, so the iFood requests after it carry the new token when the service
        // grants one.
        QCoro::waitFor(getMarkeplaceAuth(ctx));
        QCoro::waitFor(getMarketplaceEvents(ctx));
        QCoro::waitFor(setAcknowledgment(ctx, QStringLiteral("ev-1")));
        QCoro::waitFor(getMerchantState(ctx));
        QCoro::waitFor(getMerchantName(ctx));
        QCoro::waitFor(getOrderDetails(ctx, event));
        QCoro::waitFor(confirmOrderAction(ctx, QStringLiteral("o-1")));
        QCoro::waitFor(startPreparationAction(ctx, QStringLiteral("o-1")));
        QCoro::waitFor(readyToPickupAction(ctx, QStringLiteral("o-1")));
        QCoro::waitFor(dispatchedAction(ctx, QStringLiteral("o-1")));
        QCoro::waitFor(getCatalogs(ctx));
        QCoro::waitFor(getCategories(ctx, MarketPlaceCatalog{QStringLiteral("c-1")}));
        QCoro::waitFor(getMarketplaceProductInfoById(ctx, QStringLiteral("p-1")));
        QCoro::waitFor(getItemDataFromIfood(ctx, QStringLiteral("i-1")));
        QCoro::waitFor(getItemOptionDataFromIfood(ctx, QStringLiteral("i-1"), QStringLiteral("o-1")));
        QCoro::waitFor(updateItemExternalCode(ctx, QStringLiteral("i-1"), QStringLiteral("10")));
        QCoro::waitFor(updateOptionItemExternalCode(ctx, QStringLiteral("o-1"), QStringLiteral("11")));
        QCoro::waitFor(reqServerAppVersion(ctx));
        QCoro::waitFor(checkDevicePreRegistered(ctx));
        QCoro::waitFor(checkDeviceRegistered(ctx));
        QCoro::waitFor(getKXServerAuth(ctx));
        QCoro::waitFor(KxApiToken::getToken(ctx));
        QCoro::waitFor(getKXServerConfig(ctx));
        QCoro::waitFor(getIfoodConfig(ctx));
        QCoro::waitFor(registerDevice(ctx));
        QCoro::waitFor(postVersaoServerAppClient(ctx));
    }

    // Joins both outputs, the console and the remote log, so a secret in either one is caught.
    QStringList everythingLogged() const { return console + remoteLog.lines; }
};

// Searches each line for each secret and names the secret and the line on failure.
void verifyNoSecret(const QStringList &lines)
{
    for (const QString &line : lines) {
        for (const QString &secret : secrets)
            QVERIFY2(!line.contains(secret), qPrintable(QStringLiteral("%1 in: %2").arg(secret, line)));
    }
}

} // namespace

class TestIfoodSecrets : public QObject {
    Q_OBJECT
private slots:
    // Registered secrets are held outside the harness and would carry over to the next test.
    // QtTest calls this after every test function and data row, failed ones included.
    void cleanup() { clearSecrets(); }

    // The operations themselves never write a secret: nothing even needs masking.
    void nothingToMaskOnTheUsualPaths()
    {
        SecretsHarness h;
        h.answerAll(goodAnswer);
        h.runEveryOperation();
        // These three values come from the answers, so they prove that the replies were really
        // read and that the secrets passed through the code under test.
        QCOMPARE(h.state.ifoodAccessToken, secrets[2]);
        QCOMPARE(h.state.cloudToken, secrets[5]);
        QCOMPARE(h.state.passwordAuth.value_or(""), secrets[7]);
        // Guards against an empty success: if the operations sent or logged next to nothing, the
        // search for secrets would pass without meaning anything.
        QVERIFY(h.server.requests().size() > 15 && h.registry.requests().size() >= 6);
        const QStringList logged = h.everythingLogged();
        QVERIFY(logged.size() > 10);
        verifyNoSecret(logged);
        // A mask in the output would mean that a secret had been written and was caught only by
        // the redaction. On these paths even that counts as a failure.
        for (const QString &line : logged)
            QVERIFY2(!line.contains(QLatin1String("***")), qPrintable(line));
    }

    // Services that echo the request (bearer header, client secret, password) in error
    // and success bodies that get logged: the redaction rule masks what they send back.
    void echoedRequestsAreMasked_data()
    {
        QTest::addColumn<int>("status");
        QTest::newRow("500") << 500;
        QTest::newRow("401") << 401;
        QTest::newRow("200") << 200;
    }
    void echoedRequestsAreMasked()
    {
        QFETCH(int, status);
        SecretsHarness h;
        // The tokens and credentials the app received in an earlier run of this process.
        registerSecret(secrets[2]);
        registerSecret(secrets[6]);
        registerSecret(secrets[7]);
        // The echoed text is not the JSON the operations expect, so the local server's credentials
        // are put in the state by hand.
        h.state.userNameAuth = secrets[6];
        h.state.passwordAuth = secrets[7];
        // The status is captured by value, because the handler is kept by the servers and called
        // later.
        h.answerAll([status](const ServerRequest &request) { return echo(request, status); });
        h.runEveryOperation();
        const QStringList logged = h.everythingLogged();
        // Shows that masking took place, and not merely that nothing was logged. The 401 row is
        // exempt; the event poll, for one, logs a fixed line for that status instead of the body.
        QVERIFY(logged.filter(QStringLiteral("Bearer ***")).size() > 0 || status == 401);
        verifyNoSecret(logged);
    }

    // Transport failures: the error texts hold no secret either.
    void transportFailures()
    {
        SecretsHarness h;
        h.refuse();
        h.runEveryOperation();
        // The failures must leave at least one line, or the search below would have nothing to
        // examine.
        QVERIFY(!h.remoteLog.lines.isEmpty());
        verifyNoSecret(h.everythingLogged());
    }
};

QTEST_GUILESS_MAIN(TestIfoodSecrets)
#include "tst_ifoodsecrets.moc"
