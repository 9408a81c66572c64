// The local order store against a recording loopback server: the rows written at intake
// and on later events, the day's order lists, one order's items with their options, and
// its payment row.

#include "localserver/orderreads.h"
#include "localserver/orderwrites.h"
#include "tst_localharness.h"

#include <ctime>

using namespace zelmo;
using namespace zelmo::test;
using nlohmann::ordered_json;

namespace {

// Parses the fixture afresh on each call, so one test cannot change another's order. The literals
// expected further down, such as number 4821, item line-1 and the paid 58.89, have to agree with
// that file; change both together.
MarketplaceOrder deliveryOrder()
{
    return MarketplaceOrder::fromJson(ordered_json::parse(localFixture("ifood_order_delivery.json").toStdString()));
}

// The default order id is the one expected in the log line and bodies built from deliveryOrder(),
// so an event made with the code alone belongs to that order. The event id ev-1 is a filler that
// appears in none of the expected bodies.
MarketPlaceEvents pollEvent(const QString &code, const QString &orderId = "7f3c1e2a-1b2c-4d5e-8f90-123456789abc",
                        const QString &cancelOrigin = {})
{
    MarketPlaceEvents e;
    e.id = "ev-1";
    e.code = code;
    e.orderId = orderId;
    e.cancelOrigin = cancelOrigin;
    return e;
}

// ordered_json keeps the keys in the order they were read, so parsing and dumping takes out only
// the layout. Comparisons against the result therefore still fail when a writer changes the order
// of its keys.
QString compact(const QByteArray &json)
{
    return QString::fromStdString(ordered_json::parse(json.toStdString()).dump());
}

OrderBase orderWithId(const QString &id)
{
    OrderBase order;
    order.order_id = id;
    return order;
}

// Both answers arrive with status 200, so a writer can tell stored from refused only by the value
// inside the result list: 777 counts as stored and 0 as refused.
const QByteArray written = R"({"result":["777"]})";
const QByteArray refused = R"({"result":["0"]})";

// Row 2 names line-1 in item_id_principal and must not be listed as an item. Row 1 has a null
// there and row 3 has no such key, and both count as items, so this answer alone gives "line-1:
// line-2:".
const QByteArray itemRows = R"([
  {"id":"1","api":"ifood","order_id":"o-1","item_id":"line-1","cod_pdv":"1020","descricao":"X-Burguer","quantidade":"2",
   "vlr_preco_unitario":"24.9","vlr_preco_total":"49.8","obs":"sem cebola","item_id_principal":null,"item_code":"cat-item-9"},
  {"id":"2","item_id":"opt-3","item_id_principal":"line-1","descricao":"Bacon"},
  {"id":"3","api":"ifood","order_id":"o-1","item_id":"line-2","descricao":"Suco","quantidade":"1","item_code":"cat-item-4"}
])";
// The row for ghost matches no item in itemRows and has to be dropped, while opt-3 and opt-4
// around it both go to line-1 in answer order. Only this copy of opt-3 has a quantity, so finding
// 6 on the loaded option proves it was taken from here.
const QByteArray optionRows = R"([
  {"id":"2","item_id":"opt-3","item_id_principal":"line-1","descricao":"Bacon","quantidade":"6"},
  {"id":"7","item_id":"opt-9","item_id_principal":"ghost","descricao":"Sem dono"},
  {"id":"4","item_id":"opt-4","item_id_principal":"line-1","descricao":"Cheddar"}
])";

} // namespace

// Makes the type known to Qt's meta-type system, which test columns go through. The macro
// specialises a Qt template, so it stands at global scope and ahead of the orderStatus table that
// uses the type.
Q_DECLARE_METATYPE(std::optional<QString>)

class LocalOrdersTest : public QObject {
    Q_OBJECT
public:
    LocalOrdersTest()
    {
        // Done in the constructor, ahead of every test, so that the local dates used here,
        // QDate::currentDate() among them, follow one time zone whatever the machine is set to.
        qputenv("TZ", "America/Sao_Paulo");
        // Makes the C library take up the changed variable at once; a zone it had read earlier
        // could otherwise stay in force.
        tzset();
    }

private slots:
    // The outcome column is matched as a prefix, because the text after "Erro: " for a refused
    // connection comes from the network layer and may differ between systems.
    void orderRowWrite_data()
    {
        QTest::addColumn<Answer>("answer");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("outcome");   // the remote-log line after the announcement
        QTest::newRow("written") << Answer::json(200, written) << true << "Gravado com sucesso.";
        QTest::newRow("refused") << Answer::json(200, refused) << false
                                 << R"(Falha ao gravar pedido. ERROR: {"result":["0"]})";
        QTest::newRow("server error") << Answer::json(500, "falhou") << false
                                      << "Falha ao gravar pedido. ERROR: falhou";
        // The late answer carries the success body, so a writer that went on waiting and accepted
        // it would return true and fail this row.
        QTest::newRow("no answer in 10 s") << Answer::late(written) << false << "Falha ao gravar pedido. ERROR: Timeout";
        QTest::newRow("refused connection") << Answer::refused() << false
                                            << "Falha ao gravar pedido. ERROR: Erro: ";
        // A bare 777 parses as a JSON number but has no result list, so it does not count as
        // stored even though the number is the one in the success answer. The log line then shows
        // the body as it came.
        QTest::newRow("not JSON") << Answer::json(200, "777") << false << "Falha ao gravar pedido. ERROR: 777";
    }
    void orderRowWrite()
    {
        QFETCH(Answer, answer);
        QFETCH(bool, ok);
        QFETCH(QString, outcome);
        LocalHarness h;
        h.answer(answer);
        QCOMPARE(h.run(postMarketplacePedidos(h.ctx, pollEvent("PLC"), deliveryOrder())), ok);
        // Exactly two lines, the announcement and one outcome, whichever way the write ends; a
        // failure reported twice would be caught here.
        QCOMPARE(h.remoteLog.lines.size(), 2);
        QCOMPARE(h.remoteLog.lines[0], QString("Gravando pedido de NUMERO 4821 / ID 7f3c1e2a-1b2c-4d5e-8f90-123456789abc"));
        QVERIFY2(h.remoteLog.lines[1].startsWith(outcome), qPrintable(h.remoteLog.lines[1]));
        // A refused connection leaves no request to look at. All other rows go on, since the
        // request must be the same whether the server stores the row, refuses it, fails or answers
        // too late.
        if (answer.kind == Answer::Refused)
            return;
        // This write's authorization value ends in a comma.
        QVERIFY(isLocalRequest(h.last(), "POST", "/func_PostMarketplacePedidos/T", localAuthorization + ","));
        // The single row travels inside a list, hence the brackets added around the fixture.
        QCOMPARE(bodyText(h.last()), "[" + compact(localFixture("order_row_written.json")) + "]");
    }

    // A default-constructed order has no id or other data to write, so the writer must fail before
    // it reaches the network. Only the last log line is checked, which leaves open whether an
    // announcement comes before it.
    void blankOrderIsNotWritten()
    {
        LocalHarness h;
        QVERIFY(!h.run(postMarketplacePedidos(h.ctx, pollEvent("PLC"), MarketplaceOrder{})));
        QCOMPARE(h.requestCount(), 0);
        QVERIFY(h.remoteLog.lines.last().startsWith("Falha ao gravar pedido. ERROR: "));
    }

    // The warned column separates two kinds of failure. A server that gave a clear negative answer
    // yields a plain false, while a broken connection or an answer that cannot be read also opens
    // a dialog for the operator.
    void paymentWrite_data()
    {
        QTest::addColumn<Answer>("answer");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<bool>("warned");
        QTest::newRow("written") << Answer::json(200, written) << true << false;
        QTest::newRow("refused") << Answer::json(200, refused) << false << false;
        // The body x is no more readable than the one in the last row, yet no dialog is expected:
        // the status has to be judged before the body is parsed.
        QTest::newRow("server error") << Answer::json(500, "x") << false << false;
        QTest::newRow("refused connection") << Answer::refused() << false << true;
        QTest::newRow("dropped connection") << Answer::dropped() << false << true;
        QTest::newRow("answer not readable") << Answer::json(200, "gravado") << false << true;
    }
    void paymentWrite()
    {
        QFETCH(Answer, answer);
        QFETCH(bool, ok);
        QFETCH(bool, warned);
        LocalHarness h;
        h.answer(answer);
        QCOMPARE(h.run(postOrderPgto(h.ctx, deliveryOrder())), ok);
        // Comparing the number of dialogs before reading the first one keeps the index below
        // within the list, because a failed QCOMPARE leaves the test function.
        QCOMPARE(h.dialogs.warnings.size(), warned ? 1 : 0);
        if (warned)
            QVERIFY(h.dialogs.warnings[0].startsWith("falha ao GRAVAR dados de pagamento do pedido\n Erro: "));
        // Stricter than the condition in orderRowWrite: the dropped connection is left out here as
        // well as the refused one, so the request is examined only where a full reply was given.
        if (answer.kind == Answer::Reply) {
            QVERIFY(isLocalRequest(h.last(), "POST", "/func_PostMarketplacePedidosPgto/T"));
            // The comparison is of text, not of numbers: all amounts are strings, and the pending
            // 0.0 and the change 0 are not interchangeable.
            QCOMPARE(bodyText(h.last()),
                     QString(R"([{"api":"ifood","order_id":"7f3c1e2a-1b2c-4d5e-8f90-123456789abc","pgto_id":"1","metodo":"CREDITO",)"
                             R"("tipo":"ONLINE","bandeira":"VISA","valor_pago":"58.89","valor_pendente":"0.0","valor_troco":"0"}])"));
        }
    }

    // One table serves both line writers. The loop runs the same six answers for an item and for
    // an option, which gives twelve rows, and the option column later picks the writer to call.
    void lineWrites_data()
    {
        QTest::addColumn<bool>("option");
        QTest::addColumn<Answer>("answer");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("logLine");
        for (const bool option : {false, true}) {
            const QString kind = option ? "OPTION ITEM" : "ITEM";
            // The log names an option by its catalogue id, cat-opt-3, but an item by its line id,
            // line-1, the same values that the two writers send as item_id.
            const QString id = option ? "cat-opt-3" : "line-1";
            // Puts the kind in front of the row name so that the two passes of the loop do not
            // produce equal names, for example "item: refused" and "option: refused". It returns
            // QTest's own row object, so the columns can be streamed into it as usual.
            const auto row = [&](const char *what) -> QTestData & {
                return QTest::newRow(qPrintable(QString("%1: %2").arg(option ? "option" : "item", what)));
            };
            row("written") << option << Answer::json(200, written) << true
                           << QString("%1 \"%2\" GRAVADO COM SUCESSO. Resposta do Servidor: {\"result\":[\"777\"]}").arg(kind, id);
            // A refusal logs only the server's answer, without the kind or id, so the expected
            // line is the same in both passes of the loop. The two status code lines that follow
            // work alike.
            row("refused") << option << Answer::json(200, refused) << false
                           << QString("Resposta do Servidor: {\"result\":[\"0\"]}");
            row("server error") << option << Answer::json(500, "falhou") << false
                                << "StatusCode: 500. Resposta do Servidor: falhou";
            // The 408 is not a status the server sent. It is how the writer reports that no answer
            // came in time, just as a connection that was never made is reported as a 500 in the
            // next row.
            row("no answer in 10 s") << option << Answer::late(written) << false
                                     << "StatusCode: 408. Resposta do Servidor: timeout";
            row("refused connection") << option << Answer::refused() << false
                                      << "StatusCode: 500. Resposta do Servidor: ";
            // The answer has status 200 but is not JSON, so the failure arises while reading it.
            // Of the failure lines, this is the one that names the kind and id.
            row("answer not readable") << option << Answer::json(200, "ok") << false
                                       << QString("FALHA AO GRAVAR %1: \"%2\". ERROR: ").arg(kind, id);
        }
    }
    void lineWrites()
    {
        QFETCH(bool, option);
        QFETCH(Answer, answer);
        QFETCH(bool, ok);
        QFETCH(QString, logLine);
        LocalHarness h;
        h.answer(answer);
        const MarketplaceOrder order = deliveryOrder();
        // The order keeps its items, and an item its options, as entries still to be parsed, so
        // each is built with its own fromJson. The dereferences and first() need the fixture's
        // first item to be there and to have at least one option.
        const MarketPlaceOrderItens item = MarketPlaceOrderItens::fromJson(order.items->first());
        const MarketPlaceItemOptions opt = MarketPlaceItemOptions::fromJson(item.options->first());
        // The option writer also takes the item it belongs to, which is where the
        // item_id_principal line-1 in the expected body comes from. It is given no event, unlike
        // the item writer.
        const bool result = option ? h.run(postMarketplaceOptionItens(h.ctx, *order.id, item, opt))
                                   : h.run(postMarketplacePedidosItens(h.ctx, pollEvent("PLC"), *order.id, item));
        QCOMPARE(result, ok);
        // These writers log the outcome only. There is no announcement line in front of it as
        // there is for the order row.
        QCOMPARE(h.remoteLog.lines.size(), 1);
        QVERIFY2(h.remoteLog.lines[0].startsWith(logLine), qPrintable(h.remoteLog.lines[0]));
        if (answer.kind == Answer::Refused)
            return;
        QVERIFY(isLocalRequest(h.last(), "POST", "/func_PostMarketplacePedidosItens/T"));
        // Quantities are sent as JSON numbers but prices as strings, as in 2 at "24.9" making
        // "49.8". An item has its line id in item_id and the catalogue id in item_code; an option
        // has the catalogue id in both and adds item_id_principal to point at its item.
        const QString expected =
            option ? R"([{"api":"ifood","order_id":"7f3c1e2a-1b2c-4d5e-8f90-123456789abc","item_id":"cat-opt-3",)"
                     R"("item_id_principal":"line-1","cod_pdv":"2001","descricao":"Bacon extra","quantidade":6,"obs":"sem cebola",)"
                     R"("vlr_preco_unitario":"1.5","vlr_preco_total":"3.0","item_code":"cat-opt-3"}])"
                   : R"([{"api":"ifood","order_id":"7f3c1e2a-1b2c-4d5e-8f90-123456789abc","item_id":"line-1","cod_pdv":"1020",)"
                     R"("descricao":"X-Burguer","quantidade":2,"obs":"sem cebola","vlr_preco_unitario":"24.9",)"
                     R"("vlr_preco_total":"49.8","item_code":"cat-item-9"}])";
        QCOMPARE(bodyText(h.last()), expected);
    }

    // The body column holds the exact row to be sent, or an empty string when no request can have
    // arrived. The log column lists every expected line in order, each as a prefix, so its length
    // matters as much as its content.
    void statusUpdate_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("origin");
        QTest::addColumn<Answer>("answer");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QStringList>("log");
        QTest::addColumn<bool>("warned");
        const QString announce = "Atualizando status do pedido o-1 para ";
        QTest::newRow("confirmed, written") << "CFM" << "" << Answer::json(200, written) << true
                                            << R"([{"api":"ifood","order_id":"o-1","order_status":"CFM"}])"
                                            << QStringList{announce + "CFM", "Atualizando com sucesso"} << false;
        // The origin RESTAURANT reaches the row as flg_canc_origem "M". The rows with an empty
        // origin expect no such key at all, rather than an empty value.
        QTest::newRow("cancelled by the shop") << "CAN" << "RESTAURANT" << Answer::json(200, written) << true
                                               << R"([{"api":"ifood","order_id":"o-1","order_status":"CAN","flg_canc_origem":"M"}])"
                                               << QStringList{announce + "CAN", "Atualizando com sucesso"} << false;
        // A readable refusal leaves the announcement as the only log line and opens no dialog, so
        // the return value is the one sign of failure the caller gets.
        QTest::newRow("refused: false without a line") << "DSP" << "" << Answer::json(200, refused) << false
                                                       << R"([{"api":"ifood","order_id":"o-1","order_status":"DSP"}])"
                                                       << QStringList{announce + "DSP"} << false;
        QTest::newRow("server error: false without a line") << "CON" << "" << Answer::json(500, "x") << false
                                                            << R"([{"api":"ifood","order_id":"o-1","order_status":"CON"}])"
                                                            << QStringList{announce + "CON"} << false;
        QTest::newRow("connection refused: logged and told") << "RTP" << "" << Answer::refused() << false
                                                             << "" << QStringList{announce + "RTP", "Falha ao atualizar pedido. ERROR: "}
                                                             << true;
        // The status is 200, but the body cannot be parsed, so this ends like a lost connection: a
        // log line and a dialog. The request did arrive, which is why a body is expected here and
        // not in the row above.
        QTest::newRow("answer not readable: logged and told") << "PRS" << "" << Answer::json(200, "<html>")
                                                              << false << R"([{"api":"ifood","order_id":"o-1","order_status":"PRS"}])"
                                                              << QStringList{announce + "PRS", "Falha ao atualizar pedido. ERROR: "}
                                                              << true;
    }
    void statusUpdate()
    {
        QFETCH(QString, code);
        QFETCH(QString, origin);
        QFETCH(Answer, answer);
        QFETCH(bool, ok);
        QFETCH(QString, body);
        QFETCH(QStringList, log);
        QFETCH(bool, warned);
        LocalHarness h;
        h.answer(answer);
        QCOMPARE(h.run(updateMarketplacePedidos(h.ctx, pollEvent(code, "o-1", origin))), ok);
        // The sizes are compared first, because the loop below indexes the recorded lines by the
        // length of the expected list; a mismatch ends the test before an index can run past the
        // end.
        QCOMPARE(h.remoteLog.lines.size(), log.size());
        for (int i = 0; i < log.size(); ++i)
            QVERIFY2(h.remoteLog.lines[i].startsWith(log[i]), qPrintable(h.remoteLog.lines[i]));
        QCOMPARE(h.dialogs.warnings.size(), warned ? 1 : 0);
        if (warned)
            QVERIFY(h.dialogs.warnings[0].startsWith("falha ao ATUALIZAR pedido\n Erro: "));
        // An empty expected body marks the refused connection, the one row that leaves no request
        // to compare.
        if (!body.isEmpty()) {
            QVERIFY(isLocalRequest(h.last(), "POST", "/func_PostMarketplacePedidos/T"));
            QCOMPARE(bodyText(h.last()), body);
        }
    }

    // Here success is silent and each failure writes one line, the reverse of what statusUpdate
    // expects for a refusal. An empty logLine therefore means that no line at all may be written.
    void staffStatus_data()
    {
        QTest::addColumn<Answer>("answer");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("logLine");
        QTest::newRow("written") << Answer::json(200, written) << true << "";
        QTest::newRow("refused") << Answer::json(200, refused) << false << R"(Error - body: {"result":["0"]})";
        QTest::newRow("server error") << Answer::json(500, "x") << false << "Error - statusCode: 500, body: x";
        // The connection failed before any status came back, so the 500 is the writer's own stand
        // for it and the network error text takes the place of the body.
        QTest::newRow("connection refused") << Answer::refused() << false << "Error - statusCode: 500, body: ";
        QTest::newRow("not JSON") << Answer::json(200, "ok") << false << "Error - body: ok";
    }
    void staffStatus()
    {
        QFETCH(Answer, answer);
        QFETCH(bool, ok);
        QFETCH(QString, logLine);
        LocalHarness h;
        h.answer(answer);
        QCOMPARE(h.run(postUpdateOrderStatus(h.ctx, "o-1", "PRS")), ok);
        QCOMPARE(h.remoteLog.lines.size(), logLine.isEmpty() ? 0 : 1);
        if (!logLine.isEmpty())
            QVERIFY2(h.remoteLog.lines[0].startsWith(logLine), qPrintable(h.remoteLog.lines[0]));
        if (answer.kind != Answer::Refused) {
            QVERIFY(isLocalRequest(h.last(), "POST", "/func_PostMarketplacePedidos/T"));
            // The row has the same three keys that an event without a cancel origin produces,
            // although here the order id and the status are passed in directly.
            QCOMPARE(bodyText(h.last()), QString(R"([{"api":"ifood","order_id":"o-1","order_status":"PRS"}])"));
        }
    }

    void orderLists_data()
    {
        QTest::addColumn<Answer>("answer");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QStringList>("lists");   // accepted | preparing | delivered | finished, "" when left as they were
        // Traced by list: CFM and PLC are both accepted, giving "a b" in answer order; PRS is
        // preparing; DSP and RTP are delivered, giving "d e"; CAN and CON are finished, giving "f
        // h". Order g has the status XYZ and appears nowhere.
        QTest::newRow("every status to its list, answer order kept, unknown skipped")
            << Answer::json(200, R"([{"order_id":"a","order_status":"CFM"},{"order_id":"b","order_status":"PLC"},
                              {"order_id":"c","order_status":"PRS"},{"order_id":"d","order_status":"DSP"},
                              {"order_id":"e","order_status":"RTP"},{"order_id":"f","order_status":"CAN"},
                              {"order_id":"g","order_status":"XYZ"},{"order_id":"h","order_status":"CON"}])") << true << QStringList{"a b", "c", "d e", "f h"};
        // An empty list is a valid answer and must clear all four lists. Four empty strings stand
        // for that, while the failing rows leave the column empty because the test then compares
        // with the old lists instead.
        QTest::newRow("no rows empties all four") << Answer::json(200, "[]") << true
                                                  << QStringList{"", "", "", ""};
        QTest::newRow("server error") << Answer::json(500, "x") << false << QStringList();
        QTest::newRow("no answer in 10 s") << Answer::late("[]") << false << QStringList();
        QTest::newRow("refused") << Answer::refused() << false << QStringList();
        QTest::newRow("not JSON") << Answer::json(200, "<html>") << false << QStringList();
        // The first row is fine and the second has a number as its id. Nothing of the answer may
        // be used, so all rows have to be read before any list is replaced.
        QTest::newRow("a row of the wrong kind leaves every list")
            << Answer::json(200, R"([{"order_id":"a","order_status":"PLC"},{"order_id":5,"order_status":"PRS"}])") << false << QStringList();
        QTest::newRow("a row that is not an object") << Answer::json(200, R"([{"order_id":"a"},"b"])") << false
                                                     << QStringList();
    }
    void orderLists()
    {
        QFETCH(Answer, answer);
        QFETCH(bool, ok);
        QFETCH(QStringList, lists);
        LocalHarness h;
        // Setting the day beforehand keeps the expected request fixed; without it the reader would
        // take today's date.
        h.state.searchDate = QDate(2024, 3, 5);
        MarketPlaceData &data = h.state.marketPlaceData;
        // Each list starts with a recognisable order, so that a list left alone can be told from
        // one that was emptied or filled.
        data.acceptedOrders = {orderWithId("old")};
        data.preparingOrders = {orderWithId("old")};
        data.deliveredOrders = {orderWithId("old")};
        data.finishedOrders = {orderWithId("old")};
        h.answer(answer);

        QCOMPARE(h.run(GetOrders::getOrdersFromLocalBase(h.ctx)), ok);
        // value(0) gives an empty string when nothing was logged, so a missing line fails the
        // comparison instead of indexing an empty list.
        QCOMPARE(h.remoteLog.lines.value(0), QString("Buscando  Pedidos da Base Local"));
        if (answer.kind != Answer::Refused)
            QVERIFY(isLocalRequest(h.last(), "GET",
                                   "/func_GetMarketplacePedidos/T/*/(data%20=%20'05-03-2024'%20and%20order_status%20in%20"
                                   "('PLC',%20'CFM',%20'PRS',%20'RTP',%20'DSP',%20'CON',%20'CAN'))"));
        const auto ids = [](const QList<OrderBase> &list) {
            QStringList out;
            for (const OrderBase &o : list)
                out << o.order_id;
            return out.join(' ');
        };
        const QStringList got{ids(data.acceptedOrders), ids(data.preparingOrders), ids(data.deliveredOrders), ids(data.finishedOrders)};
        const QStringList unchanged{"old", "old", "old", "old"};
        QCOMPARE(got, ok ? lists : unchanged);
        // Only a successful read ends the loading state, and it does so for all four tabs
        // together. After a failure the flags are expected to stand at true.
        const bool loading = !ok;
        QCOMPARE(h.state.loadingAcceptTab, loading);
        QCOMPARE(h.state.loadingPreparingTab, loading);
        QCOMPARE(h.state.loadingDeliveredTab, loading);
        QCOMPARE(h.state.loadingFinishedTab, loading);
        // Narrows the check to answers that came with status 200 but could not be read. For the
        // other failures this test makes no demand on the log.
        if (!ok && answer.status == 200 && answer.kind == Answer::Reply)
            QVERIFY(h.remoteLog.lines.last().startsWith("Error ao buscar pedidos do banco de dados local: "));
    }

    // Past midnight the lists show the first-load day and today; the same day asks once.
    void orderListsOfTwoDays_data()
    {
        // The days column holds the opening of the condition, including its first bracket; the
        // test appends the status part, whose final two brackets close the status list and the
        // whole condition.
        QTest::addColumn<QDate>("alsoDay");
        QTest::addColumn<QByteArray>("days");
        // With two different days the condition changes from an equals sign to a list, the stored
        // day first. QByteArray is spelled out because QTest stores a bare string literal as a
        // QString, which would not match the column type.
        QTest::newRow("the next day") << QDate(2024, 3, 6) << QByteArray("(data%20in%20('05-03-2024',%20'06-03-2024')");
        QTest::newRow("the same day") << QDate(2024, 3, 5) << QByteArray("(data%20=%20'05-03-2024'");
    }
    void orderListsOfTwoDays()
    {
        QFETCH(QDate, alsoDay);
        QFETCH(QByteArray, days);
        LocalHarness h;
        h.state.searchDate = QDate(2024, 3, 5);
        h.answer(Answer::json(200, R"([{"order_id":"a","order_status":"PLC"},{"order_id":"b","order_status":"CFM"}])"));
        QVERIFY(h.run(GetOrders::getOrdersFromLocalBase(h.ctx, alsoDay)));
        QVERIFY(isLocalRequest(h.last(), "GET",
                               "/func_GetMarketplacePedidos/T/*/" + days
                                   + "%20and%20order_status%20in%20('PLC',%20'CFM',%20'PRS',%20'RTP',%20'DSP',%20'CON',%20'CAN'))"));
        QCOMPARE(h.state.marketPlaceData.acceptedOrders.size(), 2);
        // The extra day widens one question only; the stored day must not move along with it.
        QCOMPARE(h.state.searchDate, QDate(2024, 3, 5));
    }

    // An idle shop's list comes back the same poll after poll: the same answer to the same
    // question is read once and stands for the same lists (shared, so the tabs keep their
    // cards); any change in the answer or the day is read anew.
    void sameAnswerIsReadOnce()
    {
        LocalHarness h;
        h.state.searchDate = QDate(2024, 3, 5);
        MarketPlaceData &data = h.state.marketPlaceData;
        const Answer first = Answer::json(200, R"([{"order_id":"a","order_status":"PLC"},{"order_id":"b","order_status":"PRS"}])");
        h.answer(first);
        QVERIFY(h.run(GetOrders::getOrdersFromLocalBase(h.ctx)));
        // Copying a QList shares its storage, so these copies let isSharedWith() tell an untouched
        // list from a rebuilt one with equal content. They also keep the old storage alive, so a
        // new list cannot turn up at the same address.
        const QList<OrderBase> accepted = data.acceptedOrders;
        const QList<OrderBase> preparing = data.preparingOrders;

        h.answer(first);
        QVERIFY(h.run(GetOrders::getOrdersFromLocalBase(h.ctx)));
        QVERIFY(data.acceptedOrders.isSharedWith(accepted));
        QVERIFY(data.preparingOrders.isSharedWith(preparing));

        // Emptied lists (the operator logged out) come back from the same answer.
        data.acceptedOrders = {};
        h.answer(first);
        QVERIFY(h.run(GetOrders::getOrdersFromLocalBase(h.ctx)));
        QCOMPARE(data.acceptedOrders.size(), 1);

        // Only the status of order a has changed, from PLC to CFM. Both belong to the accepted
        // list, so the size would not show the difference; the broken sharing and the new status
        // do.
        h.answer(Answer::json(200, R"([{"order_id":"a","order_status":"CFM"},{"order_id":"b","order_status":"PRS"}])"));
        QVERIFY(h.run(GetOrders::getOrdersFromLocalBase(h.ctx)));
        QVERIFY(!data.acceptedOrders.isSharedWith(accepted));
        QCOMPARE(data.acceptedOrders.value(0).order_status, QStringLiteral("CFM"));
        const QList<OrderBase> confirmed = data.acceptedOrders;

        // The same answer to another day's question is read anew.
        h.answer(Answer::json(200, R"([{"order_id":"a","order_status":"CFM"},{"order_id":"b","order_status":"PRS"}])"));
        QVERIFY(h.run(GetOrders::getOrdersFromLocalBase(h.ctx, QDate(2024, 3, 6))));
        // The body is the same as in the previous read, so comparing answers alone would keep the
        // old list. The question, here widened by a second day, has to be part of what is
        // compared.
        QVERIFY(!data.acceptedOrders.isSharedWith(confirmed));
        QCOMPARE(data.acceptedOrders.value(0).order_id, QStringLiteral("a"));
    }

    // One order's status before its row is written again: "" when there is no row, nothing
    // when the read failed.
    void orderStatus_data()
    {
        // An optional holding "" and an optional holding nothing are different results, and
        // QCOMPARE tells them apart. A missing row and a missing status both give the first; every
        // failure gives the second.
        QTest::addColumn<Answer>("answer");
        QTest::addColumn<std::optional<QString>>("expected");
        QTest::newRow("confirmed") << Answer::json(200, R"([{"order_id":"o-1","order_status":"CFM"}])")
                                   << std::optional<QString>("CFM");
        QTest::newRow("no row") << Answer::json(200, "[]") << std::optional<QString>("");
        QTest::newRow("a row without status") << Answer::json(200, R"([{"order_id":"o-1"}])")
                                              << std::optional<QString>("");
        QTest::newRow("refused") << Answer::json(500, R"({"error":"x"})") << std::optional<QString>();
        QTest::newRow("not JSON") << Answer::json(200, "<html>") << std::optional<QString>();
        QTest::newRow("late") << Answer::late() << std::optional<QString>();
        QTest::newRow("dropped") << Answer::dropped() << std::optional<QString>();
    }
    void orderStatus()
    {
        QFETCH(Answer, answer);
        QFETCH(std::optional<QString>, expected);
        LocalHarness h;
        h.answer(answer);
        QCOMPARE(h.run(GetOrders::getOrderStatus(h.ctx, QStringLiteral("o-1"))), expected);
        // No row here refuses the connection, so there is a request to check in every case, the
        // late and the dropped answer included.
        QVERIFY(isLocalRequest(h.last(), "GET", "/func_GetMarketplacePedidos/T/*/(api='ifood'%20and%20order_id%20=%20'o-1')"));
    }

    // The id is placed between single quotes in the condition, and a quote of its own would end
    // that text early. The result is the same as for a failed read, not the "" that would mean the
    // order has no row.
    void orderStatusOfAnIdWithAQuoteIsNotAsked()
    {
        LocalHarness h;
        QCOMPARE(h.run(GetOrders::getOrderStatus(h.ctx, QStringLiteral("o'1"))), std::optional<QString>());
        QCOMPARE(h.requestCount(), 0);
    }

    void searchDateIsFixedAtFirstUse()
    {
        LocalHarness h;
        h.answer(Answer::json(200, "[]"));
        // A fresh state has no day yet. The first read has to set it, and later reads must go on
        // using it, which is why the second request below asks for 02-01-2024 and not for today.
        QVERIFY(!h.state.searchDate);
        QVERIFY(h.run(GetOrders::getOrdersFromLocalBase(h.ctx)));
        const QDate day = QDate::currentDate();
        QCOMPARE(h.state.searchDate, day);
        QVERIFY(h.last().path.contains("'" + day.toString("dd-MM-yyyy").toLatin1() + "'"));
        h.state.searchDate = QDate(2024, 1, 2);   // as if the day had turned: the first day stays
        QVERIFY(h.run(GetOrders::getOrdersFromLocalBase(h.ctx)));
        QVERIFY(h.last().path.contains("'02-01-2024'"));
    }

    // The ok column is about the item read alone; the outcome of the option read shows only in the
    // loaded list. The requests column is 2 even where the items fail, because the test calls both
    // readers every time.
    void itemsWithOptions_data()
    {
        QTest::addColumn<QString>("orderId");
        QTest::addColumn<QByteArray>("items");
        QTest::addColumn<int>("itemsStatus");
        QTest::addColumn<QByteArray>("options");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("loaded");   // "item:option,option item:" or "<old>"
        QTest::addColumn<int>("requests");
        QTest::newRow("items with their options, stray option dropped")
            << "o-1" << itemRows << 200 << optionRows << true << "line-1:opt-3,opt-4 line-2:" << 2;
        QTest::newRow("items without options") << "o-1" << itemRows << 200 << QByteArray("[]") << true << "line-1: line-2:" << 2;
        QTest::newRow("options answer failing changes nothing") << "o-1" << itemRows << 200 << QByteArray("<html>") << true
                                                                << "line-1: line-2:" << 2;
        // An empty answer gives false like a failure, but unlike one it does clear the list: the
        // expected text is empty and not "<old>".
        QTest::newRow("no rows empties the list") << "o-1" << QByteArray("[]") << 200 << QByteArray("[]") << false << "" << 2;
        QTest::newRow("server error keeps the list") << "o-1" << itemRows << 500 << QByteArray("[]") << false << "<old>" << 2;
        QTest::newRow("unreadable rows keep the list") << "o-1" << QByteArray(R"([{"item_id":1}])") << 200 << QByteArray("[]") << false
                                                       << "<old>" << 2;
        // The quotes in the id would change the meaning of the condition, so both readers have to
        // stop before sending, which gives zero requests and leaves the old list in place.
        QTest::newRow("an id with a quote sends nothing") << "o-1' or '1'='1" << itemRows << 200 << optionRows << false << "<old>" << 0;
    }
    void itemsWithOptions()
    {
        QFETCH(QString, orderId);
        QFETCH(QByteArray, items);
        QFETCH(int, itemsStatus);
        QFETCH(QByteArray, options);
        QFETCH(bool, ok);
        QFETCH(QString, loaded);
        QFETCH(int, requests);
        LocalHarness h;
        OrderItensBase old;
        old.item_id = "old";
        h.state.marketPlaceData.orderItems = {old};
        // Both readers use the same address, so the handler tells them apart by the encoded <>
        // that only the option condition contains. It captures the fetched values by reference,
        // which holds because they are declared before the harness and so outlive its server.
        h.server.setHandler([&](const ServerRequest &request) {
            return request.path.contains("%3C%3E") ? RecordingServer::json(options) : RecordingServer::json(items, itemsStatus);
        });
        const OrderBase order = orderWithId(orderId);
        // The items must be loaded first, since the option reader attaches its rows to the items
        // already in the state.
        QCOMPARE(h.run(GetOrderItems::getOrdersItems(h.ctx, order)), ok);
        h.run(GetOrderItems::getOrdersItemsOptions(h.ctx, order));
        QCOMPARE(h.requestCount(), requests);
        if (requests == 2) {
            QVERIFY(isLocalRequest(h.server.requests()[0], "GET",
                                   "/func_GetMarketplacePedidosItens/T/*/(api='ifood'%20and%20order_id%20=%20'o-1')"
                                   "%20order%20by%20item_id_principal"));
            // NULL stands in quotes, so the condition compares with that text: the rows asked for
            // are those whose item_id_principal is anything else.
            QVERIFY(isLocalRequest(h.server.requests()[1], "GET",
                                   "/func_GetMarketplacePedidosItens/T/*/(api='ifood'%20and%20order_id%20=%20'o-1'"
                                   "%20and%20item_id_principal%20%3C%3E%20'NULL')"));
        }
        QStringList got;
        for (const OrderItensBase &item : h.state.marketPlaceData.orderItems) {
            QStringList opts;
            for (const OrderItensBase &option : item.options)
                opts << option.item_id.value_or("-");
            got << item.item_id.value_or("-") + ":" + opts.join(',');
        }
        // The item put in beforehand renders as "old:", having no options, and is shown as
        // "<old>". A cleared list renders as an empty string, so the two outcomes stay distinct.
        QCOMPARE(got.join(' ') == "old:" ? QString("<old>") : got.join(' '), loaded);
        // Runs for the first row of the table only. It shows that an option keeps the quantity
        // from the option answer and the item its own cod_pdv from the item answer.
        if (ok && loaded.startsWith("line-1:opt-3")) {
            const OrderItensBase &first = h.state.marketPlaceData.orderItems.first();
            QCOMPARE(first.options[0].quantidade, QString("6"));
            QCOMPARE(first.cod_pdv, QString("1020"));
        }
    }

    // Unescaped, the slashes would split the id into path segments, the question mark would start
    // a query and the hash would cut off the rest. Encoded, a/../b?c#d e becomes
    // a%2F..%2Fb%3Fc%23d%20e and the query stays empty.
    void outsideIdsStayInsideTheirQuotes()
    {
        LocalHarness h;
        h.answer(Answer::json(200, "[]"));
        h.run(GetOrderItems::getOrdersItems(h.ctx, orderWithId("a/../b?c#d e")));
        QCOMPARE(h.last().path, localPrefix
                                    + "/func_GetMarketplacePedidosItens/T/*/(api='ifood'%20and%20order_id%20=%20'a%2F..%2Fb%3Fc%23d%20e')"
                                      "%20order%20by%20item_id_principal");
        QVERIFY(h.last().query.isEmpty());
    }

    void payment_data()
    {
        QTest::addColumn<QString>("orderId");
        QTest::addColumn<Answer>("answer");
        QTest::addColumn<QString>("payment");   // "" for none
        // The text is four fields joined by single spaces, so the empty bandeira leaves two spaces
        // before 7.5.
        QTest::newRow("payment row") << "o-1" << Answer::json(200, R"([{"metodo":"DINHEIRO","tipo":"OFFLINE","bandeira":"","valor_troco":"7.5"}])")
                                     << "DINHEIRO OFFLINE  7.5";
        // A row without any of the four fields is still a payment: three empty texts and a change
        // of "0" make three spaces and a zero. That text is not empty, so it cannot be confused
        // with the rows that expect no payment.
        QTest::newRow("defaults") << "o-1" << Answer::json(200, R"([{"id":"1"}])") << "   0";
        QTest::newRow("no payment row") << "o-1" << Answer::json(200, "[]") << "";
        // The body would be a usable row, but a status other than 200 rules it out. The object
        // further down fails for its shape instead, since the row has to come inside a list.
        QTest::newRow("other status") << "o-1" << Answer::json(404, R"([{"metodo":"PIX"}])") << "";
        QTest::newRow("refused") << "o-1" << Answer::refused() << "";
        QTest::newRow("not JSON") << "o-1" << Answer::json(200, "x") << "";
        QTest::newRow("an object") << "o-1" << Answer::json(200, R"({"metodo":"PIX"})") << "";
        QTest::newRow("quote in the id") << "o'1" << Answer::json(200, R"([{"metodo":"PIX"}])") << "";
    }
    void payment()
    {
        QFETCH(QString, orderId);
        QFETCH(Answer, answer);
        QFETCH(QString, payment);
        LocalHarness h;
        h.answer(answer);
        const auto got = h.run(GetOrderPgto::getOrderPgto(h.ctx, orderWithId(orderId)));
        QCOMPARE(got.has_value(), !payment.isEmpty());
        if (got)
            QCOMPARE(QStringList({got->metodo, got->tipo, got->bandeira, got->valor_troco}).join(' '), payment);
        // Three cases: an id with a quote must send nothing, a refused connection leaves nothing
        // to inspect, and the remaining rows all use o-1, which is why the path can be written
        // out.
        if (orderId.contains('\''))
            QCOMPARE(h.requestCount(), 0);
        else if (answer.kind != Answer::Refused)
            QVERIFY(isLocalRequest(h.last(), "GET", "/func_GetMarketplacePedidosPgto/T/*/(api='ifood'%20and%20order_id%20=%20'o-1')"));
    }
};

// Runs the tests with an event loop but without a GUI, so no display is needed. The .moc include
// that follows is required because a class with Q_OBJECT is defined in this source file and not in
// a header.
QTEST_GUILESS_MAIN(LocalOrdersTest)
#include "tst_localorders.moc"
