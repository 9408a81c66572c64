// Finishing preparation (ready for a take-out order, dispatch for any other) and invoicing
// against a loopback shop: the NF-e run ending "C" on the tenth answer, "R", "V", undecided
// (ten undecided or failed answers), a cart that cannot be built, and submissions whose
// answer was lost: the cart is asked for before any new cart is sent, so an order is never
// sold twice; an authorised sale whose document link failed is linked by the next run.
// Every way out starts the countdown again and closes the overlay.

#include "tst_flowharness.h"
#include "workflow/invoicing.h"
#include "workflow/preparingflow.h"

using namespace zelmo;
using namespace zelmo::test;
using namespace zelmo::Functions;

namespace {

const QStringList paused{QStringLiteral("pause"), QStringLiteral("start")};

QStringList repeated(const QString &text, int times)
{
    QStringList list;
    for (int i = 0; i < times; ++i)
        list << text;
    return list;
}

} // namespace

class PreparingFlowTest : public QObject {
    Q_OBJECT

    static OrderBase preparing(FlowHarness &h, const QString &patch = {})
    {
        OrderBase order = fixtureOrder(patch);
        order.order_status = QStringLiteral("PRS");
        h.state.marketPlaceData.preparingOrders = {order};
        return order;
    }

    static void invoice(FlowHarness &h)
    {
        h.state.operationType = QStringLiteral("V");
        h.setLines();
        h.setLinks(QStringLiteral("1020|15.0|"), QStringLiteral("88|3.0|"));
        h.run(gerarNFEDoc(h.ctx, preparing(h), h.hooks));
        QCOMPARE(h.events, paused);
        QCOMPARE(h.dialogs.overlays, QList<Dialogs::Overlay>{});
        QCOMPARE(h.dialogs.overlaysOpened, 1);
    }

    static OrderBase invoiced(const FlowHarness &h) { return h.state.marketPlaceData.preparingOrders.value(0); }

private slots:
    void finishPreparation_data()
    {
        QTest::addColumn<QString>("patch");
        QTest::addColumn<int>("actionStatus");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("status");    // empty: refused, stays preparing
        QTest::addColumn<QString>("warning");
        QTest::newRow("take-out: ready for pickup") << R"({"sigla_tipo_pedido":"TKO"})" << 202 << "readyToPickup" << "RTP" << "";
        QTest::newRow("delivered by iFood: dispatch")
            << R"({"sigla_tipo_pedido":"DLR","entregue_pelo":"IFOOD"})" << 202 << "dispatch" << "DSP" << "";
        QTest::newRow("delivered by the shop: dispatch")
            << R"({"sigla_tipo_pedido":"DLR","entregue_pelo":"MERCHANT"})" << 202 << "dispatch" << "DSP" << "";
        QTest::newRow("ready refused") << R"({"sigla_tipo_pedido":"TKO"})" << 400 << "readyToPickup" << "" << readyFailedMessage;
        QTest::newRow("dispatch refused") << R"({"sigla_tipo_pedido":"DLR"})" << 500 << "dispatch" << "" << dispatchFailedMessage;
    }
    void finishPreparation()
    {
        QFETCH(QString, patch);
        QFETCH(int, actionStatus);
        QFETCH(QString, action);
        QFETCH(QString, status);
        QFETCH(QString, warning);
        FlowHarness h;
        h.shop.actionStatus[action] = actionStatus;
        h.run(concluirPreparo(h.ctx, preparing(h, patch), h.hooks));
        QCOMPARE(h.ifoodActions(), QStringList{action});
        const MarketPlaceData &lists = h.state.marketPlaceData;
        const QString announce = (action == QLatin1String("dispatch") ? QStringLiteral("INICIADO DESPACHO DO PEDIDO 12")
                                                                      : QStringLiteral("INICIADO DISPONIBILIDADE PARA RETIRADA DO PEDIDO 12"))
                                 + QStringLiteral(" NA BASE DE DADOS DO IFOOD");
        if (status.isEmpty()) {
            QCOMPARE(h.dialogs.warnings, QStringList{warning});
            QCOMPARE(h.events, paused);
            QCOMPARE(lists.preparingOrders.value(0).order_status, QStringLiteral("PRS"));
            QCOMPARE(lists.deliveredOrders.size(), 0);
            QCOMPARE(h.remoteLog.lines, (QStringList{announce, announce + QLatin1Char('.')}));
            return;
        }
        QCOMPARE(h.dialogs.warnings, QStringList{});
        QCOMPARE(h.events, (QStringList{"pause", "start", "tab 2"}));
        QCOMPARE(lists.preparingOrders.size(), 0);
        QCOMPARE(lists.deliveredOrders.value(0).order_status, status);
        QCOMPARE(h.remoteLog.lines, QStringList{announce});
        // No status goes to the local server: iFood's next event brings it.
        QCOMPARE(h.local.requests().size(), 0);
    }

    void nfeRun_data()
    {
        QTest::addColumn<QStringList>("statuses");
        QTest::addColumn<QStringList>("warnings");
        QTest::addColumn<QString>("link");        // flg_vinc afterwards
        QTest::addColumn<QString>("docVinc");
        QTest::addColumn<QString>("linkPosted");  // the body of the link post, or empty
        QTest::newRow("C on the tenth answer: linked and printed")
            << (repeated("P", 4) + repeated("", 5) + QStringList{"C"}) << QStringList{} << "V" << "9001"
            << R"([{"api":"ifood","order_id":"ord-1","flg_vinc":"V","doc_vinc":"9001"}])";
        QTest::newRow("R: rejected, doc_vinc null") << QStringList{"P", "R"} << QStringList{nfeRejectedMessage} << "R" << ""
                                                     << R"([{"api":"ifood","order_id":"ord-1","flg_vinc":"R","doc_vinc":null}])";
        QTest::newRow("V: invalid data, linked as rejected")
            << QStringList{"V"} << QStringList{nfeInvalidMessage} << "R" << ""
            << R"([{"api":"ifood","order_id":"ord-1","flg_vinc":"R","doc_vinc":null}])";
        QTest::newRow("ten undecided answers") << repeated("P", 10) << QStringList{nfeExpiredMessage} << "" << "" << "";
        QTest::newRow("failed and unreadable answers count as undecided")
            << (repeated("fail", 5) + repeated("unreadable", 5)) << QStringList{nfeExpiredMessage} << "" << "" << "";
        QTest::newRow("an unreadable answer, then C") << QStringList{"unreadable", "C"} << QStringList{} << "V" << "9001"
                                                       << R"([{"api":"ifood","order_id":"ord-1","flg_vinc":"V","doc_vinc":"9001"}])";
    }
    void nfeRun()
    {
        QFETCH(QStringList, statuses);
        QFETCH(QStringList, warnings);
        QFETCH(QString, link);
        QFETCH(QString, docVinc);
        QFETCH(QString, linkPosted);
        FlowHarness h;
        h.shop.nfeStatuses = statuses;
        invoice(h);
        QCOMPARE(h.dialogs.warnings, warnings);
        QCOMPARE(h.shop.cartsReceived.size(), 1);
        QCOMPARE(h.shop.nfeQueries, qMin(int(statuses.size()), nfeStatusQueries));
        QCOMPARE(invoiced(h).flg_vinc, link);
        QCOMPARE(invoiced(h).doc_vinc, docVinc);
        const auto posts = h.bodiesTo(QStringLiteral("/func_PostMarketplacePedidos/"));
        QCOMPARE(posts.size(), linkPosted.isEmpty() ? 0 : 1);
        if (!linkPosted.isEmpty())
            QCOMPARE(jsonText(posts[0]), linkPosted);
        const QStringList prints = FlowHarness::sent(h.local, QStringLiteral("/func_ImprimeDanfeNfeDocumento/"));
        QCOMPARE(prints, link == QLatin1String("V") ? QStringList{"GET /func_ImprimeDanfeNfeDocumento/T/COM3/IFOOD/" + h.shop.cartsReceived[0]}
                                                   : QStringList{});
    }

    void nfePrintRefused()
    {
        FlowHarness h;
        h.shop.nfeStatuses = {"C"};
        h.shop.printsOk = false;
        invoice(h);
        QCOMPARE(h.dialogs.warnings, QStringList{nfePrintFailedMessage});
        QCOMPARE(invoiced(h).flg_vinc, QStringLiteral("V"));
    }

    void cartNotBuilt()
    {
        FlowHarness h;
        h.state.brandCode = QStringLiteral("42");
        invoice(h);
        QCOMPARE(h.dialogs.warnings, QStringList{"Erro ao montar carrinho - bandeira 42 não encontrada"});
        QCOMPARE(h.shop.cartsReceived, QStringList{});
        QCOMPARE(FlowHarness::sent(h.local, QStringLiteral("/func_ReceberPedido/")), QStringList{});
        QCOMPARE(invoiced(h).flg_vinc, QString());
    }

    // iFood sent a line without its external code, so it is stored without a PDV code; the
    // shop linked the item in the catalog, and the order was accepted and prepared with that
    // link. The cart takes the same code; a stored code is kept.
    void cartLineCodes_data()
    {
        QTest::addColumn<QString>("itemPatch");
        QTest::addColumn<QString>("itemLink");
        QTest::addColumn<QStringList>("codes");
        QTest::newRow("stored without a code, linked in the catalog")
            << R"({"cod_pdv":null})" << "1020|15.0|" << QStringList{"1020", "88"};
        QTest::newRow("stored with code 0, linked in the catalog") << R"({"cod_pdv":"0"})" << "1020|15.0|" << QStringList{"1020", "88"};
        QTest::newRow("stored without a code, linked nowhere") << R"({"cod_pdv":null})" << "" << QStringList{"88"};
        QTest::newRow("stored code kept over the catalog's") << "" << "88|15.0|" << QStringList{"1020", "88"};
    }
    void cartLineCodes()
    {
        QFETCH(QString, itemPatch);
        QFETCH(QString, itemLink);
        QFETCH(QStringList, codes);
        FlowHarness h;
        h.shop.nfeStatuses = {"C"};
        h.state.operationType = QStringLiteral("V");
        h.setLines(itemPatch);
        h.setLinks(itemLink, QStringLiteral("88|3.0|"));
        h.run(gerarNFEDoc(h.ctx, preparing(h), h.hooks));
        QCOMPARE(h.dialogs.warnings, QStringList{});
        const auto carts = h.bodiesTo(QStringLiteral("/func_ReceberPedido/"));
        QCOMPARE(carts.size(), 1);
        QStringList sentCodes;
        for (const auto &line : carts[0]["itens"])
            sentCodes << QString::fromStdString(line["codigo"].get<std::string>());
        QCOMPARE(sentCodes, codes);
    }

    // The cart sent to the local server: operator in the query, key order of the cart.
    void submittedCart()
    {
        FlowHarness h;
        h.shop.nfeStatuses = {"C"};
        invoice(h);
        const auto carts = h.bodiesTo(QStringLiteral("/func_ReceberPedido/"));
        QCOMPARE(carts.size(), 1);
        QStringList keys;
        for (const auto &[key, value] : carts[0].items())
            keys << QString::fromStdString(key);
        QCOMPARE(keys, (QStringList{"pedido", "itens", "forma_pag", "json_config"}));
        QCOMPARE(carts[0]["itens"].size(), std::size_t(2));
        QCOMPARE(jsonText(carts[0]["itens"][1]["codigo"]), QStringLiteral("\"88\""));
        QVERIFY(h.remoteLog.lines.contains(QStringLiteral("VENDA - montando carrinho de compras (PEDIDO)")));
        QVERIFY(anyStartsWith(h.remoteLog.lines, QStringLiteral("NFE CART DATA - {\"pedido\":")));
    }

    // The connection closed before the answer, yet the local server took the cart: the run
    // finds the cart and follows it; no second cart.
    void submissionAnswerLost()
    {
        FlowHarness h;
        h.shop.submissionDropped = true;
        h.shop.nfeStatuses = {"P", "C"};
        invoice(h);
        QCOMPARE(h.dialogs.warnings, QStringList{});
        QCOMPARE(h.cartIdsSent().size(), 1);
        QCOMPARE(FlowHarness::sent(h.local, QStringLiteral("/func_ReceberPedido/")).size(), 1);   // never resent
        QCOMPARE(h.shop.cartsReceived.size(), 1);
        QCOMPARE(h.shop.nfeQueries, 2);
        QVERIFY(anyStartsWith(h.remoteLog.lines, QStringLiteral("CARRINHO ") + h.cartIdsSent().value(0)));
        QCOMPARE(invoiced(h).flg_vinc, QStringLiteral("V"));
    }

    // The answer was lost and the cart could not be asked for: the next invoicing asks for
    // that cart first and follows it instead of sending a new one.
    void nextRunFollowsTheEarlierCart()
    {
        FlowHarness h;
        h.shop.submissionDropped = true;
        h.shop.cartLookupFails = true;
        invoice(h);
        QCOMPARE(h.dialogs.warnings, QStringList{nfeSendFailedMessage});
        QCOMPARE(h.shop.cartsReceived.size(), 1);

        h.events.clear();
        h.dialogs.warnings.clear();
        h.shop.submissionDropped = false;
        h.shop.cartLookupFails = false;
        h.shop.nfeStatuses = {"C"};
        h.run(gerarNFEDoc(h.ctx, invoiced(h), h.hooks));
        QCOMPARE(h.events, paused);
        QCOMPARE(h.dialogs.warnings, QStringList{});
        QCOMPARE(h.cartIdsSent().size(), 1);
        QCOMPARE(h.shop.nfeQueries, 1);   // the lookup's "C" decides at once
        QCOMPARE(invoiced(h).flg_vinc, QStringLiteral("V"));
        QCOMPARE(invoiced(h).doc_vinc, QStringLiteral("9001"));
    }

    // The sale was authorised but the order row could not name its document: the order is
    // not shown as invoiced and nothing is printed. The next run links the same cart and
    // prints; no second cart.
    void authorisedSaleLinkedByTheNextRun()
    {
        FlowHarness h;
        h.shop.nfeStatuses = {"C", "C"};
        h.shop.orderWritesFail = true;
        invoice(h);
        QCOMPARE(h.dialogs.warnings, QStringList{});
        QCOMPARE(invoiced(h).flg_vinc, QString());
        QVERIFY(anyStartsWith(h.remoteLog.lines, QStringLiteral("CARRINHO ") + h.cartIdsSent().value(0)));
        QCOMPARE(FlowHarness::sent(h.local, QStringLiteral("/func_ImprimeDanfeNfeDocumento/")), QStringList{});

        h.shop.orderWritesFail = false;
        h.run(gerarNFEDoc(h.ctx, invoiced(h), h.hooks));
        QCOMPARE(h.dialogs.warnings, QStringList{});
        QCOMPARE(h.cartIdsSent().size(), 1);
        QCOMPARE(invoiced(h).flg_vinc, QStringLiteral("V"));
        QCOMPARE(invoiced(h).doc_vinc, QStringLiteral("9001"));
        QCOMPARE(FlowHarness::sent(h.local, QStringLiteral("/func_ImprimeDanfeNfeDocumento/")).size(), 1);
    }

    // While the earlier cart cannot be asked for, no new cart leaves.
    void noNewCartWhileTheEarlierIsUnknown()
    {
        FlowHarness h;
        h.shop.nfeStatuses = repeated("P", 10);
        invoice(h);
        QCOMPARE(h.dialogs.warnings, QStringList{nfeExpiredMessage});
        h.shop.cartLookupFails = true;
        h.dialogs.warnings.clear();
        h.run(gerarNFEDoc(h.ctx, invoiced(h), h.hooks));
        QCOMPARE(h.dialogs.warnings, QStringList{nfeSendFailedMessage});
        QCOMPARE(h.cartIdsSent().size(), 1);
        QCOMPARE(h.dialogs.overlays, QList<Dialogs::Overlay>{});
    }

    // The local server never got the cart: the next run sends a new cart with a new id.
    void cartNeverReceivedIsSentAnew()
    {
        FlowHarness h;
        h.shop.submissionDropped = true;
        h.shop.cartKeptWhenDropped = false;
        invoice(h);
        QCOMPARE(h.dialogs.warnings, QStringList{nfeSendFailedMessage});
        h.shop.submissionDropped = false;
        h.shop.nfeStatuses = {"C"};
        h.dialogs.warnings.clear();
        h.run(gerarNFEDoc(h.ctx, invoiced(h), h.hooks));
        QCOMPARE(h.dialogs.warnings, QStringList{});
        QCOMPARE(h.cartIdsSent().size(), 2);
        QCOMPARE(h.shop.cartsReceived, QStringList{h.cartIdsSent().value(1)});
        QCOMPARE(invoiced(h).flg_vinc, QStringLiteral("V"));
    }
};

QTEST_GUILESS_MAIN(PreparingFlowTest)
#include "tst_preparingflow.moc"
