// The counter against the in-process sandbox, through the real screens: an order placed
// at iFood appears on "ACEITO" with the badge after the next poll; "Aceitar Pedido",
// "Iniciar Preparo" and "Despachar Pedido" move it to "ENVIO", and iFood and the local
// server saw every write once; Enter on a focused card runs the same actions. Then the
// details of a delivery order with an unlinked line, fixed through the link sheet, and
// the print sheet's prints.

#include "core/appstate.h"
#include "core/pagenames.h"
#include "localserver/marketplaceprodutolocal.h"
#include "localserver/orderreads.h"
#include "localserver/referencelists.h"
#include "support/qmlharness.h"
#include "support/sandboxshop.h"
#include "ui/mainhomecontroller.h"
#include "ui/orderdetailscontroller.h"

#include <QCoro/QCoroTask>
#include <QDeadlineTimer>
#include <functional>
#include <QTest>

using namespace zelmo;
using namespace zelmo::test;
using namespace zelmo::sandbox;

class TestCounterSandbox : public QObject {
    Q_OBJECT

    std::unique_ptr<SandboxShop> m_shop;
    std::unique_ptr<QmlHarness> m_harness;

    SandboxShop &shop() { return *m_shop; }
    QmlHarness &h() { return *m_harness; }
    MainHomeController *home()
    {
        return qobject_cast<MainHomeController *>(h().findObject(QStringLiteral("mainHomeController")));
    }

    // A warning or confirmation on screen is answered: its text is returned.
    QString answerDialog(const QString &button)
    {
        QString message;
        if (QObject *warning = h().findPopup(QStringLiteral("warningDialog"))) {
            Q_UNUSED(warning);
            message = h().text(QStringLiteral("warningMessage"));
        } else if (h().findPopup(QStringLiteral("confirmDialog"))) {
            message = h().text(QStringLiteral("confirmMessage"));
        }
        if (!message.isEmpty())
            h().click(button);
        return message;
    }
    // Fails when a warning shows up while the condition is awaited.
    bool waitFor(const std::function<bool()> &condition, int timeoutMs = 30000)
    {
        QDeadlineTimer deadline(timeoutMs);
        while (!deadline.hasExpired()) {
            if (condition())
                return true;
            if (h().findPopup(QStringLiteral("warningDialog"))) {
                qWarning() << "warning shown:" << h().text(QStringLiteral("warningMessage"));
                return false;
            }
            QTest::qWait(20);
        }
        return false;
    }
    OrderBase listed(const QString &orderId)
    {
        const MarketPlaceData &data = shop().state.marketPlaceData;
        for (const QList<OrderBase> *list : {&data.acceptedOrders, &data.preparingOrders, &data.deliveredOrders})
            for (const OrderBase &order : *list)
                if (order.order_id == orderId)
                    return order;
        return {};
    }
    // The sandbox's menu has items without a product code; every priced line of the order
    // is linked to a local product sold by the unit, so that the accept flow goes through.
    // Answers the order's lines.
    QList<OrderItensBase> linkEveryLine(const QString &orderId)
    {
        Context &ctx = shop().ctx;
        const OrderBase order = listed(orderId);
        if (!QCoro::waitFor(GetOrderItems::getOrdersItems(ctx, order)))
            return {};
        QCoro::waitFor(GetOrderItems::getOrdersItemsOptions(ctx, order));
        QString unitCode;
        for (const LocalProducts &product : shop().state.pravikData.localProducts)
            if (product.flg_unidade_venda == QLatin1String("UN") && unitCode.isEmpty())
                unitCode = product.cod_prod;
        const QList<OrderItensBase> lines = ctx.state.marketPlaceData.orderItems;
        QList<OrderItensBase> flat;
        for (const OrderItensBase &item : lines) {
            flat << item;
            flat << item.options;
        }
        for (const OrderItensBase &line : flat) {
            if (line.vlr_preco_unitario == QLatin1String("0"))
                continue;
            const bool saved = QCoro::waitFor(postMarketplaceProdutoLocal(ctx, line.item_code.value_or(QString()),
                                                                         line.descricao.value_or(QString()), unitCode,
                                                                         line.vlr_preco_unitario.toDouble()));
            if (!saved)
                qWarning() << "link not saved for" << line.item_code.value_or(QString());
        }
        QCoro::waitFor(getMarketplaceProd(ctx));
        return lines;
    }
    void selectPrinter()
    {
        const Printers printer = shop().state.pravikData.printers.first();
        shop().state.selectedPrinterName = printer.DESCRICAO.value_or(QStringLiteral("Balcão"));
        shop().state.selectedPrinterPort = printer.PORTA_IMPRESSAO;
    }
    // Presses Tab until the item has the keyboard focus; false when it never gets it.
    bool focusByTab(const QString &objectName)
    {
        for (int press = 0; press < 60; ++press) {
            if (QQuickItem *item = h().find(objectName); item && item->hasActiveFocus())
                return true;
            h().pressKey(Qt::Key_Tab);
        }
        return false;
    }
    // No action runs: the loading overlay has gone.
    bool idle() { return !h().findPopup(QStringLiteral("loadingDialog")) && !home()->actionRunning(); }
    // The sandbox's whole state: a large answer, read without the shortened deadlines.
    Json sandboxState()
    {
        shop().http.setTimeScale(1);
        const Json state = shop().client().state();
        shop().http.setTimeScale(0.05);
        return state;
    }

private slots:
    void initTestCase()
    {
        m_shop = std::make_unique<SandboxShop>();
        QString error;
        QVERIFY2(shop().start(&error), qPrintable(error));
        for (const Json &event : answerJson(shop().client().poll()))
            shop().client().ifoodPost(QStringLiteral("/order/v1.0/events/acknowledgment"), Json::array({{{"id", event["id"]}}}));
        QVERIFY(QCoro::waitFor(getLocalProducts(shop().ctx)));
        QVERIFY(!shop().state.pravikData.localProducts.isEmpty());
        // The counter's printer: the automatic prints of the flows go to it.
        QVERIFY(QCoro::waitFor(getPrinters(shop().ctx)));
        QVERIFY(!shop().state.pravikData.printers.isEmpty());
        selectPrinter();
        // One second becomes 50 ms: a poll every 1.5 s.
        shop().http.setTimeScale(0.05);
        shop().state.merchantName = QStringLiteral("Cantina Sabor da Vila");
        shop().state.operatorName = QStringLiteral("Joana");
        // Accepting only confirms: "Iniciar Preparo" is a step of its own here.
        shop().state.startPreparationOnAccept = false;
    }
    void init()
    {
        m_harness = std::make_unique<QmlHarness>(shop().ctx);
        QVERIFY(h().loadMain());
        h().showPage(pages::mainHome);
        QVERIFY(h().waitForPages());
        QVERIFY(home());
    }
    void cleanup()
    {
        const QStringList warnings = m_harness ? h().qmlWarnings() : QStringList();
        m_harness.reset();
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join('\n')));
    }

    void orderThroughTheTabs()
    {
        const QString id = shop().placeOrder(Json{{"type", "DELIVERY"}, {"items", 2}, {"payment", "CREDIT"}});
        const QString tile = QStringLiteral("orderTile_") + id;
        const QString action = QStringLiteral("actionButton_") + id;
        QVERIFY(waitFor([&] { return h().isShown(tile); }));
        QTRY_COMPARE(h().text(QStringLiteral("newOrdersBadgeText")), QStringLiteral("1"));
        QVERIFY(h().texts(action).contains(QStringLiteral("Aceitar Pedido")));
        QVERIFY(!linkEveryLine(id).isEmpty());

        QVERIFY(h().click(action));
        QVERIFY(waitFor([&] { return h().texts(action).contains(QStringLiteral("Iniciar Preparo")) && idle(); }));

        QVERIFY(h().click(action));
        QVERIFY(waitFor([&] { return home()->currentTab() == 1 && h().isShown(tile) && idle(); }));
        QVERIFY(h().texts(action).contains(QStringLiteral("Despachar Pedido")));

        QVERIFY(h().click(action));
        QVERIFY(waitFor([&] { return home()->currentTab() == 2 && h().isShown(tile) && idle(); }));
        QVERIFY(h().texts(QStringLiteral("statusChip_") + id).contains(QStringLiteral("Despachado")));

        // The next polls read it back from the local server as dispatched, once.
        QTRY_COMPARE_WITH_TIMEOUT(listed(id).order_status, QStringLiteral("DSP"), 20000);
        int rows = 0;
        for (const OrderBase &order : shop().state.marketPlaceData.deliveredOrders)
            rows += order.order_id == id ? 1 : 0;
        QCOMPARE(rows, 1);
    }

    // Keyboard only: Tab brings the focus to the new order's card, Enter accepts it, and
    // Enter on the confirmed card starts its preparation.
    void enterRunsTheFocusedCardsAction()
    {
        const QString id = shop().placeOrder(Json{{"type", "TAKEOUT"}, {"items", 1}, {"payment", "PIX"}});
        const QString tile = QStringLiteral("orderTile_") + id;
        const QString action = QStringLiteral("actionButton_") + id;
        QVERIFY(waitFor([&] { return h().isShown(tile); }));
        QVERIFY(!linkEveryLine(id).isEmpty());

        QVERIFY(focusByTab(tile));
        h().pressKey(Qt::Key_Return);
        QVERIFY(waitFor([&] { return h().texts(action).contains(QStringLiteral("Iniciar Preparo")) && idle(); }));

        QVERIFY(focusByTab(tile));
        h().pressKey(Qt::Key_Enter);
        QVERIFY(waitFor([&] { return home()->currentTab() == 1 && h().isShown(tile) && idle(); }));
    }

    // An unlinked line on the accept tab is fixed through the link sheet.
    void detailsFixOneLine()
    {
        const QString id = shop().placeOrder(Json{{"type", "DELIVERY"}, {"items", 1}, {"payment", "CASH"}});
        QVERIFY(waitFor([&] { return h().isShown(QStringLiteral("orderTile_") + id); }));

        // Unlink the order's line: its product link gets the code 0.
        const QList<OrderItensBase> lines = linkEveryLine(id);
        QVERIFY(!lines.isEmpty());
        const OrderItensBase line = lines.first();
        QVERIFY(QCoro::waitFor(postMarketplaceProdutoLocal(shop().ctx, line.item_code.value_or(QString()),
                                                           line.descricao.value_or(QString()), QStringLiteral("0"), 10.0)));

        QVERIFY(h().click(QStringLiteral("orderTile_") + id));
        QTRY_VERIFY(h().isShown(QStringLiteral("OrderDetailsPage")));
        QVERIFY(h().waitForPages());
        QVERIFY(waitFor([&] { return h().isShown(QStringLiteral("detailsContent")); }));
        QVERIFY(h().isShown(QStringLiteral("unlinkedAlert")));
        QVERIFY(h().isShown(QStringLiteral("detailsHiddenNotice")));
        QVERIFY(h().isShown(QStringLiteral("paymentHidden")));
        QVERIFY(!h().isShown(QStringLiteral("detailsPrint")));
        QVERIFY(!h().isShown(QStringLiteral("detailsCustomer")));
        QVERIFY(h().texts(QStringLiteral("itemTag_0")).contains(QStringLiteral("Não vinculado • Toque para associar")));

        QVERIFY(h().click(QStringLiteral("itemTag_0")));
        QTRY_VERIFY(h().isShown(QStringLiteral("codPdvField")));
        QVERIFY(!h().find(QStringLiteral("externalCodeConfirm"))->isEnabled());
        const QString code = shop().state.pravikData.localProducts.first().cod_prod;
        for (const QChar c : code + QStringLiteral("x"))   // the letter is dropped
            QTest::keyClick(h().window(), c.toLatin1());
        QCOMPARE(h().text(QStringLiteral("codPdvField")), code);
        QVERIFY(h().click(QStringLiteral("externalCodeConfirm")));
        QVERIFY(waitFor([&] { return !h().findPopup(QStringLiteral("externalCodeSheet")); }));
        QVERIFY(waitFor([&] { return !h().isShown(QStringLiteral("unlinkedAlert")); }));
        QVERIFY(h().texts(QStringLiteral("itemTag_0")).contains(QStringLiteral("Vinculado • Cód. PDV ") + code));

        // The link and the stored line carry the code.
        const Json state = sandboxState();
        bool linked = false;
        for (const Json &link : state["local"]["productLinks"])
            linked = linked || (textAt(link, "id_produto") == line.item_code && textAt(link, "cod_prod") == code);
        QVERIFY(linked);
        bool lineCoded = false;
        for (const Json &row : state["local"]["orders"])
            if (textAt(row, "order_id") == id)
                for (const Json &item : row["items"])
                    lineCoded = lineCoded || textAt(item, "cod_pdv") == code;
        QVERIFY(lineCoded);

        QVERIFY(h().click(QStringLiteral("detailsBack")));
        QTRY_VERIFY(!h().isShown(QStringLiteral("OrderDetailsPage")));
    }

    // The print sheet: the order copy without a printer, then with one.
    void printSheet()
    {
        const QString id = shop().placeOrder(Json{{"type", "TAKEOUT"}, {"items", 1}});
        QVERIFY(waitFor([&] { return h().isShown(QStringLiteral("orderTile_") + id); }));
        // Straight to preparation: the order is put on the preparing list by the flow.
        QVERIFY(!linkEveryLine(id).isEmpty());
        QVERIFY(h().click(QStringLiteral("actionButton_") + id));
        QVERIFY(waitFor([&] { return h().texts(QStringLiteral("actionButton_") + id).contains(QStringLiteral("Iniciar Preparo")) && idle(); }));
        QVERIFY(h().click(QStringLiteral("actionButton_") + id));
        QVERIFY(waitFor([&] { return home()->currentTab() == 1 && h().isShown(QStringLiteral("printButton_") + id) && idle(); }));

        shop().state.selectedPrinterName.reset();
        QVERIFY(h().click(QStringLiteral("printButton_") + id));
        QTRY_VERIFY(h().findPopup(QStringLiteral("printSheet")));
        QTRY_VERIFY(h().isShown(QStringLiteral("printCopyCard")));
        QVERIFY(h().text(QStringLiteral("printSheetTitle")).startsWith(QStringLiteral("Impressão (Pedido ")));
        QTRY_VERIFY(!h().isShown(QStringLiteral("printSheetChecking")));
        QVERIFY(h().click(QStringLiteral("printCopyCard")));
        QTRY_VERIFY(h().findPopup(QStringLiteral("warningDialog")));
        QCOMPARE(answerDialog(QStringLiteral("warningOk")),
                 QStringLiteral("Defina uma impressora para realizar a impressão do espelho dos pedidos."));
        QTRY_VERIFY(!h().findPopup(QStringLiteral("printSheet")));

        selectPrinter();
        QVERIFY(h().click(QStringLiteral("printButton_") + id));
        QTRY_VERIFY(h().isShown(QStringLiteral("printCopyCard")));
        QTRY_VERIFY(!h().isShown(QStringLiteral("printSheetChecking")));
        QVERIFY(h().click(QStringLiteral("printCopyCard")));
        QTRY_VERIFY(h().findPopup(QStringLiteral("warningDialog")));
        QCOMPARE(answerDialog(QStringLiteral("warningOk")), QStringLiteral("Impressão do espelho do pedido enviada com sucesso."));
        QTRY_VERIFY(!h().findPopup(QStringLiteral("printSheet")));
        QVERIFY(!h().findPopup(QStringLiteral("loadingDialog")));
    }
};

QTEST_MAIN(TestCounterSandbox)
#include "tst_countersandbox.moc"
