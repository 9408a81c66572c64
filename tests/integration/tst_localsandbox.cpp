// The local server client end to end against the sandbox's local server: the link and the
// reference data after the real start-up chain, an iFood order written at intake and read
// back through every stage, prints, an electronic invoice from submission to link, and a
// fault injected through the control interface.

#include "ifood/marketplaceauth.h"
#include "ifood/marketplaceevents.h"
#include "ifood/orderdetails.h"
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
#include "maker/appversion.h"
#include "maker/devicelookup.h"
#include "maker/ifoodconfig.h"
#include "maker/kxapitoken.h"
#include "maker/kxserverconfig.h"
#include "sandbox/sandbox.h"
#include "sandbox/sandboxclient.h"
#include "support/machineidfile.h"
#include "support/sandboxrun.h"
#include "tst_localharness.h"

#include <QFile>
#include <QTemporaryDir>

using namespace zelmo;
using namespace zelmo::test;
using namespace zelmo::sandbox;
using nlohmann::ordered_json;

// One sandbox serves all the tests, while the client side is built anew for each: init() resets
// the sandbox and runs startUp(), and cleanup() drops the harness. A test therefore finds no
// orders, links or warnings of another one and can run alone.
class LocalSandboxTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Declared after m_dir, so it is destroyed first and the directory holding its machine id file
    // outlives it.
    RunningSandbox m_sandbox;
    std::unique_ptr<LocalHarness> m_h;

    // These three shortcuts dereference m_h, so they are valid just between startUp() and
    // cleanup().
    LocalHarness &h() { return *m_h; }
    AppState &state() { return m_h->state; }
    Context &ctx() { return m_h->ctx; }

    // The workstation's start-up chain up to the local server's address.
    void startUp()
    {
        // A failing QVERIFY or QCOMPARE here merely returns from startUp(). That is enough because
        // init() calls it last, and Qt Test skips the test function once init() has failed.
        m_h = std::make_unique<LocalHarness>();
        h().http.setTimeScale(1.0);
        // Copies the sandbox's hosts and credentials into the state by key name. A key without a
        // branch here is dropped silently, so a new setting of the sandbox needs its own line.
        for (const auto &[key, value] : m_sandbox->configValues()) {
            if (key == "ifoodApiHost") state().ifoodApiHost = value;
            else if (key == "ifoodClientId") state().ifoodClientId = value;
            else if (key == "ifoodClientSecret") state().ifoodClientSecret = value;
            else if (key == "ifoodGrantType") state().ifoodGrantType = value;
            else if (key == "registryServerUrl") state().registryServerUrl = value;
            else if (key == "cloudApiUrl") state().cloudApiUrl = value;
            else if (key == "cloudLoginEmail") state().cloudLoginEmail = value;
            else if (key == "cloudLoginPassword") state().cloudLoginPassword = value;
            else if (key == "serverClass") state().serverClass = value;
        }
        // Must come before the first request, as the sandbox's certificates are checked against
        // this CA.
        QVERIFY(h().http.addTrustedCaFile(m_sandbox->caFile()));
        state().deviceId = m_sandbox->machineId();
        state().appVersion = "1.0.0.1";
        // Emptied so that a connection value found here later can only have come from the chain
        // below.
        state().serverAddress.clear();
        state().hostName.reset();
        state().port.reset();
        state().userNameAuth.reset();
        state().passwordAuth.reset();
        h().run(reqServerAppVersion(ctx()));
        QCOMPARE(h().run(checkDeviceRegistered(ctx())), DeviceRegistration::Registered);
        QVERIFY(h().run(getKXServerAuth(ctx())));
        // getToken() gives no result to check. A missing token shows two steps further on, where
        // getIfoodConfig() sends it in its Authorization header.
        h().run(KxApiToken::getToken(ctx()));
        QVERIFY(h().run(getKXServerConfig(ctx())));
        QVERIFY(h().run(getIfoodConfig(ctx())));
        // An empty text means that no address was found. The function returns the address and the
        // caller has to store it, which the local server calls after this rely on.
        const QString address = h().run(getConnectionAddress(ctx()));
        QVERIFY(!address.isEmpty());
        state().serverAddress = address;
        // Drops what the start-up logged, so that the tests' checks on the remote log see their
        // own lines alone.
        h().remoteLog.lines.clear();
    }

    // A new iFood order placed at the sandbox, fetched in full as the intake does.
    std::pair<MarketPlaceEvents, MarketplaceOrder> newOrder(const Json &recipe)
    {
        // The result is not checked here: without a valid login no matching event turns up, and
        // the empty pair at the end reports it.
        h().run(getMarkeplaceAuth(ctx()));
        const QString orderId = textAt(m_sandbox.client().placeOrder(recipe), "orderId");
        // Asked after the order is placed, otherwise its event could not be in the answer.
        h().run(getMarketplaceEvents(ctx()));
        for (const MarketPlaceEvents &event : state().marketPlaceData.marketPlaceEvents) {
            // The list can hold other orders and other codes, so both the id and the "PLC" code
            // must match before the details are fetched.
            if (event.orderId == orderId && event.code == QStringLiteral("PLC")) {
                const OrderDetails details = h().run(getOrderDetails(ctx(), event));
                return {event, details.order};
            }
        }
        // No such event: the order in this pair has no id, which is why the callers check order.id
        // before they use it.
        return {};
    }

    // The intake's writes for one order: order, payment, every item and option.
    bool writeOrder(const MarketPlaceEvents &event, const MarketplaceOrder &order)
    {
        // The payment is not sent if the order itself fails. The first failure ends the whole
        // intake and leaves what was already written in place.
        if (!h().run(postMarketplacePedidos(ctx(), event, order)) || !h().run(postOrderPgto(ctx(), order)))
            return false;
        // A missing item list counts as an empty one, and so does a missing option list below.
        // Both hold raw JSON, converted one entry at a time.
        for (const ordered_json &raw : order.items.value_or(QList<ordered_json>{})) {
            const MarketPlaceOrderItens item = MarketPlaceOrderItens::fromJson(raw);
            if (!h().run(postMarketplacePedidosItens(ctx(), event, *order.id, item)))
                return false;
            // Options go after their item, whose data they are posted with.
            for (const ordered_json &rawOption : item.options.value_or(QList<ordered_json>{}))
                if (!h().run(postMarketplaceOptionItens(ctx(), *order.id, item, MarketPlaceItemOptions::fromJson(rawOption))))
                    return false;
        }
        return true;
    }

    // Returns a pointer into the list that was passed in, or null when the id is absent. Reloading
    // the orders can invalidate it, so callers search again after each load or copy the order
    // first.
    const OrderBase *find(const QList<OrderBase> &list, const QString &orderId)
    {
        for (const OrderBase &order : list)
            if (order.order_id == orderId)
                return &order;
        return nullptr;
    }

private slots:
    void initTestCase()
    {
        SandboxOptions options;
        // The file has to exist before the sandbox starts, since its path is one of the start
        // options. An empty path means it could not be written.
        options.machineIdFile = test::writeMachineIdFile(m_dir.path(), "{7A1B2C3D-0000-4D5E-8F90-ABCDEF012345}");
        QVERIFY(!options.machineIdFile.isEmpty());
        m_sandbox = startSandbox(options);
        QVERIFY(m_sandbox);
    }

    // Faults are removed by a call of their own. faultedLocalServer() leaves its fault active, and
    // with it the next startUp() would get an empty address and fail.
    void init()
    {
        QCOMPARE(m_sandbox.client().control("POST", "/reset").status, 200);
        QCOMPARE(m_sandbox.client().control("DELETE", "/faults").status, 200);
        startUp();
    }

    void cleanup() { m_h.reset(); }

    void linkAndReferenceData()
    {
        QVERIFY(h().run(getKxServerVersion(ctx())));
        QVERIFY(h().run(GetMarketPlaceConfig::getMarketplaceConfig(ctx())));
        QVERIFY(!state().operationType.isEmpty());
        QVERIFY(h().run(getLocalProducts(ctx())));
        QVERIFY(!state().pravikData.localProducts.isEmpty());
        QVERIFY(h().run(getMarketplaceProd(ctx())));
        QVERIFY(h().run(getPrinters(ctx())));
        QVERIFY(h().run(getBrands(ctx())));
        QVERIFY(!state().pravikData.brandsList.isEmpty());
        // COD_BANDEIRAS is optional in the type, but each brand the sandbox delivers must have it.
        for (const Brands &brand : state().pravikData.brandsList)
            QVERIFY(brand.COD_BANDEIRAS);
        // Judged by the series left in the state, not by what the call returns.
        h().run(getSerieNFE(ctx()));
        QVERIFY(!state().serieNFE.isEmpty());

        // A changed configuration is read back.
        QVERIFY(h().run(PostMarktPlaceConfig::postConfig(ctx(), QStringLiteral("4"), QStringLiteral("V"))));
        QVERIFY(h().run(GetMarketPlaceConfig::getMarketplaceConfig(ctx())));
        QCOMPARE(state().operationType, QString("V"));
        QCOMPARE(state().brandCode, QString("4"));

        // A product link written, then found in the reloaded links; written again, changed.
        const QString code = state().pravikData.localProducts.first().cod_prod;
        QVERIFY(h().run(postMarketplaceProdutoLocal(ctx(), "item-e2e", "Item de teste", code, 12.9)));
        QVERIFY(h().run(postMarketplaceProdutoLocal(ctx(), "item-e2e", "Item de teste", "0", 13.5)));
        QVERIFY(h().run(getMarketplaceProd(ctx())));
        const auto &links = state().pravikData.markeplaceProdLocal;
        // find_if() stops at the first row with this id, so an old row still standing ahead of the
        // new one would fail the two checks below.
        const auto link = std::find_if(links.begin(), links.end(), [](const auto &l) { return l.idProduto == "item-e2e"; });
        QVERIFY(link != links.end());
        QCOMPARE(link->codProd, QString("0"));
        // Sent as the number 13.5 and read back as text.
        QCOMPARE(link->vlrPrecoMarket, QString("13.5"));

        // Operator login, right and wrong.
        QVERIFY(h().run(postLoginFunc(ctx(), "1", "1234")));
        QCOMPARE(state().operatorName, QString("Ana Souza"));
        QVERIFY(!h().run(postLoginFunc(ctx(), "1", "errada")));
        // Comparing the whole list also proves that the correct login before it raised no warning.
        QCOMPARE(h().dialogs.warnings, QStringList{loginWrongCredentialsMessage});

        // The remote log is written at the local server.
        GravaLog log(state(), h().http);
        // The harness's own remote log just collects lines in memory, so a GravaLog is built here
        // to make a real request. Its success shows as a line on the console.
        h().run(log.write(QStringLiteral("Endereço de acesso: ") + state().serverAddress));
        QVERIFY(h().console.contains("Log Gravado com sucesso"));
    }

    // Follows one delivery order from the accepted list through preparation to the finished list.
    // The lists are reloaded after the changes, so the checks see what the local server stored and
    // not what the client assumed.
    void orderThroughItsStages()
    {
        const auto [event, order] = newOrder(Json{{"type", "DELIVERY"}, {"items", 2}, {"payment", "CREDIT"}, {"cpf", true}});
        QVERIFY(order.id);
        QVERIFY(writeOrder(event, order));

        QVERIFY(h().run(GetOrders::getOrdersFromLocalBase(ctx())));
        const OrderBase *stored = find(state().marketPlaceData.acceptedOrders, *order.id);
        QVERIFY(stored);
        QCOMPARE(stored->order_status, QString("PLC"));
        QCOMPARE(stored->num_pedido, *order.displayId);
        // The stored codes differ from iFood's: DELIVERY in the recipe comes back as DLR, and
        // further down the CREDIT payment as CREDITO.
        QCOMPARE(stored->sigla_tipo_pedido, QString("DLR"));
        // The time must come back day first; a text in another layout, such as 2024-01-31, gives
        // an invalid QDateTime.
        QVERIFY(QDateTime::fromString(stored->hora_pedido, "dd/MM/yyyy HH:mm:ss").isValid());
        QVERIFY(!state().loadingAcceptTab);

        // A copy, because stored points into a list that a later load can replace.
        const OrderBase copy = *stored;
        QVERIFY(h().run(GetOrderItems::getOrdersItems(ctx(), copy)));
        // Runs after getOrdersItems(), since the options are looked for below inside the rows
        // which that call loaded.
        h().run(GetOrderItems::getOrdersItemsOptions(ctx(), copy));
        QCOMPARE(state().marketPlaceData.orderItems.size(), order.items->size());
        for (qsizetype i = 0; i < order.items->size(); ++i) {
            const MarketPlaceOrderItens item = MarketPlaceOrderItens::fromJson(order.items->at(i));
            const auto &items = state().marketPlaceData.orderItems;
            // Matched by uniqueId, so the rows may come back in a different order from the items.
            const auto it = std::find_if(items.begin(), items.end(), [&](const auto &row) { return row.item_id == item.uniqueId; });
            QVERIFY(it != items.end());
            QCOMPARE(it->options.size(), item.options.value_or(QList<ordered_json>{}).size());
        }
        const auto payment = h().run(GetOrderPgto::getOrderPgto(ctx(), copy));
        QVERIFY(payment);
        QCOMPARE(payment->metodo, QString("CREDITO"));

        // Later events and the staff's steps move it through the lists.
        MarketPlaceEvents confirmed = event;
        // The same event with another code stands for the later one, as the order id is all that
        // has to agree.
        confirmed.code = "CFM";
        QVERIFY(h().run(updateMarketplacePedidos(ctx(), confirmed)));
        QVERIFY(h().run(postUpdateOrderStatus(ctx(), *order.id, "PRS")));
        QVERIFY(h().run(GetOrders::getOrdersFromLocalBase(ctx())));
        // Checked in both lists, so that an order shown twice is caught as well.
        QVERIFY(!find(state().marketPlaceData.acceptedOrders, *order.id));
        QVERIFY(find(state().marketPlaceData.preparingOrders, *order.id));
        MarketPlaceEvents cancelled = event;
        cancelled.code = "CAN";
        cancelled.cancelOrigin = "RESTAURANT";
        QVERIFY(h().run(updateMarketplacePedidos(ctx(), cancelled)));
        QVERIFY(h().run(GetOrders::getOrdersFromLocalBase(ctx())));
        const OrderBase *finished = find(state().marketPlaceData.finishedOrders, *order.id);
        QVERIFY(finished);
        // The origin RESTAURANT is stored as the flag "M".
        QCOMPARE(finished->flg_canc_origem, QString("M"));
        QVERIFY(h().dialogs.warnings.isEmpty());
    }

    void printsAndInvoice()
    {
        const auto [event, order] = newOrder(Json{{"type", "TAKEOUT"}, {"items", 1}, {"payment", "PIX"}});
        QVERIFY(order.id);
        QVERIFY(writeOrder(event, order));
        QVERIFY(h().run(getPrinters(ctx())));
        // The port is optional; a printer without one gives an empty text.
        const QString port = state().pravikData.printers.first().PORTA_IMPRESSAO.value_or("");

        QVERIFY(h().run(PrintFunctions::getImprimeCozinhaMarketPlace(ctx(), *order.id)));
        QVERIFY(h().run(PrintFunctions::getImprimirPedidoMarketPlace(ctx(), port, *order.id)));
        // A port that no printer has must come back as false.
        QVERIFY(!h().run(PrintFunctions::getImprimirPedidoMarketPlace(ctx(), "PORTA-INEXISTENTE", *order.id)));
        // printOrder() takes no printer as a parameter, so the selection is put into the state
        // before it is called.
        state().operationType = "V";
        state().selectedPrinterName = state().pravikData.printers.first().DESCRICAO;
        state().selectedPrinterPort = port;
        QVERIFY(h().run(GetOrders::getOrdersFromLocalBase(ctx())));
        OrderBase stored = *find(state().marketPlaceData.acceptedOrders, *order.id);
        QVERIFY(h().run(Functions::printOrder(ctx(), stored, "ESPELHO")));
        // The notice of success arrives in the same list as the warnings, so its text is what
        // tells them apart.
        QCOMPARE(h().dialogs.warnings.last(), Functions::printCopySentMessage);

        // The invoice: submitted in the operator's name, polled until decided, linked, printed.
        QVERIFY(h().run(postLoginFunc(ctx(), "1", "1234")));
        QVERIFY(h().run(getLocalProducts(ctx())));
        // "E2E" and 29 zeros make an id of 32 characters.
        const QString cart = "E2E" + QString("0").repeated(29);
        // The additional braces make itens and forma_pag lists with one object each, while pedido
        // is a plain object. Its id is the key by which the invoice is asked for below.
        state().pravikData.orderCart = ordered_json{
            {"itens", {{{"codigo", state().pravikData.localProducts.first().cod_prod.toStdString()}, {"qtde", 1}}}},
            {"forma_pag", {{{"forma", "PIX"}, {"valor", "10.0"}}}},
            {"pedido", {{"id", cart.toStdString()}, {"total_geral", "10.0"}}},
            {"json_config", ordered_json::object()}};
        QVERIFY(h().run(DocumentoEletronico::enviarNFE(ctx())));
        std::optional<CarrinhoNFE> record;
        // At most ten questions. Each must return a record, even while the invoice is undecided,
        // and "C" ends the loop. Without it the comparison after the loop fails.
        for (int asked = 0; asked < 10; ++asked) {
            record = h().run(DocumentoEletronico::consultaNFE(ctx(), cart));
            QVERIFY(record);
            if (record->status_envio == "C")
                break;
        }
        QCOMPARE(record->status_envio, QString("C"));
        QVERIFY(!record->cod_vnd_nota.isEmpty());
        // The result is not checked, as reading the link back on the next line proves the write.
        h().run(postUpdateOrderDoc(ctx(), *order.id, "V", record->cod_vnd_nota));
        QCOMPARE(h().run(getOrderDoc(ctx(), *order.id)), record->cod_vnd_nota);
        const CarrinhoNFE issued = h().run(getNFEFromDoc(ctx(), record->cod_vnd_nota));
        // Closes the circle: the order gives the document number, and that number gives the
        // invoice with the cart id it was submitted under.
        QCOMPARE(issued.id, cart);
        QVERIFY(h().run(PrintFunctions::getImprimirDocumentoFiscal(ctx(), port, *issued.id)));
        // Covers the whole test since startUp(), so even the print refused for the unknown port
        // may not have logged a "Falha".
        QVERIFY(h().remoteLog.lines.filter("Falha").isEmpty());
    }

    void faultedLocalServer()
    {
        QVERIFY(h().run(getPrinters(ctx())));
        // A copy taken before the fault, to compare with what is left after the failed load.
        const auto printers = state().pravikData.printers;
        // The empty prefix fits any path, and with count 0 the fault does not run out: all three
        // calls below meet it.
        QCOMPARE(m_sandbox.client().control("POST", "/faults",
                                   Json{{"service", "local"}, {"pathPrefix", ""}, {"status", 500}, {"body", "falha simulada"}, {"count", 0}})
                     .status,
                 200);
        QVERIFY(!h().run(getPrinters(ctx())));
        // A failed load keeps the earlier list instead of emptying it.
        QCOMPARE(state().pravikData.printers.size(), printers.size());
        QVERIFY(h().remoteLog.lines.contains("falha simulada"));
        QVERIFY(!h().run(getKxServerVersion(ctx())));
        // The address is not handed out while the local server answers with errors, although
        // startUp() found it a moment ago.
        QCOMPARE(h().run(getConnectionAddress(ctx())), QString());
    }
};

// No window is opened, so a QCoreApplication is enough. The .moc include has to follow because the
// Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(LocalSandboxTest)
#include "tst_localsandbox.moc"
