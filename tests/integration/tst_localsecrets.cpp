// Every operation of the local server client, run with the local server's credentials, the
// operator's passwords and a login in play, against a server that echoes each request back
// (target, headers, body) in its answers: nothing logged on the console, written to the
// remote log, or posted to the local server's log may hold any of those secrets.

#include "core/log.h"
#include "localserver/connectionaddress.h"
#include "localserver/documentoeletronico.h"
#include "localserver/gravalog.h"
#include "localserver/loginfunc.h"
#include "localserver/marketplaceconfig.h"
#include "localserver/marketplaceprodutolocal.h"
#include "localserver/orderreads.h"
#include "localserver/orderwrites.h"
#include "localserver/printcontrol.h"
#include "localserver/printfunctions.h"
#include "localserver/printorder.h"
#include "localserver/referencelists.h"
#include "localserver/serienfe.h"
#include "tst_localharness.h"

using namespace zelmo;
using namespace zelmo::test;
using nlohmann::ordered_json;

namespace {

// Differs from typedPassword, so a failure message shows which of the two got into a log: the one
// kept in the state or the one typed at the login.
const QString operatorPassword = QStringLiteral("Op3r@dor-9");
const QString typedPassword = QStringLiteral("digitada-123");

// Lists the secrets in the forms in which they travel, since masking the plain text alone would
// miss the encoded ones. mid(6) cuts "Basic " off the header value. The operator's password has 10
// bytes, so its Base64 text has 16 characters and ends in "==", which form encoding turns into
// "%3D%3D"; hence both forms are listed.
QStringList secrets()
{
    const QString encoded = QString::fromLatin1(operatorPassword.toUtf8().toBase64());
    return {localUser, localPassword, QString::fromLatin1(localAuthorization.mid(6)), operatorPassword, encoded,
            formEncode(encoded), typedPassword};
}

// The whole request, as a server that repeats what it was sent would put it in its answer.
QByteArray echo(const ServerRequest &request)
{
    QByteArray text = request.method + ' ' + request.target + '\n';
    for (const auto &[key, value] : request.headers)
        text += key + ": " + value + '\n';
    text += request.body;
    // The text goes in twice, as a one-element list and as a plain string, so that it is met by
    // code reading either shape. dump() throws on text that is not UTF-8, so the requests echoed
    // here must be valid UTF-8.
    return QByteArray::fromStdString(ordered_json{{"result", {text.toStdString()}}, {"echo", text.toStdString()}}.dump());
}

// Runs the operations one after another and ignores their results, because what they log is what
// counts, also when they fail. A new operation of the client is covered by the test only once it
// is called here.
QCoro::Task<void> everyOperation(Context &ctx)
{
    const MarketplaceOrder order =
        MarketplaceOrder::fromJson(ordered_json::parse(localFixture("ifood_order_delivery.json").toStdString()));
    // first() needs a non-empty list, so the fixture's first item must have at least one option.
    const MarketPlaceOrderItens item = MarketPlaceOrderItens::fromJson(order.items->first());
    const MarketPlaceItemOptions option = MarketPlaceItemOptions::fromJson(item.options->first());
    MarketPlaceEvents placed;
    placed.code = "PLC";
    placed.orderId = order.id;
    MarketPlaceEvents cancelled = placed;
    cancelled.code = "CAN";
    cancelled.cancelOrigin = "RESTAURANT";
    OrderBase local;
    local.order_id = "o-1";
    local.doc_vinc = "100233";
    const QString orderId = "o-1";
    const QString empty;
    const QString document = "100233";
    const QString port = "COM1";
    const QString kind = "COZINHA";
    const QString copy = "ESPELHO";
    const QString code = "7";
    const QString status = "PRS";
    const QString flag = "V";
    // Passed where a value may be absent, so that those calls run without one.
    const std::optional<QString> none;
    const std::optional<double> price = 12.9;
    const ordered_json ticket = ordered_json::parse(R"([[{"cod_prod":"1"}],[]])");

    co_await getConnectionAddress(ctx);
    co_await getKxServerVersion(ctx);
    co_await GetMarketPlaceConfig::getMarketplaceConfig(ctx);
    co_await PostMarktPlaceConfig::postConfig(ctx, none, flag);
    co_await getLocalProducts(ctx);
    co_await getMarketplaceProd(ctx);
    co_await getPrinters(ctx);
    co_await getBrands(ctx);
    co_await getSerieNFE(ctx);
    co_await postMarketplaceProdutoLocal(ctx, orderId, document, code, price, empty, empty);
    // The test's handler answers this login with operatorPassword in SENHA and the request body in
    // eco, so both passwords come back in one answer.
    co_await postLoginFunc(ctx, code, typedPassword);
    // Has to follow postLoginFunc(): the test starts with no registered secrets, and the login is
    // the first call that is given typedPassword.
    const QString careless = QStringLiteral("login com ") + typedPassword;
    co_await GravaLog::fGravaLog(ctx, careless);   // even a careless caller's line is masked
    co_await postUpdateCodPdv(ctx, orderId, orderId, code, none, orderId);
    co_await postMarketplacePedidos(ctx, placed, order);
    co_await postOrderPgto(ctx, order);
    co_await postMarketplacePedidosItens(ctx, placed, orderId, item);
    co_await postMarketplaceOptionItens(ctx, orderId, item, option);
    co_await updateMarketplacePedidos(ctx, cancelled);
    co_await postUpdateOrderStatus(ctx, orderId, status);
    co_await GetOrders::getOrdersFromLocalBase(ctx);
    co_await GetOrderItems::getOrdersItems(ctx, local);
    co_await GetOrderItems::getOrdersItemsOptions(ctx, local);
    co_await GetOrderPgto::getOrderPgto(ctx, local);
    co_await PrintFunctions::getImprimeCozinhaMarketPlace(ctx, orderId);
    co_await PrintFunctions::getImprimirCozinhaCmdNota(ctx, document);
    co_await PrintFunctions::getImprimirPedidoMarketPlace(ctx, port, orderId);
    co_await PrintFunctions::getImprimirDocumentoFiscal(ctx, port, orderId);
    co_await postGravaComanda(ctx, ticket);
    co_await checkPrintStatus(ctx, document, kind);
    co_await getOrderDoc(ctx, orderId);
    // Called for both kinds, the kitchen ticket and the customer's copy, as each is an order print
    // of its own.
    co_await Functions::printOrder(ctx, local, kind);
    co_await Functions::printOrder(ctx, local, copy);
    // The login above may have replaced it: submit with the operator's own password.
    ctx.state.operatorPassword = operatorPassword;
    co_await DocumentoEletronico::enviarNFE(ctx);
    co_await DocumentoEletronico::consultaNFE(ctx, orderId);
    co_await getNFEFromDoc(ctx, document);
    co_await postUpdateOrderDoc(ctx, orderId, flag, none);
}

// How the stand-in local server answers every request.
enum class Server { Echo200, Echo500, Refused };

} // namespace

// Lets the enum be a column of the test table, which stores its values as QVariant. The macro
// specialises a Qt template and so must stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Server)

class LocalSecretsTest : public QObject {
    Q_OBJECT
private slots:
    // The refusing server has no row with the log posted to it: no log request would arrive there,
    // and the check on their number could not hold.
    void nothingLoggedHoldsASecret_data()
    {
        QTest::addColumn<Server>("server");
        QTest::addColumn<bool>("logOnServer");
        QTest::newRow("answers 200, remote log in memory") << Server::Echo200 << false;
        QTest::newRow("answers 500, remote log in memory") << Server::Echo500 << false;
        QTest::newRow("refused, remote log in memory") << Server::Refused << false;
        QTest::newRow("answers 200, remote log posted to the local server") << Server::Echo200 << true;
        QTest::newRow("answers 500, remote log posted to the local server") << Server::Echo500 << true;
    }
    void nothingLoggedHoldsASecret()
    {
        QFETCH(Server, server);
        QFETCH(bool, logOnServer);
        clearSecrets();   // each run registers what it learns by itself
        LocalHarness h;
        h.state.hostName = "127.0.0.1";
        h.state.clienteCNPJ = "12345678000195";
        h.state.operatorCode = "7";
        h.state.operatorPassword = operatorPassword;
        h.state.selectedPrinterName = "Caixa";
        h.state.selectedPrinterPort = "COM1";
        h.state.pravikData.orderCart = ordered_json::parse(R"({"pedido":{"id":"c1"},"itens":[]})");
        // The login gets its own answer in the 500 run as well, so the passwords are sent back
        // there too. Other requests receive their own echo.
        h.server.setHandler([server](const ServerRequest &request) {
            if (request.path.endsWith("/func_LoginFunc/T"))
                return RecordingServer::json(QByteArray::fromStdString(
                    ordered_json::array({{{"cod_func", "7"}, {"nome", "Marta"}, {"SENHA", operatorPassword.toStdString()},
                                          {"eco", request.body.toStdString()}}})
                        .dump()));
            return RecordingServer::json(echo(request), server == Server::Echo500 ? 500 : 200);
        });
        // No request gets an echo in this run, so what is tested is the text logged about failed
        // connections.
        if (server == Server::Refused)
            h.answer(Answer::refused());
        // Declared after h, whose state and client it uses, and alive until the end of the test
        // because the context keeps a bare pointer to it.
        GravaLog serverLog(h.state, h.http);
        if (logOnServer)
            h.ctx.remoteLog = &serverLog;

        h.run(everyOperation(h.ctx));

        // Joins the console, the remote log kept in memory and the warnings shown to the user, so
        // one loop at the end can search them all.
        QStringList seen = h.console + h.remoteLog.lines + h.dialogs.warnings;
        int posted = 0;
        for (const ServerRequest &request : h.server.requests()) {
            // Of the requests, just the bodies of the log posts are searched. The others have to
            // carry the credentials to do their work.
            if (request.path.endsWith("/savelogapi")) {
                seen << QString::fromUtf8(request.body);
                ++posted;
            }
        }
        // These lower limits keep the test from passing on nothing: a run that broke off early
        // would leave few lines and hence no secret to find.
        if (server != Server::Refused)
            QVERIFY(h.requestCount() > 35);
        if (logOnServer)
            QVERIFY(posted > 20);
        else
            QVERIFY(h.remoteLog.lines.size() > 20);
        // The answers repeated the credentials back: the safety net had work to do.
        if (server != Server::Refused)
            QVERIFY(std::any_of(seen.begin(), seen.end(), [](const QString &line) { return line.contains("***"); }));
        // Compares line by line, so the failure message can show the secret next to the line that
        // held it.
        for (const QString &line : seen)
            for (const QString &secret : secrets())
                QVERIFY2(!line.contains(secret), qPrintable(QStringLiteral("\"%1\" in: %2").arg(secret, line)));
    }
};

QTEST_GUILESS_MAIN(LocalSecretsTest)
#include "tst_localsecrets.moc"
