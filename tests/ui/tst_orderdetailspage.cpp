// The order details screen and its print sheet offscreen, over a local server played by a
// recording loopback server (answers by function, "[]" for the rest): a delivery and a
// takeout order; what the print sheet offers by operation type and print state; each
// print with its message, the request it sent and whether the sheet stays open; and what
// a screen reader finds on the screen, the print sheet and the link sheet.

#include "core/pagenames.h"
#include "support/fakeports.h"
#include "support/recordingserver.h"
#include "support/screencase.h"
#include "support/screenreaderwalk.h"
#include "ui/printsheetcontroller.h"
#include "workflow/tabhooks.h"

#include <QQuickItem>
#include <QTest>

using namespace zelmo;
using namespace zelmo::test;

namespace {

// answer() puts this before the function name and sent() cuts it off again, so the expected paths
// in the tables start with the slash before the function.
const QByteArray localPrefix = "/datasnap/rest/TZelmoFood";
// This id comes back in the expected paths of the print control, the production order and the
// order copy.
const QString orderId = QStringLiteral("7f3c1e2a");
// A print counts as accepted when the reply lists a job. The server's default "[]" lists none, so
// a test gets a refused print just by scripting no answer.
const QByteArray jobs = R"([{"setor": "COZINHA", "status": "OK"}])";
// A fiscal print takes two requests: the first fetches this record, the second prints by its id.
// That is why the expected path ends in 9b1e7c0d and not in the order id.
const QByteArray nfeRecord = R"([{"id": "9b1e7c0d", "cod_vnd_nota": "100233", "status_envio": "C"}])";
// The second row names "line-1" as its principal item, which makes it an option of the first. The
// totals agree with anOrder(): 49.8 + 3.0 = 52.8, the subtotal. Neither row carries a filled
// cod_pdv, and on the accept tab the page then shows the unlinked alert and the tag itemTag_0.
const QByteArray itemRows = R"([
  {"item_id": "line-1", "cod_pdv": "", "descricao": "X-Burguer", "quantidade": "2", "vlr_preco_unitario": "24.9",
   "vlr_preco_total": "49.8", "obs": "sem cebola", "item_id_principal": null, "item_code": "cat-item-9"},
  {"item_id": "opt-3", "item_id_principal": "line-1", "descricao": "Bacon extra", "quantidade": "1",
   "vlr_preco_unitario": "3", "vlr_preco_total": "3.0", "item_code": "cat-opt-3"}
])";

// One scripted answer of the local server: the function it answers, its body, or a
// connection closed without one.
struct Reply {
    // Matched exactly, as the last part of the route before the arguments; the case of its letters
    // counts.
    QByteArray function;
    // The same as the server's default answer, so a Reply with only a function changes nothing.
    QByteArray body = "[]";
    // When set, the body is ignored and the connection closes without an answer.
    bool drop = false;
};

// Builds a complete order in which only the type varies: "DLR" is a delivery and "TKO" a takeout.
// The amounts add up: 52.8 subtotal + 7.0 delivery = 59.8 total, with no fee or discount. Tests
// that need another value overwrite the field before calling showDetails().
OrderBase anOrder(const QString &type)
{
    OrderBase order;
    order.order_id = orderId;
    order.num_pedido = QStringLiteral("4821");
    order.order_status = QStringLiteral("PRS");
    order.sigla_tipo_pedido = type;
    order.cliente_nome = QStringLiteral("Joana Ribeiro");
    order.hora_pedido = QStringLiteral("15/12/2026 19:42:10");
    // The header shows only the hour and minute of this value, hence "20:30" in the expected
    // texts.
    order.data_entrega = QStringLiteral("15/12/2026 20:30:00");
    order.ent_endereco = QStringLiteral("Avenida Paulista");
    order.ent_numero = QStringLiteral("1578");
    order.ent_bairro = QStringLiteral("Bela Vista");
    order.ent_cidade = QStringLiteral("São Paulo");
    order.ent_cep = QStringLiteral("01310100");
    order.ent_complemento = QStringLiteral("Apto 12");
    order.entregue_pelo = QStringLiteral("IFOOD");
    order.vlr_subtotal = QStringLiteral("52.8");
    order.vlr_taxa = QStringLiteral("0");
    order.vlr_desconto = QStringLiteral("0");
    order.vlr_entrega = QStringLiteral("7.0");
    order.vlr_total = QStringLiteral("59.8");
    order.flg_vinc = QStringLiteral("V");
    // With operation type "C" this number identifies the kitchen ticket in the requests; with "V"
    // its presence is what makes the fiscal print available.
    order.doc_vinc = QStringLiteral("100233");
    return order;
}


} // namespace

// Lets these types be columns in the data tables. The macro has to stand at global scope, so it
// comes after the unnamed namespace is closed, although Reply is declared inside it.
Q_DECLARE_METATYPE(QList<Reply>)
Q_DECLARE_METATYPE(zelmo::OrderTab)

class TestOrderDetailsPage : public QObject {
    Q_OBJECT

    struct Fixture : ScreenFixture {
        // Its port is known only once the server has been built, so the state is filled in the
        // constructor's body, after the members.
        RecordingServer localServer;
        Fixture()
        {
            state.serverAddress = QStringLiteral("127.0.0.1");
            state.port = QString::number(localServer.port());
            state.userNameAuth = QStringLiteral("kx-operador");
            state.passwordAuth = QStringLiteral("senha");
            // The starting operation type; tests for "C" replace it before they open the page.
            state.operationType = QStringLiteral("V");
            state.deviceType = QStringLiteral("Desktop");
            state.selectedPrinterName = QStringLiteral("Balcão");
            // The port, not the printer's name, appears in the expected paths of the order copy
            // and the fiscal print.
            state.selectedPrinterPort = QStringLiteral("COM1");
            http.setTimeScale(0.05);
            // Any function without a route gets an empty list. The two answers that follow give
            // the page the items and the payment it shows in each test.
            localServer.setDefault(RecordingServer::json("[]"));
            answer({"func_GetMarketplacePedidosItens", itemRows});
            answer({"func_GetMarketplacePedidosPgto", R"([{"metodo": "CREDITO", "tipo": "ONLINE", "bandeira": "VISA"}])"});
        }
        // Scripts the reply for one function, whatever arguments follow it. Call it before the
        // action that sends the request.
        void answer(const Reply &reply)
        {
            localServer.route(localPrefix + '/' + reply.function,
                              reply.drop ? RecordingServer::dropped() : RecordingServer::json(reply.body));
        }
        // The paths (under the DataSnap prefix) of the requests whose function contains this.
        QList<QByteArray> sent(const QByteArray &part) const
        {
            // Keeps the order in which the requests arrived. For example,
            // "/datasnap/rest/TZelmoFood/func_GetImpControle/T/COZINHA/100233/3" is returned as
            // "/func_GetImpControle/T/COZINHA/100233/3". The match respects upper and lower case.
            QList<QByteArray> paths;
            for (const ServerRequest &request : localServer.requests())
                if (request.path.contains(part))
                    paths << request.path.mid(localPrefix.size());
            return paths;
        }
    };
    ScreenCase<Fixture> f;

    QmlHarness &h() { return f.h(); }
    QStringList words(const QString &objectName) { return wordsUnder(h().find(objectName)); }
    // Shows the details of the order, as its card on this tab opens them, once loaded.
    void showDetails(const OrderBase &order, OrderTab tab)
    {
        // The page receives only the order's id and the tab, so the order must already be in the
        // list belonging to that tab. Any tab other than Accept uses the preparing list.
        MarketPlaceData &lists = f->state.marketPlaceData;
        (tab == OrderTab::Accept ? lists.acceptedOrders : lists.preparingOrders) = {order};
        h().showPage(pages::orderDetails, {{QStringLiteral("orderId"), order.order_id}, {QStringLiteral("tab"), int(tab)}});
        // A failed check here leaves only this helper, not the test that called it. Callers
        // therefore look at QTest::currentTestFailed() before going on.
        QVERIFY(h().waitForPages());
        QTRY_VERIFY(h().isShown(QStringLiteral("detailsContent")));
    }
    void openPrintSheet()
    {
        QVERIFY(h().click(QStringLiteral("detailsPrint")));
        // First the popup must exist, then its checking notice must go, since the cards depend on
        // the print control's answer. The pause lets the sheet reach its final place, so that
        // later clicks hit the cards.
        QTRY_VERIFY(h().findPopup(QStringLiteral("printSheet")));
        QTRY_VERIFY(!h().isShown(QStringLiteral("printSheetChecking")));
        QTest::qWait(300);   // the sheet's rise
    }

private slots:
    void init() { f.start(); }
    void cleanup() { f.finish(); }

    // The header's type and expected time, the address or the pickup note, and the
    // delivery fee only for a delivery.
    void deliveryOrTakeout_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("deliveredBy");
        QTest::addColumn<QString>("deliveryFee");
        QTest::addColumn<QString>("typeText");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QStringList>("addressCard");
        QTest::addColumn<QString>("feeShown");   // "" when the line is left out

        const QStringList address{QStringLiteral("Avenida Paulista, 1578"), QStringLiteral("Bela Vista - São Paulo • 01310100"),
                                  QStringLiteral("Apto 12")};
        QTest::newRow("delivery by iFood") << "DLR" << "IFOOD" << "7.0" << "Entrega" << "Entrega prevista: 20:30"
                                           << (QStringList{"Endereço de Entrega", "Entrega Parceira"} + address) << "R$ 7,00";
        // A fee of "0" keeps the line and shows "Gratis"; only a takeout leaves the line out.
        QTest::newRow("own delivery, free") << "DLR" << "MERCHANT" << "0" << "Entrega" << "Entrega prevista: 20:30"
                                            << (QStringList{"Endereço de Entrega", "Entrega própria"} + address) << "Gratis";
        // The order still carries a fee of 7.0, which shows that the line is hidden because of the
        // type and not because the amount is empty.
        QTest::newRow("takeout: the pickup note, no delivery fee")
            << "TKO" << "" << "7.0" << "Retirada" << "Retirada prevista: 20:30"
            << QStringList{"Retirada no local", "Cliente irá retirar no restaurante. Não é necessário enviar esse pedido."}
            << "";
    }
    void deliveryOrTakeout()
    {
        QFETCH(QString, type);
        QFETCH(QString, deliveredBy);
        QFETCH(QString, deliveryFee);
        QFETCH(QString, feeShown);
        OrderBase order = anOrder(type);
        // An empty cell stands for an order that names no deliverer at all, which differs from one
        // holding an empty text.
        order.entregue_pelo = deliveredBy.isEmpty() ? std::nullopt : std::optional<QString>(deliveredBy);
        order.vlr_entrega = deliveryFee;
        showDetails(order, OrderTab::Preparing);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(h().text(QStringLiteral("detailsNumber")), QStringLiteral("4821"));
        QTEST(h().text(QStringLiteral("detailsType")), "typeText");
        QTEST(h().text(QStringLiteral("detailsExpected")), "expected");
        QTEST(words(QStringLiteral("detailsAddress")), "addressCard");
        QCOMPARE(h().isShown(QStringLiteral("pickupNote")), type == QLatin1String("TKO"));
        // The summary line's object name contains its label, so the lookup depends on the
        // Portuguese text.
        QCOMPARE(h().isShown(QStringLiteral("summary_Taxa de Entrega")), !feeShown.isEmpty());
        if (!feeShown.isEmpty())
            QCOMPARE(words(QStringLiteral("summary_Taxa de Entrega")), (QStringList{"Taxa de Entrega", feeShown}));
        // The lines off the accept tab: no link tags.
        QVERIFY(words(QStringLiteral("itemLine_0")).contains(QStringLiteral("X-Burguer")));
        QVERIFY(!h().isShown(QStringLiteral("itemTag_0")));
        // This text comes from the "ONLINE" payment that the fixture's constructor scripts.
        QCOMPARE(h().text(QStringLiteral("paymentExtra")), QStringLiteral("Pago via iFood, não precisa cobrar na entrega"));
    }

    // What the sheet offers: the production order (or that it went out, as the print
    // control says), the order copy, and the fiscal document for an invoiced order in
    // the operation type "V"; the print control is asked by order id ("V") or by kitchen
    // ticket ("C"), and not at all without a ticket.
    void sheetOffers_data()
    {
        QTest::addColumn<QString>("operationType");
        QTest::addColumn<QString>("document");
        QTest::addColumn<QByteArray>("printControl");
        QTest::addColumn<QList<QByteArray>>("asked");
        QTest::addColumn<bool>("printed");
        QTest::addColumn<bool>("fiscal");
        // A row with "T" means that the production order went out; an empty list means that it did
        // not.
        const QByteArray printedRow = R"([{"FLG_IMPRESSAO": "T"}])";
        QTest::newRow("invoicing, not printed yet")
            << "V" << "100233" << QByteArray("[]") << QList<QByteArray>{"/func_GetImpControle/T/COZINHA_IFOOD/7f3c1e2a/23"}
            << false << true;
        // Without a document there is nothing fiscal to print, even in operation type "V". The
        // print control is still asked, since here it goes by order id.
        QTest::newRow("invoicing, printed, not invoiced")
            << "V" << "" << printedRow << QList<QByteArray>{"/func_GetImpControle/T/COZINHA_IFOOD/7f3c1e2a/23"} << true << false;
        // The same document number now serves as the ticket in the request. The order has a
        // document, so only the operation type keeps the fiscal card away.
        QTest::newRow("kitchen tickets: no fiscal print")
            << "C" << "100233" << printedRow << QList<QByteArray>{"/func_GetImpControle/T/COZINHA/100233/3"} << true << false;
        // The server would answer that the order was printed. The sheet still offers the print,
        // which proves that the answer was never fetched.
        QTest::newRow("kitchen tickets, no ticket: nothing asked")
            << "C" << "" << printedRow << QList<QByteArray>{} << false << false;
    }
    void sheetOffers()
    {
        QFETCH(QString, operationType);
        QFETCH(QString, document);
        QFETCH(QByteArray, printControl);
        QFETCH(bool, printed);
        f->state.operationType = operationType;
        // Must be scripted before the sheet opens, because opening it sends the question.
        f->answer({"func_GetImpControle", printControl});
        OrderBase order = anOrder(QStringLiteral("DLR"));
        order.doc_vinc = document;
        showDetails(order, OrderTab::Preparing);
        if (QTest::currentTestFailed())
            return;
        openPrintSheet();
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(h().text(QStringLiteral("printSheetTitle")), QStringLiteral("Impressão (Pedido 4821)"));
        // Compares the whole list, so a repeated question would fail as well as a wrong path.
        QTEST(f->sent("/func_GetImpControle/"), "asked");
        // The two cards exclude each other: either the notice that the order went out or the
        // button to print it.
        QCOMPARE(h().isShown(QStringLiteral("kitchenPrintedCard")), printed);
        QCOMPARE(h().isShown(QStringLiteral("printKitchenCard")), !printed);
        QVERIFY(h().isShown(QStringLiteral("printCopyCard")));
        QTEST(h().isShown(QStringLiteral("printFiscalCard")), "fiscal");
        h().pressKey(Qt::Key_Escape);
        QTRY_VERIFY(!h().findPopup(QStringLiteral("printSheet")));
    }

    // Each print: the request it sends, the message the user closes, the loading dialog
    // gone, and the sheet closed, except after a failed fiscal print (to try again).
    void prints_data()
    {
        QTest::addColumn<QString>("operationType");
        QTest::addColumn<bool>("printer");
        QTest::addColumn<QString>("card");
        QTest::addColumn<QList<Reply>>("replies");
        QTest::addColumn<QList<QByteArray>>("printed");   // the print requests sent
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("sheetStays");

        const QString kitchen = QStringLiteral("printKitchenCard");
        const QString copy = QStringLiteral("printCopyCard");
        const QString fiscal = QStringLiteral("printFiscalCard");
        // In operation type "V" the production order is printed by order id; the "C" row below
        // prints it by ticket number through another function.
        const QByteArray kitchenByOrder = "/func_ImprimeCozinhaMarketplace/T/0/IFOOD/7f3c1e2a/1";
        const QByteArray copyPath = "/func_ImprimePedidoMarketplace/T/COM1/IFOOD/7f3c1e2a";
        const QByteArray danfe = "/func_ImprimeDanfeNfeDocumento/T/COM1/IFOOD/9b1e7c0d";
        // A successful fiscal print shows this same message, so the rows tell the two prints apart
        // by the request sent.
        const QString copySent = QStringLiteral("Impressão do espelho do pedido enviada com sucesso.");
        const QString copyFailed = QStringLiteral("Falha ao enviar a impressão do espelho do pedido.");
        const QString noRecord = QStringLiteral("Falha ao obter registro do documento fiscal.");
        using L = QList<QByteArray>;
        // clang-format off
        QTest::newRow("production order, invoicing") << "V" << true << kitchen
            << QList<Reply>{{"func_ImprimeCozinhaMarketplace", jobs}} << L{kitchenByOrder}
            << "Ordem de impressão enviada com sucesso." << false;
        QTest::newRow("production order, kitchen tickets") << "C" << true << kitchen
            << QList<Reply>{{"func_imprimirCozinhaDoc", jobs}} << L{"/func_imprimirCozinhaDoc/T/0/100233/1"}
            << "Ordem de impressão enviada com sucesso." << false;
        // No reply is scripted, so the request gets the default "[]" and counts as refused. The
        // request itself is still expected, and the sheet closes even so.
        QTest::newRow("production order refused") << "V" << true << kitchen
            << QList<Reply>{} << L{kitchenByOrder} << "Falha ao enviar ordem de impressão." << false;
        QTest::newRow("order copy") << "V" << true << copy
            << QList<Reply>{{"func_ImprimePedidoMarketplace", jobs}} << L{copyPath} << copySent << false;
        // The missing printer stops the print before anything is sent, although the server is
        // ready to accept it.
        QTest::newRow("order copy without a printer") << "V" << false << copy
            << QList<Reply>{{"func_ImprimePedidoMarketplace", jobs}} << L{}
            << "Defina uma impressora para realizar a impressão do espelho dos pedidos." << false;
        QTest::newRow("order copy refused") << "V" << true << copy << QList<Reply>{} << L{copyPath} << copyFailed << false;
        QTest::newRow("fiscal document") << "V" << true << fiscal
            << QList<Reply>{{"func_ConsultarPedido", nfeRecord}, {"func_ImprimeDanfeNfeDocumento", jobs}} << L{danfe}
            << copySent << false;
        // The record lookup gets the default "[]". The print that would have succeeded must then
        // not be sent, because there is no id to print by.
        QTest::newRow("fiscal document without its NF-e record: stays") << "V" << true << fiscal
            << QList<Reply>{{"func_ImprimeDanfeNfeDocumento", jobs}} << L{} << noRecord << true;
        // Here the lookup succeeds and the print itself is refused, so the print request is in the
        // list and the message is that of a failed copy.
        QTest::newRow("fiscal document refused: stays") << "V" << true << fiscal
            << QList<Reply>{{"func_ConsultarPedido", nfeRecord}} << L{danfe} << copyFailed << true;
        // The connection closes during the lookup. The user sees the same message as for a missing
        // record, and no print request follows.
        QTest::newRow("fiscal document, the local server hangs up: stays") << "V" << true << fiscal
            << QList<Reply>{{"func_ConsultarPedido", {}, true}} << L{} << noRecord << true;
        // clang-format on
    }
    void prints()
    {
        QFETCH(QString, operationType);
        QFETCH(bool, printer);
        QFETCH(QString, card);
        QFETCH(QList<Reply>, replies);
        QFETCH(bool, sheetStays);
        f->state.operationType = operationType;
        // The name alone is cleared; the port stays set, and still the copy must be refused.
        if (!printer)
            f->state.selectedPrinterName.reset();
        // Scripted before the page opens, so each reply is in place when the card is clicked.
        for (const Reply &reply : replies)
            f->answer(reply);
        showDetails(anOrder(QStringLiteral("DLR")), OrderTab::Preparing);
        if (QTest::currentTestFailed())
            return;
        openPrintSheet();
        if (QTest::currentTestFailed())
            return;

        QVERIFY(h().click(card));
        QTRY_VERIFY(h().findPopup(QStringLiteral("warningDialog")));
        QTEST(h().text(QStringLiteral("warningMessage")), "message");
        // Two searches are needed because one function is spelled with a small "i"
        // (func_imprimirCozinhaDoc). Neither matches the record lookup or the print control, so
        // the list holds print requests only.
        QTEST(f->sent("/func_Imprim") + f->sent("/func_imprim"), "printed");
        QVERIFY(h().click(QStringLiteral("warningOk")));
        QTRY_VERIFY(!h().findPopup(QStringLiteral("warningDialog")));
        // The warning has been closed by now; a loading dialog still open would keep the user from
        // the page.
        QTRY_VERIFY(!h().findPopup(QStringLiteral("loadingDialog")));
        if (sheetStays) {
            // Polling cannot show that something does not happen. The test waits past the
            // controller's settle time plus 300 ms, when a closing sheet would be gone, and then
            // checks that it is still there.
            QTest::qWait(int(PrintSheetController::settle.count()) + 300);
            QVERIFY(h().findPopup(QStringLiteral("printSheet")));
            QVERIFY(h().find(card)->isEnabled());   // ready to try again
        } else {
            QTRY_VERIFY(!h().findPopup(QStringLiteral("printSheet")));
        }
    }

    // A production order printed from the sheet shows as sent when the sheet opens again,
    // though the print control still answers that it was not.
    void printedStaysPrinted()
    {
        // Nothing is scripted for func_GetImpControle, so it answers "[]", meaning not printed,
        // both times the sheet opens.
        f->answer({"func_ImprimeCozinhaMarketplace", jobs});
        showDetails(anOrder(QStringLiteral("DLR")), OrderTab::Preparing);
        if (QTest::currentTestFailed())
            return;
        openPrintSheet();
        QVERIFY(h().click(QStringLiteral("printKitchenCard")));
        QTRY_VERIFY(h().findPopup(QStringLiteral("warningDialog")));
        QVERIFY(h().click(QStringLiteral("warningOk")));
        QTRY_VERIFY(!h().findPopup(QStringLiteral("printSheet")));
        openPrintSheet();
        QVERIFY(h().isShown(QStringLiteral("kitchenPrintedCard")));
        QVERIFY(!h().isShown(QStringLiteral("printKitchenCard")));
        // The memory of the print is a flag on the order in the shared state, which is why it
        // outlives the closed sheet.
        QVERIFY(f->state.marketPlaceData.preparingOrders.first().alreadyPrinted);
    }

    // What a screen reader finds: on the screen (an unlinked line on the accept tab, and
    // the print button off it), on the print sheet and on the link sheet.
    void screenReaderWalk_data()
    {
        QTest::addColumn<OrderTab>("tab");
        QTest::addColumn<QString>("opened");   // the control pressed first, or ""
        QTest::addColumn<QString>("sheet");    // the sheet it opens, or ""
        // The minimum keeps the walk from passing on an empty or half-loaded screen, where there
        // would be no nameless control to find.
        QTest::addColumn<int>("controls");     // at least this many seen
        QTest::newRow("details, accept tab") << OrderTab::Accept << "" << "" << 3;
        QTest::newRow("details, preparing tab") << OrderTab::Preparing << "" << "" << 2;
        QTest::newRow("print sheet") << OrderTab::Preparing << "detailsPrint" << "printSheet" << 5;
        // The link sheet is opened from the tag on the first item line, which the page shows for
        // an unlinked line on the accept tab but not on the preparing tab.
        QTest::newRow("link sheet") << OrderTab::Accept << "itemTag_0" << "externalCodeSheet" << 7;
    }
    void screenReaderWalk()
    {
        QFETCH(OrderTab, tab);
        QFETCH(QString, opened);
        QFETCH(QString, sheet);
        QFETCH(int, controls);
        OrderBase order = anOrder(QStringLiteral("DLR"));
        // The status is set to agree with the tab that the order is listed under.
        order.order_status = tab == OrderTab::Accept ? QStringLiteral("CFM") : QStringLiteral("PRS");
        showDetails(order, tab);
        if (QTest::currentTestFailed())
            return;
        // The alert appears only once the items are known, so waiting for it keeps the walk from
        // starting too early.
        if (tab == OrderTab::Accept)
            QTRY_VERIFY(h().isShown(QStringLiteral("unlinkedAlert")));
        if (!opened.isEmpty()) {
            QVERIFY(h().click(opened));
            QTRY_VERIFY(h().findPopup(sheet));
            // This matters for the print sheet; for the link sheet the notice is never up and the
            // check passes at once.
            QTRY_VERIFY(!h().isShown(QStringLiteral("printSheetChecking")));
            QTest::qWait(300);   // the sheet's rise
        }
        const ScreenReaderWalk walk = walkScreen(h().find(pages::orderDetails));
        // On failure the number of controls found is printed, which tells a screen that did not
        // load from one that lacks a single control.
        QVERIFY2(walk.controls >= controls, qPrintable(QString::number(walk.controls)));
        QVERIFY2(walk.nameless.isEmpty(), qPrintable(walk.nameless.join(u'\n')));
        QVERIFY2(walk.missingIcons.isEmpty(), qPrintable(walk.missingIcons.join(u'\n')));
        QVERIFY2(walk.notStatic.isEmpty(), qPrintable(walk.notStatic.join(u'\n')));
    }
};

QTEST_MAIN(TestOrderDetailsPage)
#include "tst_orderdetailspage.moc"
