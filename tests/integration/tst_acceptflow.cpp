// Accepting an order and starting its preparation against a loopback shop: with and
// without start-on-accept in operation types "C" and "V", unlinked, half-linked and
// weighed lines, iFood refusing the confirmation or the start, the retried start that
// reuses its kitchen ticket, and failures of the local server. Every way out starts the
// countdown again, once.

#include "tst_flowharness.h"
#include "workflow/acceptflow.h"
#include "workflow/ticketbuilder.h"

using namespace zelmo;
using namespace zelmo::test;

namespace {

// The hooks' record when the order stays in its list: the countdown stops, then starts again, with
// no change of tab.
const QStringList paused{QStringLiteral("pause"), QStringLiteral("start")};
// The record of a started order. The lists are compared whole, so the tab change has to come after
// the countdown's restart, and a second "start" would fail the test.
const QStringList movedToPreparing{QStringLiteral("pause"), QStringLiteral("start"), QStringLiteral("tab 1")};

} // namespace

// Each test builds its own harness, sets the order's lines and links, runs one flow to its end,
// and then compares the warnings, the hook events, the actions iFood received and the requests at
// the local server. Tests that set neither the operation type nor start-on-accept rely on the
// defaults of the application state, under which accepting stores a ticket and starts the
// preparation.
class AcceptFlowTest : public QObject {
    Q_OBJECT

private slots:
    void accept_data()
    {
        QTest::addColumn<QString>("operationType");
        QTest::addColumn<bool>("startOnAccept");
        QTest::addColumn<QStringList>("actions");
        QTest::addColumn<QStringList>("events");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QStringList>("prints");
        // The 5001 in the production order's path is the ticket number the loopback shop gives out
        // first, 5000 + 1.
        QTest::newRow("C, start on accept: ticket, start, copy and production order from the ticket")
            << "C" << true << QStringList{"confirm", "startPreparation"} << movedToPreparing << "PRS"
            << QStringList{"GET /func_ImprimePedidoMarketplace/T/COM3/IFOOD/ord-1", "GET /func_imprimirCozinhaDoc/T/0/5001/1"};
        QTest::newRow("C, confirm only") << "C" << false << QStringList{"confirm"} << paused << "CFM" << QStringList{};
        // With no ticket there is no ticket number to print from, so the production order is asked
        // for by the iFood order id, through another server function.
        QTest::newRow("V, start on accept: no ticket, production order from the iFood order")
            << "V" << true << QStringList{"confirm", "startPreparation"} << movedToPreparing << "PRS"
            << QStringList{"GET /func_ImprimePedidoMarketplace/T/COM3/IFOOD/ord-1",
                           "GET /func_ImprimeCozinhaMarketplace/T/0/IFOOD/ord-1/1"};
        QTest::newRow("V, confirm only") << "V" << false << QStringList{"confirm"} << paused << "CFM" << QStringList{};
    }
    void accept()
    {
        QFETCH(QString, operationType);
        QFETCH(bool, startOnAccept);
        QFETCH(QStringList, actions);
        QFETCH(QStringList, events);
        QFETCH(QString, status);
        QFETCH(QStringList, prints);
        FlowHarness h;
        h.state.operationType = operationType;
        h.state.startPreparationOnAccept = startOnAccept;
        h.setLines();
        h.setLinks(QStringLiteral("1020|15.0|"), QStringLiteral("88|3.0|"));
        // Puts the order in the accepted list and sets the count of new orders to 1, so the zero
        // expected after a start shows that the flow lowered it.
        const OrderBase order = h.listedOrder();
        h.run(acceptOrder(h.ctx, order, h.hooks));

        QCOMPARE(h.dialogs.warnings, QStringList{});
        QCOMPARE(h.events, events);
        QCOMPARE(h.ifoodActions(), actions);
        // A ticket needs both operation type "C" and start-on-accept; the other three rows must
        // leave the count at 0.
        QCOMPARE(h.shop.ticketsStored, operationType == QLatin1String("C") && startOnAccept ? 1 : 0);
        // Accepting posts no status: the local server hears "CFM" and "PRS" from iFood's events.
        QCOMPARE(FlowHarness::sent(h.local, QStringLiteral("/func_PostMarketplacePedidos/")), QStringList{});
        // The match is case-sensitive, so "Imprime" and "imprimir" need a search each. The joined
        // list is grouped by spelling: for "C" it does not prove which print came first, for "V"
        // both share one spelling and stand in order of arrival.
        QCOMPARE(FlowHarness::sent(h.local, QStringLiteral("/func_Imprime")) + FlowHarness::sent(h.local, QStringLiteral("/func_imprimir")),
                 prints);
        const MarketPlaceData &lists = h.state.marketPlaceData;
        if (status == QLatin1String("PRS")) {
            // A started order moves: it must be gone from the accepted list and appear once among
            // those in preparation.
            QCOMPARE(lists.acceptedOrders.size(), 0);
            QCOMPARE(h.state.newOrdersCount, 0);
            QCOMPARE(lists.preparingOrders.size(), 1);
            QCOMPARE(lists.preparingOrders[0].order_status, status);
            QVERIFY(lists.preparingOrders[0].alreadyPrinted);
            QCOMPARE(lists.preparingOrders[0].doc_vinc, operationType == QLatin1String("C") ? QStringLiteral("5001") : QString());
        } else {
            // An order that is only confirmed stays where it was, with its status changed in
            // place.
            QCOMPARE(lists.acceptedOrders.size(), 1);
            QCOMPARE(lists.acceptedOrders[0].order_status, status);
            QCOMPARE(lists.preparingOrders.size(), 0);
        }
    }

    // The remote log of a whole accept in kitchen-ticket mode, line by line.
    void acceptLogLines()
    {
        FlowHarness h;
        h.setLines();
        h.setLinks(QStringLiteral("1020|15.0|"), QStringLiteral("88|3.0|"));
        h.run(acceptOrder(h.ctx, h.listedOrder(), h.hooks));
        QStringList lines = h.remoteLog.lines;
        // Checked before the indexing below. Three lines are compared one by one, and `mid(3)`
        // holds the other eleven.
        QCOMPARE(lines.size(), 14);
        QCOMPARE(lines[0], QStringLiteral("ACEITANDO PEDIDO 12"));
        QCOMPARE(lines[1], QStringLiteral("BUSCANDO ITENS DO PEDIDO 12"));
        QVERIFY(lines[2].startsWith(QStringLiteral("ITENS CARREGADOS: [{\"id\":null")));
        QCOMPARE(lines.mid(3),
                 (QStringList{"ATUALIZANDO VINCULO DE PRODUTO DO PEDIDO 12", "CONFIRMANDO PEDIDO 12 NA BASE DE DADOS DO IFOOD",
                              "GERANDO COMANDA DO PEDIDO 12", "MONTANDO CMD_NOTA DO PEDIDO 12", "MONTAGEM CMD_NOTA CONCLUIDA!",
                              "COD_PDV DO PRODUTO 1020", "MONTANDO CMD_ITEM DO PEDIDO 12", lines[10],
                              "INICIADO PREPARO DO PEDIDO 12 NA BASE DE DADOS DO IFOOD", "IMPRIMINDO ESPELHO DO PEDIDO 12",
                              "IMPRIMINDO ORDEM DE PRODUÇÃO DO PEDIDO 12"}));
        QVERIFY2(lines[10].startsWith(QStringLiteral("JSONComanda DO PEDIDO 12: [[{\"NUM_COMANDA\":\"100012\"")), qPrintable(lines[10]));
        // The stored ticket: the header list, then the item and its option.
        const auto tickets = h.bodiesTo(QStringLiteral("/func_InserirComanda/"));
        // A ticket's body is an array of two arrays. With one item and one option the first holds
        // 1 header and the second 2 lines, the item before its option.
        QCOMPARE(tickets.size(), 1);
        QCOMPARE(tickets[0].size(), std::size_t(2));
        QCOMPARE(tickets[0][0].size(), std::size_t(1));
        QCOMPARE(tickets[0][1].size(), std::size_t(2));
        // `jsonText` shows the value as JSON, quotes included, so this also proves that the code
        // was sent as text and not as a number.
        QCOMPARE(jsonText(tickets[0][1][0]["COD_PROD"]), QStringLiteral("\"1020\""));
        QCOMPARE(jsonText(tickets[0][1][1]["COD_PROD"]), QStringLiteral("\"88\""));
    }

    // Each row gives the links of the item and its option and what must follow: a warning, or a
    // ticket with these product codes. An empty link leaves the row out of the server's answer,
    // while "0|0|" sends a row with code 0; both count as not linked.
    void lineLinks_data()
    {
        QTest::addColumn<QString>("itemLink");     // "code|price|weight", "" for no link
        QTest::addColumn<QString>("optionLink");
        QTest::addColumn<QString>("itemPatch");
        QTest::addColumn<QString>("warning");      // empty: accepted and started
        QTest::addColumn<QStringList>("ticketCodes");
        QTest::newRow("no line linked") << "" << "" << "" << noLinkedLineMessage << QStringList{};
        QTest::newRow("links without code and price") << "0|0|" << "0|0.0|" << "" << noLinkedLineMessage << QStringList{};
        QTest::newRow("a price without a code")
            << "0|15.0|" << "88|3.0|" << ""
            << "O produto X-Burguer possui preço, mas não está vinculado a um código PDV. Verifique o cadastro do produto."
            << QStringList{};
        QTest::newRow("an option with a code but no price")
            << "1020|15.0|" << "88|0|" << ""
            << "O produto Bacon está vinculado a um código PDV, mas não possui preço. Verifique o cadastro do produto."
            << QStringList{};
        // One linked line is enough to go on. The item is left off the ticket, which then holds
        // the option's code 88 alone.
        QTest::newRow("an option linked while its item is not") << "0|0|" << "88|3.0|" << "" << "" << QStringList{"88"};
        // Unlike the option with code 88 and no price above, a line with neither code nor price is
        // no contradiction: it is passed over and the ticket holds only 1020.
        QTest::newRow("a free option left unlinked") << "1020|15.0|" << "0|0.0|" << "" << "" << QStringList{"1020"};
        QTest::newRow("weighed with its weight from the link")
            << "77|10.00|0.5" << "" << "" << "" << QStringList{"77"};
        // The missing weight stops the flow while the ticket is being built, which is after the
        // confirmation: iFood has the "confirm" but gets no "startPreparation".
        QTest::newRow("weighed without weight")
            << "77|10.00|" << "" << ""
            << "Falha ao gerar a comanda! Acesse o Cárdapio para verificar se o peso do item X-BURGUER está preenchido corretamente."
            << QStringList{};
    }
    void lineLinks()
    {
        QFETCH(QString, itemLink);
        QFETCH(QString, optionLink);
        QFETCH(QString, itemPatch);
        QFETCH(QString, warning);
        QFETCH(QStringList, ticketCodes);
        FlowHarness h;
        h.setLines(itemPatch);
        h.setLinks(itemLink, optionLink);
        h.run(acceptOrder(h.ctx, h.listedOrder(), h.hooks));
        QCOMPARE(h.dialogs.warnings, warning.isEmpty() ? QStringList{} : QStringList{warning});
        if (warning.startsWith(QLatin1String("O produto X-Burguer")))
            QVERIFY(h.remoteLog.lines.contains(
                QStringLiteral("O PRODUTO PRINCIPAL X-Burguer - cat-item-1 POSSUI PREÇO MAS NÃO ESTÁ VINCULADO A UM CÓDIGO PDV.")));
        if (warning.startsWith(QLatin1String("O produto Bacon")))
            QVERIFY(h.remoteLog.lines.contains(
                QStringLiteral("O PRODUTO COMPLEMENTAR Bacon - cat-opt-1 ESTÁ VINCULADO MAS NÃO POSSUI PREÇO.")));
        if (warning == noLinkedLineMessage)
            QVERIFY(h.remoteLog.lines.contains(QStringLiteral("Não existe ao menos um produto vinculado no pedido 12")));
        // Tells the two points of refusal apart. Bad links are found before iFood is asked for
        // anything, so no action is expected; the weight warning begins with other words and
        // leaves "confirm" in the list.
        const bool linksRefused = warning.startsWith(QLatin1String("O produto")) || warning == noLinkedLineMessage;
        QStringList actions;
        if (!linksRefused)
            actions << QStringLiteral("confirm");
        if (warning.isEmpty())
            actions << QStringLiteral("startPreparation");
        QCOMPARE(h.ifoodActions(), actions);
        // With or without a warning the countdown must run again; only a started order changes the
        // tab.
        QCOMPARE(h.events, warning.isEmpty() ? movedToPreparing : paused);
        // Collects the codes over every ticket sent, so a second ticket would show as extra codes,
        // and a refused order must give an empty list.
        QStringList codes;
        for (const auto &ticket : h.bodiesTo(QStringLiteral("/func_InserirComanda/")))
            for (const auto &line : ticket[1])
                codes << QString::fromStdString(line["COD_PROD"].get<std::string>());
        QCOMPARE(codes, ticketCodes);
        // The quantity is sent as weight, so the price must fit it: 1.000 at 20.00 gives the total
        // of 20.00, the same as two units at 10.00.
        if (ticketCodes == QStringList{"77"}) {
            const auto line = h.bodiesTo(QStringLiteral("/func_InserirComanda/"))[0][1][0];
            // Two units of 0.5 kg at the link's price of 10.00 a unit.
            QCOMPARE(jsonText(line["VLR_QTDE"]), QStringLiteral("\"1.000\""));
            QCOMPARE(jsonText(line["VLR_PRECO"]), QStringLiteral("\"20.00\""));
            QCOMPARE(jsonText(line["VLR_TOTAL"]), QStringLiteral("\"20.00\""));
        }
    }

    void ifoodRefuses_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("warning");
        QTest::addColumn<QString>("status");
        // Refused at the first action, the order keeps the status it was listed with.
        QTest::newRow("the confirmation") << "confirm" << confirmFailedMessage << "PLC";
        // The confirmation already went through and is not undone: the order stays in the accepted
        // list as "CFM", from where the start can be tried again.
        QTest::newRow("the start: the order stays confirmed") << "startPreparation" << startFailedMessage << "CFM";
    }
    void ifoodRefuses()
    {
        QFETCH(QString, action);
        QFETCH(QString, warning);
        QFETCH(QString, status);
        FlowHarness h;
        h.setLines();
        h.setLinks(QStringLiteral("1020|15.0|"), QStringLiteral("88|3.0|"));
        // Only the named action fails; the other one still gets the shop's usual 202.
        h.shop.actionStatus[action] = 500;
        h.run(acceptOrder(h.ctx, h.listedOrder(), h.hooks));
        QCOMPARE(h.dialogs.warnings, QStringList{warning});
        // A refusal by iFood must also restart the countdown, and must not change the tab.
        QCOMPARE(h.events, paused);
        QCOMPARE(h.state.marketPlaceData.acceptedOrders.size(), 1);
        QCOMPARE(h.state.marketPlaceData.acceptedOrders[0].order_status, status);
        QCOMPARE(h.state.marketPlaceData.preparingOrders.size(), 0);
    }

    // Started by hand from a list out of date: the order has moved on at the local server
    // meanwhile, and is not put back to "PRS" there; one still behind is.
    void startByHandNeverMovesTheOrderBack_data()
    {
        // `stored` is the status the local server gives for the order, `posts` the number of
        // status writes it must then receive.
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("posts");
        QTest::newRow("confirmed") << "CFM" << 1;
        QTest::newRow("dispatched") << "DSP" << 0;
        QTest::newRow("concluded") << "CON" << 0;
        QTest::newRow("cancelled") << "CAN" << 0;
    }
    void startByHandNeverMovesTheOrderBack()
    {
        QFETCH(QString, stored);
        QFETCH(int, posts);
        FlowHarness h;
        h.setLines();
        h.setLinks(QStringLiteral("1020|15.0|"), QStringLiteral("88|3.0|"));
        h.shop.storedStatus = stored;
        OrderBase order = h.listedOrder();
        // The flow is handed a copy that says "CFM" whatever the server holds. In the first row
        // both agree and one write follows; in the others the server is further on, and a write
        // would set the order back.
        order.order_status = QStringLiteral("CFM");
        h.run(startPreparation(h.ctx, order, h.hooks));
        QCOMPARE(h.bodiesTo(QStringLiteral("/func_PostMarketplacePedidos/")).size(), posts);
    }

    // iFood refuses the start after the ticket was stored; the second attempt ("Iniciar
    // Preparo") finds the ticket linked to the order and reuses it: one order, one ticket.
    void retriedStartReusesTicket()
    {
        FlowHarness h;
        h.setLines();
        h.setLinks(QStringLiteral("1020|15.0|"), QStringLiteral("88|3.0|"));
        // The first attempt gets as far as the start: the ticket is stored before iFood is asked,
        // so it exists although the start fails.
        h.shop.actionStatus[QStringLiteral("startPreparation")] = 503;
        h.run(acceptOrder(h.ctx, h.listedOrder(), h.hooks));
        QCOMPARE(h.shop.ticketsStored, 1);
        QCOMPARE(h.dialogs.warnings, QStringList{startFailedMessage});

        // iFood accepts again, and the events and warnings are emptied so that they show the
        // second attempt only. The ticket count and the recorded requests are kept on purpose: the
        // checks on them cover both attempts.
        h.shop.actionStatus.clear();
        h.events.clear();
        h.dialogs.warnings.clear();
        // `value(0)` gives a default order when the list is empty, so the status check fails in
        // the ordinary way instead of the test reading past the end.
        const OrderBase confirmed = h.state.marketPlaceData.acceptedOrders.value(0);
        QCOMPARE(confirmed.order_status, QStringLiteral("CFM"));
        h.run(startPreparation(h.ctx, confirmed, h.hooks));
        QCOMPARE(h.dialogs.warnings, QStringList{});
        // Still 1 after two attempts: the second one stored no ticket of its own.
        QCOMPARE(h.shop.ticketsStored, 1);
        QCOMPARE(h.events, movedToPreparing);
        // The number comes from the order row: storing the ticket set its `doc_vinc` to 5001, and
        // the second attempt read it from there.
        QCOMPARE(h.state.marketPlaceData.preparingOrders.value(0).doc_vinc, QStringLiteral("5001"));
        QVERIFY(h.remoteLog.lines.contains(QStringLiteral("COMANDA 5001 DO PEDIDO 12 JA GRAVADA: REUTILIZADA")));
        // Started by hand: the local server is told "PRS" at once.
        const auto posts = h.bodiesTo(QStringLiteral("/func_PostMarketplacePedidos/"));
        // Counted over both attempts, so the single write also shows that the refused start told
        // the local server nothing.
        QCOMPARE(posts.size(), 1);
        QCOMPARE(jsonText(posts[0][0]["order_status"]), QStringLiteral("\"PRS\""));
        // Also over both attempts: the refused start printed no production order, and the retry
        // printed one.
        QCOMPARE(FlowHarness::sent(h.local, QStringLiteral("/func_imprimirCozinhaDoc/")).size(), 1);
    }

    // The rows follow the flow from its first step to its last. The later the failure, the more
    // has been done at iFood, and nothing done there is taken back.
    void localServerFailures_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QStringList>("warnings");
        QTest::addColumn<QStringList>("actions");
        QTest::addColumn<QStringList>("events");
        // The items are read before the confirmation, so iFood hears nothing and the order can be
        // accepted again later.
        QTest::newRow("items cannot be read") << "items" << QStringList{itemsReadFailedMessage} << QStringList{} << paused;
        QTest::newRow("nothing listens") << "refused" << QStringList{itemsReadFailedMessage} << QStringList{} << paused;
        // Without this answer the flow cannot know whether the order already has a ticket. It
        // stops after the confirmation and stores none, since storing blindly could give one order
        // two tickets.
        QTest::newRow("the ticket linked to the order cannot be asked for")
            << "orderDoc" << QStringList{ticketLookupFailedMessage} << QStringList{"confirm"} << paused;
        // Printing comes last and does not decide the outcome: each refused print gives its own
        // warning, and the order still moves on.
        QTest::newRow("both automatic prints refused: the order is still started")
            << "prints" << QStringList{autoCopyFailedMessage, autoKitchenFailedMessage}
            << QStringList{"confirm", "startPreparation"} << movedToPreparing;
    }
    void localServerFailures()
    {
        QFETCH(QString, failure);
        QFETCH(QStringList, warnings);
        QFETCH(QStringList, actions);
        QFETCH(QStringList, events);
        FlowHarness h;
        h.setLines();
        h.setLinks(QStringLiteral("1020|15.0|"), QStringLiteral("88|3.0|"));
        if (failure == QLatin1String("items"))
            h.shop.itemsStatus = 500;
        // Replaces the port the harness set in its constructor, so connections fail at once,
        // whereas the row above gets an answer with status 500.
        if (failure == QLatin1String("refused"))
            h.state.port = QString::number(refusedPort());
        if (failure == QLatin1String("orderDoc"))
            h.shop.orderDocFails = true;
        if (failure == QLatin1String("prints"))
            h.shop.printsOk = false;
        h.run(acceptOrder(h.ctx, h.listedOrder(), h.hooks));
        QCOMPARE(h.dialogs.warnings, warnings);
        QCOMPARE(h.ifoodActions(), actions);
        QCOMPARE(h.events, events);
        // Only the case with refused prints gets far enough to store a ticket.
        QCOMPARE(h.shop.ticketsStored, failure == QLatin1String("prints") ? 1 : 0);
    }
};

QTEST_GUILESS_MAIN(AcceptFlowTest)
#include "tst_acceptflow.moc"
