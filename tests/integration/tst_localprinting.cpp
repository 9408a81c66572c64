// Printing through the local server against a recording loopback server: the four print
// requests, storing a kitchen ticket, the print control, the linked document of an order
// and the print sheet's action.

#include "localserver/printcontrol.h"
#include "localserver/printfunctions.h"
#include "localserver/printorder.h"
#include "tst_localharness.h"

using namespace zelmo;
using namespace zelmo::test;
using nlohmann::ordered_json;

namespace {

// Names the four print requests so that the tables and the loop in printAnswers can treat them
// alike; print() turns each value into its call.
enum class Print { KitchenOrder, KitchenTicket, OrderCopy, FiscalDocument };

// What a and b mean depends on the kind. For the kitchen order a is the order id and for the
// ticket it is the document, with b unused; for the copy and the fiscal document a is the printer
// and b the order id. The strings are passed on by reference, so callers run the task within the
// same expression.
QCoro::Task<bool> print(Context &ctx, Print kind, const QString &a, const QString &b)
{
    switch (kind) {
    case Print::KitchenOrder: return PrintFunctions::getImprimeCozinhaMarketPlace(ctx, a);
    case Print::KitchenTicket: return PrintFunctions::getImprimirCozinhaCmdNota(ctx, a);
    case Print::OrderCopy: return PrintFunctions::getImprimirPedidoMarketPlace(ctx, a, b);
    case Print::FiscalDocument: return PrintFunctions::getImprimirDocumentoFiscal(ctx, a, b);
    }
    // Each enumerator returns inside the switch, so this line is reached only by a value outside
    // the enum. It keeps the function from ending without a return value.
    return PrintFunctions::getImprimeCozinhaMarketPlace(ctx, a);
}

} // namespace

Q_DECLARE_METATYPE(Print)

class LocalPrintingTest : public QObject {
    Q_OBJECT
private slots:
    void printPaths_data()
    {
        QTest::addColumn<Print>("kind");
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<QByteArray>("path");   // "" when nothing may be sent
        // The order id is the segment between IFOOD and the closing 1. The paths are wrapped in
        // QByteArray because QTest would store a bare literal as a QString, which does not fit the
        // column.
        QTest::newRow("production order of an iFood order")
            << Print::KitchenOrder << "7f3c1e2a" << "" << QByteArray("/func_ImprimeCozinhaMarketplace/T/0/IFOOD/7f3c1e2a/1");
        QTest::newRow("production order of a kitchen ticket")
            << Print::KitchenTicket << "100233" << "" << QByteArray("/func_imprimirCozinhaDoc/T/0/100233/1");
        // An empty segment would collapse the path onto another address.
        QTest::newRow("kitchen ticket without a document") << Print::KitchenTicket << "" << "" << QByteArray();
        // The source doubles each backslash, so the printer is \\SERVIDOR\EPSON TM-T20. Its three
        // backslashes become %5C and its space %20, which keeps the whole name in one segment.
        QTest::newRow("order copy on a shared printer")
            << Print::OrderCopy << "\\\\SERVIDOR\\EPSON TM-T20" << "7f3c1e2a"
            << QByteArray("/func_ImprimePedidoMarketplace/T/%5C%5CSERVIDOR%5CEPSON%20TM-T20/IFOOD/7f3c1e2a");
        QTest::newRow("fiscal document") << Print::FiscalDocument << "COM1" << "9b1e7c0d"
                                         << QByteArray("/func_ImprimeDanfeNfeDocumento/T/COM1/IFOOD/9b1e7c0d");
        // Slashes, the question mark, the equals sign and the hash are all encoded, while the dots
        // stay. Without that, ../../x would climb out of the path and c=1 would become a query.
        QTest::newRow("outside values stay one segment each")
            << Print::OrderCopy << "../../x" << "a/b?c=1#d"
            << QByteArray("/func_ImprimePedidoMarketplace/T/..%2F..%2Fx/IFOOD/a%2Fb%3Fc%3D1%23d");
    }
    void printPaths()
    {
        QFETCH(Print, kind);
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(QByteArray, path);
        LocalHarness h;
        h.answer(Answer::json(200, R"([{"ok":"T"}])"));
        const bool printed = h.run(print(h.ctx, kind, a, b));
        // An empty path stands for a call that must fail before anything is sent, so the checks on
        // the request are skipped.
        if (path.isEmpty()) {
            QVERIFY(!printed);
            QCOMPARE(h.requestCount(), 0);
            return;
        }
        QVERIFY(printed);
        QVERIFY(isLocalRequest(h.last(), "GET", path));
        QVERIFY(h.last().query.isEmpty());
        // The print calls themselves stay silent on success. The message to the operator belongs
        // to Functions::printOrder, which printSheet covers.
        QVERIFY(h.remoteLog.lines.isEmpty());
        QVERIFY(h.dialogs.warnings.isEmpty());
    }

    void printAnswers_data()
    {
        QTest::addColumn<Answer>("answer");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("a list with rows") << Answer::json(200, R"([{"status":"ok"}])") << true;
        QTest::newRow("a list with one empty object") << Answer::json(200, "[{}]") << true;
        // With status 200, even a body that is not JSON counts as accepted. Among the 200 answers
        // in this table, only the empty list is a refusal.
        QTest::newRow("any other body") << Answer::json(200, "impresso") << true;
        QTest::newRow("an empty list") << Answer::json(200, "[]") << false;
        QTest::newRow("server error") << Answer::json(500, R"([{"status":"ok"}])") << false;
        QTest::newRow("dropped") << Answer::dropped() << false;
        QTest::newRow("refused") << Answer::refused() << false;
    }
    void printAnswers()
    {
        QFETCH(Answer, answer);
        QFETCH(bool, accepted);
        // A new harness for each kind keeps the requests and state of one print call away from the
        // next. The answer rules have to be the same for all four.
        for (Print kind : {Print::KitchenOrder, Print::KitchenTicket, Print::OrderCopy, Print::FiscalDocument}) {
            LocalHarness h;
            h.answer(answer);
            QCOMPARE(h.run(print(h.ctx, kind, "a", "b")), accepted);
        }
    }

    // As with the staff status, an empty logLine means that nothing may be logged. That covers
    // success, but also the server error, where false is the only sign of failure.
    void kitchenTicket_data()
    {
        QTest::addColumn<Answer>("answer");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("logLine");
        QTest::newRow("stored") << Answer::json(200, R"({"result":["777"]})") << true << "";
        QTest::newRow("refused") << Answer::json(200, R"({"result":["erro"]})") << false
                                 << R"(Erro ao gravar a comanda! STATUS CODE = 200 - RESPONSE BODY = {"result":["erro"]})";
        QTest::newRow("server error: no line") << Answer::json(500, "x") << false << "";
        QTest::newRow("connection refused") << Answer::refused() << false
                                            << "Error Exception! Falha ao gravar comanda! Error: ";
        // The body 777 is a valid JSON number but has no result to look up, so it ends in the same
        // log line as a lost connection and not in the one for a refusal.
        QTest::newRow("not JSON") << Answer::json(200, "777") << false
                                  << "Error Exception! Falha ao gravar comanda! Error: ";
    }
    void kitchenTicket()
    {
        QFETCH(Answer, answer);
        QFETCH(bool, ok);
        QFETCH(QString, logLine);
        LocalHarness h;
        h.answer(answer);
        // Two lists in one: the products first, then the note. The ticket is sent as it is, with
        // no further brackets, and ordered_json keeps the key order, so the body can be compared
        // as text.
        const ordered_json ticket = ordered_json::parse(
            R"([[{"cod_prod":"1020","qtde":2,"vlr_unit":"24.9"}],[{"obs":"Pedido iFood 4821"}]])");
        QCOMPARE(h.run(postGravaComanda(h.ctx, ticket)), ok);
        QCOMPARE(h.remoteLog.lines.size(), logLine.isEmpty() ? 0 : 1);
        if (!logLine.isEmpty())
            QVERIFY2(h.remoteLog.lines[0].startsWith(logLine), qPrintable(h.remoteLog.lines[0]));
        if (answer.kind != Answer::Refused) {
            QVERIFY(isLocalRequest(h.last(), "POST", "/func_InserirComanda/T"));
            QCOMPARE(bodyText(h.last()), QString(R"([[{"cod_prod":"1020","qtde":2,"vlr_unit":"24.9"}],[{"obs":"Pedido iFood 4821"}]])"));
        }
    }

    // The last path segment follows the operation type: 23 for V and 3 for C. Only a row whose
    // FLG_IMPRESSAO is exactly "T" counts as printed, so a lower-case t, a missing flag and an
    // empty list all give false.
    void printControl_data()
    {
        QTest::addColumn<QString>("operationType");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<Answer>("answer");
        QTest::addColumn<bool>("printed");
        const QByteArray done = R"([{"FLG_IMPRESSAO":"T"}])";
        QTest::newRow("invoicing: iFood id, COZINHA_IFOOD, 23") << "V" << "7f3c" << "COZINHA_IFOOD"
                                                                << QByteArray("/func_GetImpControle/T/COZINHA_IFOOD/7f3c/23") << Answer::json(200, done)
                                                                << true;
        QTest::newRow("kitchen tickets: document, COZINHA, 3") << "C" << "100233" << "COZINHA"
                                                               << QByteArray("/func_GetImpControle/T/COZINHA/100233/3") << Answer::json(200, done)
                                                               << true;
        QTest::newRow("not printed yet") << "C" << "1" << "COZINHA" << QByteArray("/func_GetImpControle/T/COZINHA/1/3")
                                         << Answer::json(200, R"([{"FLG_IMPRESSAO":"F"}])") << false;
        QTest::newRow("flag missing") << "C" << "1" << "COZINHA" << QByteArray("/func_GetImpControle/T/COZINHA/1/3")
                                      << Answer::json(200, R"([{"COD":"1"}])") << false;
        QTest::newRow("flag in lower case") << "C" << "1" << "COZINHA" << QByteArray("/func_GetImpControle/T/COZINHA/1/3")
                                            << Answer::json(200, R"([{"FLG_IMPRESSAO":"t"}])") << false;
        QTest::newRow("no rows") << "C" << "1" << "COZINHA" << QByteArray("/func_GetImpControle/T/COZINHA/1/3") << Answer::json(200, "[]") << false;
        QTest::newRow("server error") << "C" << "1" << "COZINHA" << QByteArray("/func_GetImpControle/T/COZINHA/1/3") << Answer::json(500, done)
                                      << false;
        QTest::newRow("not JSON") << "C" << "1" << "COZINHA" << QByteArray("/func_GetImpControle/T/COZINHA/1/3") << Answer::json(200, "T") << false;
        QTest::newRow("a key that would be a path") << "V" << "x/../y" << "COZINHA_IFOOD"
                                                    << QByteArray("/func_GetImpControle/T/COZINHA_IFOOD/x%2F..%2Fy/23") << Answer::json(200, done)
                                                    << true;
    }
    void printControl()
    {
        QFETCH(QString, operationType);
        QFETCH(QString, key);
        QFETCH(QString, kind);
        QFETCH(QByteArray, path);
        QFETCH(Answer, answer);
        QFETCH(bool, printed);
        LocalHarness h;
        // Has to be set before the call, because the number at the end of the path depends on it.
        h.state.operationType = operationType;
        h.answer(answer);
        QCOMPARE(h.run(checkPrintStatus(h.ctx, key, kind)), printed);
        QVERIFY(isLocalRequest(h.last(), "GET", path));
        QVERIFY(anyStartsWith(h.console, "http://127.0.0.1:"));
        // The console must show the answer as status and body, for example 200 followed by the row
        // with the flag, whether or not the answer could be used.
        QVERIFY(h.console.contains(QStringLiteral("%1 %2").arg(answer.status).arg(QString::fromUtf8(answer.body))));
    }

    // Every failure gives the same empty text as an order without a document, so a caller cannot
    // tell them apart. A bare 100233 is not accepted either: the number has to come as doc_vinc in
    // a row.
    void orderDocument_data()
    {
        QTest::addColumn<QString>("orderId");
        QTest::addColumn<Answer>("answer");
        QTest::addColumn<QString>("document");
        QTest::newRow("linked document") << "o-1" << Answer::json(200, R"([{"order_id":"o-1","doc_vinc":"100233"}])") << "100233";
        QTest::newRow("document null") << "o-1" << Answer::json(200, R"([{"doc_vinc":null}])") << "";
        QTest::newRow("document missing") << "o-1" << Answer::json(200, R"([{}])") << "";
        QTest::newRow("no order") << "o-1" << Answer::json(200, "[]") << "";
        QTest::newRow("server error") << "o-1" << Answer::json(500, R"([{"doc_vinc":"1"}])") << "";
        QTest::newRow("refused") << "o-1" << Answer::refused() << "";
        QTest::newRow("not JSON") << "o-1" << Answer::json(200, "100233") << "";
        QTest::newRow("quote in the id: nothing sent") << "o'1" << Answer::json(200, R"([{"doc_vinc":"1"}])") << "";
    }
    void orderDocument()
    {
        QFETCH(QString, orderId);
        QFETCH(Answer, answer);
        QFETCH(QString, document);
        LocalHarness h;
        h.answer(answer);
        QCOMPARE(h.run(getOrderDoc(h.ctx, orderId)), document);
        if (orderId.contains('\''))
            QCOMPARE(h.requestCount(), 0);
        else if (answer.kind != Answer::Refused)
            QVERIFY(isLocalRequest(h.last(), "GET", "/func_GetMarketplacePedidos/T/*/(order_Id='o-1')"));
    }

    // The kind chooses between the kitchen print and the order copy; the operation type then
    // decides what the kitchen print sends, the document for C and the order id for V. Each row
    // expects one message, on success as well as on failure.
    void printSheet_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("operationType");
        QTest::addColumn<QString>("printer");   // "" for none chosen
        QTest::addColumn<QString>("document");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QByteArray>("path");   // "" for no request
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("warning");
        const QByteArray yes = R"([{"ok":"T"}])";
        QTest::newRow("kitchen ticket mode prints the ticket")
            << "COZINHA" << "C" << "" << "100233" << yes << QByteArray("/func_imprimirCozinhaDoc/T/0/100233/1") << true
            << Functions::printKitchenSentMessage;
        QTest::newRow("invoicing mode prints the iFood order")
            << "COZINHA" << "V" << "" << "100233" << yes << QByteArray("/func_ImprimeCozinhaMarketplace/T/0/IFOOD/o-1/1") << true
            << Functions::printKitchenSentMessage;
        QTest::newRow("ticket without a document is refused")
            << "COZINHA" << "C" << "" << "" << QByteArray("[]") << QByteArray() << false
            << Functions::printKitchenFailedMessage;
        // The test sets a port in every row, so what stops this one is the empty printer name. The
        // chosen printer's rows below show that the port, COM1, is what goes into the path, not
        // the name Caixa.
        QTest::newRow("order copy without a printer: hint, nothing sent")
            << "ESPELHO" << "C" << "" << "" << yes << QByteArray() << false << Functions::printNoPrinterMessage;
        QTest::newRow("order copy on the chosen printer")
            << "ESPELHO" << "V" << "Caixa" << "" << yes << QByteArray("/func_ImprimePedidoMarketplace/T/COM1/IFOOD/o-1") << true
            << Functions::printCopySentMessage;
        QTest::newRow("order copy refused")
            << "ESPELHO" << "C" << "Caixa" << "" << QByteArray("[]") << QByteArray("/func_ImprimePedidoMarketplace/T/COM1/IFOOD/o-1")
            << false << Functions::printCopyFailedMessage;
    }
    void printSheet()
    {
        QFETCH(QString, kind);
        QFETCH(QString, operationType);
        QFETCH(QString, printer);
        QFETCH(QString, document);
        QFETCH(QByteArray, answer);
        QFETCH(QByteArray, path);
        QFETCH(bool, ok);
        QFETCH(QString, warning);
        LocalHarness h;
        h.state.operationType = operationType;
        h.state.selectedPrinterName = printer;
        h.state.selectedPrinterPort = "COM1";
        h.answer(Answer::json(200, answer));
        OrderBase order;
        order.order_id = "o-1";
        order.doc_vinc = document;
        QCOMPARE(h.run(Functions::printOrder(h.ctx, order, kind)), ok);
        QCOMPARE(h.dialogs.warnings, QStringList{warning});
        QCOMPARE(h.requestCount(), path.isEmpty() ? 0 : 1);
        if (!path.isEmpty())
            QVERIFY(isLocalRequest(h.last(), "GET", path));
        // Only a kitchen print that succeeded marks the order as printed. A copy leaves the mark
        // unset even when it was accepted, and so does a refused ticket.
        QCOMPARE(order.alreadyPrinted, ok && kind == "COZINHA");
    }
};

QTEST_GUILESS_MAIN(LocalPrintingTest)
#include "tst_localprinting.moc"
