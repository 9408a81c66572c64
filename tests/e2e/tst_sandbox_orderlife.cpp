// One order's whole life through the sandbox, over HTTP only and in the order the app
// works: placed through the control interface, polled, fetched, written to the local
// server (order, payment, items, options, product links), acknowledged, confirmed,
// ticketed, started, printed, dispatched and concluded, every later event written back
// as a status. The sandbox's state then shows each row and event exactly once.

#include "core/textforms.h"
#include "sandbox/sandbox.h"
#include "sandbox/sandboxclient.h"
#include "support/sandboxrun.h"

#include <QtTest>

using namespace zelmo;
using namespace zelmo::sandbox;
using zelmo::test::RunningSandbox;
using zelmo::test::startSandbox;

namespace {

// Plays the app's part with plain HTTP calls and checks what the sandbox stored. pollAndTakeIn()
// drives the flow: a new order goes through takeIn(), any other event becomes a status row, and
// both reach the local server through localWrite(). An event is acknowledged only after its writes
// succeeded, so a failed intake is repeated by a later poll. Both tests share one sandbox, and the
// first one reads the order at index 0 and expects counts of 1, so it has to run before the second
// places another order. Amounts are sent as text, and a value that is not a number counts as 0.0.
QString money(const Json &value)
{
    return realText(value.is_number() ? value.get<double>() : 0.0);
}

// Follows the keys one level at a time and gives an empty string as soon as a level is not an
// object or lacks the key. Asking a delivery order for takeout, takeoutDateTime is therefore
// harmless.
QString nested(const Json &object, std::initializer_list<const char *> path)
{
    const Json *at = &object;
    for (const char *key : path) {
        if (!at->is_object() || !at->contains(key))
            return QString();
        at = &(*at)[key];
    }
    return textOf(*at);
}

} // namespace

class SandboxOrderLifeTest : public QObject {
    Q_OBJECT

    RunningSandbox m_sandbox;

    SandboxClient &client() { return m_sandbox.client(); }

    // Posts a single row, wrapped in an array as the local server's write calls take it. Status
    // 200 alone is not enough: the result list must also hold the text "777". A refusal is logged
    // with its path and body, because callers pass on only false.
    bool localWrite(const QString &path, const Json &row)
    {
        const HttpAnswer answer = client().localPost(path, Json::array({row}));
        const Json result = answerJson(answer).value("result", Json::array());
        const bool ok = answer.status == 200 && std::find(result.begin(), result.end(), Json("777")) != result.end();
        if (!ok)
            qWarning() << path << answer.status << answer.body;
        return ok;
    }

    // What the app's intake writes for a new order.
    bool takeIn(const Json &order)
    {
        const QString id = textAt(order, "id");
        // An order without a delivery part gets an empty object here, so the address fields below
        // come out as empty text instead of failing.
        const Json delivery = order.value("delivery", Json::object());
        const Json address = delivery.value("deliveryAddress", Json::object());
        // The promised time comes from the delivery part when it has one, otherwise from the
        // takeout part, and is empty if neither holds it.
        const QString promised = delivery.contains("deliveryDateTime") ? textAt(delivery, "deliveryDateTime")
                                                                       : nested(order, {"takeout", "takeoutDateTime"});
        // Only the first benefit is looked at, and from it only the share paid by MERCHANT. An
        // order without benefits keeps "0.0".
        QString merchantShare = QStringLiteral("0.0");
        if (order.contains("benefits"))
            for (const Json &s : order["benefits"][0]["sponsorshipValues"])
                if (s["name"] == "MERCHANT")
                    merchantShare = money(s["value"]);
        // An empty document number leads to a null OBS below; otherwise OBS carries the number
        // after a fixed text.
        const QString document = nested(order, {"customer", "documentNumber"});
        const Json row = {{"api", "ifood"},
                          {"order_id", str(id)},
                          {"order_status", "PLC"},
                          {"data", str(localDayText(textAt(order, "createdAt")))},
                          {"sigla_tipo_pedido", order["orderType"] == "DELIVERY" ? "DLR" : "TKO"},
                          {"cliente_nome", order["customer"]["name"]},
                          {"hora_pedido", str(localMomentText(textAt(order, "createdAt")))},
                          {"num_pedido", order["displayId"]},
                          {"data_entrega", str(localMomentText(promised))},
                          {"ent_cep", str(digitsOnly(textAt(address, "postalCode")))},
                          {"ent_endereco", str(textAt(address, "streetName"))},
                          {"ent_numero", str(textAt(address, "streetNumber"))},
                          {"ent_bairro", str(textAt(address, "neighborhood"))},
                          {"ent_complemento", address.value("complement", Json())},
                          {"ent_cidade", str(textAt(address, "city"))},
                          {"ent_uf", str(textAt(address, "state"))},
                          {"vlr_taxa", str(money(order["total"]["additionalFees"]))},
                          {"vlr_subtotal", str(money(order["total"]["subTotal"]))},
                          {"vlr_entrega", str(money(order["total"]["deliveryFee"]))},
                          {"vlr_desconto", str(money(order["total"]["benefits"]))},
                          {"vlr_total", str(money(order["total"]["orderAmount"]))},
                          {"entregue_pelo", str(textAt(delivery, "deliveredBy"))},
                          {"cod_coleta", str(textAt(delivery, "pickupCode"))},
                          {"cliente_cpf", str(document)},
                          {"OBS", document.isEmpty() ? Json() : Json(str("Incluir CPF na nota fiscal: " + document))},
                          {"localizador", str(nested(order, {"customer", "phone", "localizer"}))},
                          {"vlr_desconto_merchant", str(merchantShare)}};
        // Each failed write ends the intake at once and leaves the rows already written in place.
        // The caller then does not acknowledge the event, and the next intake sends every row
        // again from the start, so the server must replace rows with the same keys and not add to
        // them.
        if (!localWrite("/func_PostMarketplacePedidos/T", row))
            return false;
        // Only the first payment method is recorded, as pgto_id "1", while the amounts are the
        // order's prepaid and pending totals.
        const Json &method = order["payments"]["methods"][0];
        if (!localWrite("/func_PostMarketplacePedidosPgto/T",
                        {{"api", "ifood"}, {"order_id", str(id)}, {"pgto_id", "1"}, {"metodo", "DINHEIRO"},
                         {"tipo", method["type"]}, {"bandeira", ""},
                         {"valor_pago", str(money(order["payments"]["prepaid"]))},
                         {"valor_pendente", str(money(order["payments"]["pending"]))},
                         {"valor_troco", "0"}}))
            return false;
        // The links are read once, before the item loop, so links written inside the loop are not
        // seen by linked().
        const Json links = answerJson(client().localGet("/func_GetMarketplaceProdutos/T/*"));
        // A link with cod_prod "0" counts as no link. An item without an external code is stored
        // with just that value, so its product is posted again with the next order that has it.
        auto linked = [&](const Json &line) {
            for (const Json &link : links)
                if (link["id_produto"] == line["id"] && link["cod_prod"] != "0")
                    return true;
            return false;
        };
        for (const Json &item : order["items"]) {
            const int quantity = item["quantity"].get<int>();
            // item_id takes the line's uniqueId and item_code, further down, the product's id, so
            // two lines of the same product stay apart. Without an external code cod_pdv is null
            // here, whereas option rows send empty text.
            Json itemRow = {{"api", "ifood"}, {"order_id", str(id)}, {"item_id", item["uniqueId"]},
                            {"cod_pdv", item.value("externalCode", Json())}, {"descricao", item["name"]},
                            {"quantidade", quantity}};
            if (!textAt(item, "observations").isEmpty())
                itemRow["obs"] = item["observations"];
            itemRow["vlr_preco_unitario"] = str(money(item["unitPrice"]));
            itemRow["vlr_preco_total"] = str(money(item["price"]));
            itemRow["item_code"] = item["id"];
            if (!localWrite("/func_PostMarketplacePedidosItens/T", itemRow))
                return false;
            // For a linked product the && stops before the write, so an existing link is not
            // overwritten.
            if (!linked(item) && !localWrite("/func_PostMarketplaceProdutos/T",
                            {{"api", "ifood"}, {"id_produto", item["id"]}, {"descricao", item["name"]},
                             {"cod_prod", item.value("externalCode", "0")},
                             {"vlr_preco_market", str(money(item["unitPrice"]))}}))
                return false;
            for (const Json &option : item.value("options", Json::array())) {
                // Options go to the same call as items and are tied to their item by
                // item_id_principal. Their quantity and total are per unit of the item, so both
                // are multiplied: an item of quantity 2 with an option of quantity 3 and price 1.5
                // gives quantity 6 and total 3, while the unit price stays as it is.
                Json optionRow = {{"api", "ifood"}, {"order_id", str(id)}, {"item_id", option["id"]},
                                  {"item_id_principal", item["uniqueId"]}, {"cod_pdv", option.value("externalCode", "")},
                                  {"descricao", option["name"]},
                                  {"quantidade", option["quantity"].get<int>() * quantity},
                                  {"vlr_preco_unitario", str(money(option["unitPrice"]))},
                                  {"vlr_preco_total", str(realText(option["price"].get<double>() * quantity))},
                                  {"item_code", option["id"]}};
                if (!localWrite("/func_PostMarketplacePedidosItens/T", optionRow))
                    return false;
            }
        }
        return true;
    }

    // Polls once and takes every event in as the app does; answers the codes taken.
    QStringList pollAndTakeIn()
    {
        QStringList taken;
        const HttpAnswer answer = client().poll();
        // Status 204 means no events are waiting, so there is no list to read.
        if (answer.status == 204)
            return taken;
        for (const Json &event : answerJson(answer)) {
            const QString code = textAt(event, "code");
            const QString orderId = textAt(event, "orderId");
            bool written = false;
            if (code == QLatin1String("PLC")) {
                // The event names only the order; its contents have to be fetched before they can
                // be written.
                const Json order = answerJson(client().ifoodGet("/order/v1.0/orders/" + orderId));
                written = takeIn(order);
            } else {
                // A status row carries only the keys and the new status, and relies on the local
                // server keeping the other columns of the stored order.
                Json status = {{"api", "ifood"}, {"order_id", str(orderId)}, {"order_status", str(code)}};
                // The flag is set for any cancellation that has metadata; what the metadata says
                // is not looked at.
                if (code == QLatin1String("CAN") && event.contains("metadata"))
                    status["flg_canc_origem"] = "C";
                written = localWrite("/func_PostMarketplacePedidos/T", status);
            }
            // The order of the two conditions matters: a failed write skips the acknowledgment, so
            // the event comes again with a later poll. The code is reported only if the
            // acknowledgment itself was accepted with 202.
            if (written
                && client().ifoodPost("/order/v1.0/events/acknowledgment", Json::array({{{"id", event["id"]}}})).status == 202)
                taken << code;
        }
        return taken;
    }

    // Reads the status back from the local server through a filter on the order id. Empty text
    // means that no row was found.
    QString localStatus(const QString &orderId)
    {
        const Json rows = answerJson(client().localGet("/func_GetMarketplacePedidos/T/*/(order_Id='" + orderId + "')"));
        return rows.empty() ? QString() : textAt(rows[0], "order_status");
    }

private slots:
    void initTestCase()
    {
        SandboxOptions options;
        options.unregistered = true;
        m_sandbox = startSandbox(options);
        // When this fails Qt Test skips the test functions, so they can count on a running
        // sandbox.
        QVERIFY(m_sandbox);
    }

    void oneOrderFromPlacementToConclusion()
    {
        // Three items, a document number and a discount make the intake fill the columns that a
        // plain order would leave empty or at zero.
        const Json placed = client().placeOrder({{"type", "DELIVERY"}, {"payment", "CASH"}, {"items", 3}, {"cpf", true},
                                                 {"discount", true}, {"deliveredBy", "MERCHANT"}});
        const QString id = textAt(placed, "orderId");
        QVERIFY(!id.isEmpty());

        // Intake. A first attempt fails half-way (the local server refuses the item
        // writes), so the event stays unacknowledged and is taken in again later.
        QCOMPARE(client().control("POST", "/faults", Json{{"service", "local"}, {"status", 500}, {"count", 1},
                                                          {"pathPrefix", "/datasnap/rest/TZelmoFood/func_PostMarketplacePedidosItens"}}).status,
                 200);
        // The order row and its payment are stored before the item write is refused. The list is
        // empty because the event was not acknowledged.
        QCOMPARE(pollAndTakeIn(), QStringList());
        // The fault was set for one request, so the same event now goes through. The order and
        // payment are written a second time, which the row counts at the end must not show.
        QCOMPARE(pollAndTakeIn(), QStringList{"PLC"});
        // Status 204 shows that the acknowledged event has left the queue.
        QCOMPARE(client().poll().status, 204);
        QCOMPARE(localStatus(id), QStringLiteral("PLC"));

        // Accept: confirm at iFood; the status arrives with the next poll.
        const QString order = "/order/v1.0/orders/" + id;
        // 202 means the request was accepted; the local row still says PLC until the CFM event has
        // been polled and written.
        QCOMPARE(client().ifoodPost(order + "/confirm").status, 202);
        QCOMPARE(pollAndTakeIn(), QStringList{"CFM"});
        QCOMPARE(localStatus(id), QStringLiteral("CFM"));

        // Start of preparation in kitchen-ticket mode: the ticket first, then iFood.
        const Json row = answerJson(client().localGet("/func_GetMarketplacePedidos/T/*/(order_Id='" + id + "')"))[0];
        const QString when = textAt(row, "hora_pedido");
        // The ticket number is the order number plus 100000, so order 1234 gets ticket 101234.
        const QString ticket = QString::number(textAt(row, "num_pedido").toInt() + 100000);
        // The order's moment is split at the first space: the part before it is the date, and the
        // first five characters after it the time, so 18:45:10 becomes 18:45.
        const Json header = {{"NUM_COMANDA", str(ticket)}, {"DATA", str(when.section(' ', 0, 0))},
                             {"HORA", str(when.section(' ', 1).left(5))}, {"OBS", str("PEDIDO VIA IFOOD - " + textAt(row, "num_pedido"))},
                             {"CHK_BAIXA", "F"}, {"COD_LOJA", "1"}, {"FLG_TIPO_DOC", "C"}, {"ORDER_ID", str(id)},
                             {"API", "ifood"}, {"CNPJ_CPF", row["cliente_cpf"]}};
        // The line repeats the header's ticket number, date and time; the number is what ties the
        // two together.
        const Json line = {{"NUM_COMANDA", str(ticket)}, {"DATA", header["DATA"]}, {"HORA", header["HORA"]}, {"CHK_BAIXA", "F"},
                           {"COD_LOJA", "1"}, {"COD_PROD", "1001"}, {"CHK_PRECO_COMANDA", "T"}, {"ACRESCIMO", "0"},
                           {"obs", "\n\nDesc. Ifood: X-Burguer\nQtde Ifood: 1"}, {"FLG_STATUS_PREPARO", "F"},
                           {"VLR_QTDE", "1"}, {"VLR_PRECO", "24.9"}, {"VLR_TOTAL", "24.9"}};
        // The body is an array of two lists, first the headers and then the lines, here with one
        // entry each.
        const HttpAnswer stored = client().localPost("/func_InserirComanda/T", Json::array({Json::array({header}), Json::array({line})}));
        QCOMPARE(answerJson(stored)["result"], Json::array({"777"}));
        QCOMPARE(client().ifoodPost(order + "/startPreparation").status, 202);
        // PRS is written at once, without waiting for the event. The poll further down brings the
        // same status and writes it again, which must change nothing.
        QVERIFY(localWrite("/func_PostMarketplacePedidos/T", {{"api", "ifood"}, {"order_id", str(id)}, {"order_status", "PRS"}}));
        // No write in this test sends doc_vinc, so a value here was filled in by the local server.
        // It is read after the ticket is stored because the kitchen print needs it.
        const QString document = textAt(answerJson(client().localGet("/func_GetMarketplacePedidos/T/*/(order_Id='" + id + "')"))[0], "doc_vinc");
        QVERIFY(!document.isEmpty());
        // An answer of "[]" would mean that nothing was printed. This call and the next one
        // account for the two prints counted at the end.
        QVERIFY(client().localGet("/func_imprimirCozinhaDoc/T/0/" + document + "/1").rawBody != "[]");
        QVERIFY(client().localGet("/func_ImprimePedidoMarketplace/T/USB001/IFOOD/" + id).rawBody != "[]");
        QCOMPARE(pollAndTakeIn(), QStringList{"PRS"});

        // Dispatch, then the courier delivers.
        QCOMPARE(client().ifoodPost(order + "/dispatch").status, 202);
        QCOMPARE(pollAndTakeIn(), QStringList{"DSP"});
        // Delivery is not an action of the app, so the control interface concludes the order; the
        // app learns of it only through the CON event.
        QCOMPARE(client().control("POST", "/orders/" + id + "/conclude").status, 200);
        QCOMPARE(pollAndTakeIn(), QStringList{"CON"});
        QCOMPARE(client().poll().status, 204);

        // Nothing lost, nothing doubled.
        const Json state = client().state();
        // Index 0 is right only while this is the sandbox's single order.
        const Json details = state["ifood"]["orders"][0]["details"];
        const Json local = state["local"];
        // The order was written twice during intake and once more for each later status, yet it
        // must remain one row.
        QCOMPARE(local["counts"]["orders"], Json(1));
        QCOMPARE(local["counts"]["paymentRows"], Json(1));
        QCOMPARE(local["counts"]["tickets"], Json(1));
        const Json stored0 = local["orders"][0];
        QCOMPARE(textAt(stored0, "order_id"), id);
        QCOMPARE(textAt(stored0, "order_status"), QStringLiteral("CON"));
        QCOMPARE(textAt(stored0, "doc_vinc"), document);
        QCOMPARE(textAt(stored0, "num_pedido"), textAt(placed, "displayId"));
        QCOMPARE(stored0["OBS"], Json(str("Incluir CPF na nota fiscal: " + nested(details, {"customer", "documentNumber"}))));
        // The stored amount is compared with the canonical form of the number, because the local
        // server may hold it in another spelling than the text that was sent.
        QCOMPARE(textAt(stored0["payment"], "valor_pendente"), QString(canonicalNumber(money(details["payments"]["pending"]))));
        QCOMPARE(stored0["items"].size(), details["items"].size());
        size_t options = 0;
        // Items are compared by position, so the local server must also keep them in the order in
        // which they were written.
        for (size_t i = 0; i < details["items"].size(); ++i) {
            const Json &want = details["items"][i];
            const Json &got = stored0["items"][i];
            QCOMPARE(got["item_id"], want["uniqueId"]);
            QCOMPARE(got["options"].size(), want.value("options", Json::array()).size());
            options += got["options"].size();
        }
        // Item and option rows are sent through the same call but counted apart, so an option
        // stored as an item would show up in both counts.
        QCOMPARE(local["counts"]["optionRows"], Json(options));
        QCOMPARE(local["counts"]["itemRows"], Json(details["items"].size()));

        QStringList acknowledged;
        for (const Json &e : state["ifood"]["events"]["acknowledged"])
            acknowledged << textAt(e, "code");
        // The list checks order as well as number: PLC was polled twice but may appear only once,
        // since only its second intake was acknowledged.
        QCOMPARE(acknowledged, (QStringList{"PLC", "CFM", "PRS", "DSP", "CON"}));
        QCOMPARE(state["ifood"]["events"]["pending"].size(), size_t(0));
        QCOMPARE(textAt(state["ifood"]["orders"][0], "status"), QStringLiteral("CON"));
        QCOMPARE(local["prints"].size(), size_t(2));
    }

    // Follows a takeout order that the customer cancels, and shows that the cancellation changes
    // the stored row without wiping what the intake wrote.
    void customerCancellationReachesTheLocalServer()
    {
        const QString id = textAt(client().placeOrder({{"type", "TAKEOUT"}}), "orderId");
        QCOMPARE(pollAndTakeIn(), QStringList{"PLC"});
        // The control interface acts as the customer here, so the app's side learns of the
        // cancellation from the next poll.
        QCOMPARE(client().control("POST", "/orders/" + id + "/cancel", Json{{"origin", "CONSUMER"}}).status, 200);
        QCOMPARE(pollAndTakeIn(), QStringList{"CAN"});
        const Json row = answerJson(client().localGet("/func_GetMarketplacePedidos/T/*/(order_Id='" + id + "')"))[0];
        QCOMPARE(row["order_status"], Json("CAN"));
        QCOMPARE(row["flg_canc_origem"], Json("C"));
        // The status row for CAN did not send this column, so TKO proves that the intake's values
        // were kept.
        QCOMPARE(row["sigla_tipo_pedido"], Json("TKO"));
        // A takeout order has no delivery address, and the intake stores that as empty text, not
        // null.
        QCOMPARE(row["ent_endereco"], Json(""));
    }
};

// Runs with a core application only: HTTP and child processes need an event loop but no display.
QTEST_GUILESS_MAIN(SandboxOrderLifeTest)
#include "tst_sandbox_orderlife.moc"
