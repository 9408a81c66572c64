// End to end with the sandbox: the polling loop, started as the main screen starts it,
// takes a new order in through its countdown, rings, and follows the order's later events
// (confirm, start, dispatch, conclude; sent to iFood directly here, as staff actions would)
// until it is "CON" at the local server; GET /state shows every row and event once. An
// order whose intake was cut short after its row was written is not offered to staff
// until a later poll has written all its lines. A list reload still on its way at logout
// fills nothing again.

#include "support/sandboxshop.h"
#include "workflow/orderpolling.h"

#include <QCoro/QCoroSignal>
#include <QCoro/QCoroTask>
#include <QSignalSpy>
#include <QtTest>

using namespace zelmo;
using namespace zelmo::test;
using namespace zelmo::sandbox;

class PollingLoopSandboxTest : public QObject {
    Q_OBJECT

    std::unique_ptr<SandboxShop> m_shop;

    SandboxShop &shop() { return *m_shop; }

    void nextPoll(OrderPolling &loop)
    {
        QSignalSpy polls(&loop, &OrderPolling::pollFinished);
        QVERIFY(polls.wait(60000));
    }

    static bool listed(const QList<OrderBase> &orders, const QString &orderId)
    {
        return std::any_of(orders.begin(), orders.end(), [&](const OrderBase &order) { return order.order_id == orderId; });
    }

    QString localStatus(const QString &orderId)
    {
        for (const OrderBase &order : shop().state.marketPlaceData.acceptedOrders + shop().state.marketPlaceData.preparingOrders
                                          + shop().state.marketPlaceData.deliveredOrders
                                          + shop().state.marketPlaceData.finishedOrders)
            if (order.order_id == orderId)
                return order.order_status;
        return QString();
    }

    int reloadFailures()
    {
        const Json &lines = shop().sandbox().local.logLines;
        return int(std::count_if(lines.begin(), lines.end(), [](const Json &line) {
            return textAt(line, "msg") == QStringLiteral("Falha ao buscar os pedidos da Base Local");
        }));
    }

private slots:
    void initTestCase()
    {
        m_shop = std::make_unique<SandboxShop>(true);
        QString error;
        QVERIFY2(shop().start(&error), qPrintable(error));
        for (const Json &event : answerJson(shop().client().poll()))
            shop().client().ifoodPost(QStringLiteral("/order/v1.0/events/acknowledgment"), Json::array({{{"id", event["id"]}}}));
        // One second becomes 50 ms; 10 s deadlines 500 ms.
        shop().http.setTimeScale(0.05);
    }

    void orderFromThePollToConcluded()
    {
        OrderPolling loop(shop().ctx);
        const QString id = shop().placeOrder(Json{{"items", 3}, {"options", 2}, {"payment", "CREDIT"}});
        loop.init();
        nextPoll(loop);   // the first poll, 800 ms (scaled) after the start
        QCOMPARE(localStatus(id), QStringLiteral("PLC"));
        QCOMPARE(loop.newOrdersCount(), 1);
        QTRY_VERIFY_WITH_TIMEOUT(!shop().alarm.plays.isEmpty(), 20000);   // a tick rang

        // Staff actions at iFood; each event is taken in by a later poll of the countdown.
        const QString path = QStringLiteral("/order/v1.0/orders/") + id;
        const QList<std::pair<QString, QString>> steps = {
            {"/confirm", "CFM"}, {"/startPreparation", "PRS"}, {"/dispatch", "DSP"}};
        for (const auto &[action, status] : steps) {
            QCOMPARE(shop().client().ifoodPost(path + action).status, 202);
            QTRY_COMPARE_WITH_TIMEOUT(localStatus(id), status, 60000);
        }
        QVERIFY(shop().sandbox().concludeOrder(id).isEmpty());
        QTRY_COMPARE_WITH_TIMEOUT(localStatus(id), QStringLiteral("CON"), 60000);
        QCOMPARE(loop.newOrdersCount(), 0);
        loop.dispose();

        const Json state = shop().client().state();
        int orderRows = 0;
        for (const Json &order : state["local"]["orders"]) {
            if (textAt(order, "order_id") != id)
                continue;
            ++orderRows;
            QCOMPARE(textAt(order, "order_status"), QStringLiteral("CON"));
            QVERIFY(!order["payment"].is_null());
            QCOMPARE(int(order["items"].size()), 3);
            QSet<QString> lines;
            for (const Json &item : order["items"]) {
                QCOMPARE(int(item["options"].size()), 2);
                lines.insert(textAt(item, "item_id"));
            }
            QCOMPARE(lines.size(), 3);
        }
        QCOMPARE(orderRows, 1);
        QCOMPARE(state["local"]["counts"]["orders"].get<int>(), int(state["local"]["orders"].size()));
        QCOMPARE(state["local"]["counts"]["paymentRows"].get<int>(), 1);
        QVERIFY(state["ifood"]["events"]["pending"].empty());
        QStringList codes;
        for (const Json &event : state["ifood"]["events"]["acknowledged"])
            if (textAt(event, "orderId") == id)
                codes << textAt(event, "code");
        QCOMPARE(codes, QStringList({"PLC", "CFM", "PRS", "DSP", "CON"}));
    }

    // The local server takes the order row and its payment, then refuses the first line:
    // accepting the listed order would make a kitchen ticket (or a sale) without its lines.
    void halfWrittenOrderWaitsForItsLines()
    {
        OrderPolling loop(shop().ctx);
        const QString id = shop().placeOrder(Json{{"items", 2}, {"options", 1}});
        shop().addFault(Json{{"service", "local"}, {"status", 500}, {"count", 1},
                             {"pathPrefix", "/datasnap/rest/TZelmoFood/func_PostMarketplacePedidosItens"}});
        const int ringsBefore = int(shop().alarm.plays.size());
        loop.init();
        nextPoll(loop);
        const SandboxShop::Rows half = shop().rowsOf(id);
        QCOMPARE(half.orders, 1);
        QCOMPARE(half.lines, 0);
        QVERIFY(!listed(shop().state.marketPlaceData.acceptedOrders, id));
        QCOMPARE(loop.newOrdersCount(), 0);
        QCOMPARE(int(shop().alarm.plays.size()), ringsBefore);

        nextPoll(loop);   // the new-order event comes back and is written in full
        QCOMPARE(shop().rowsOf(id).lines, 4);
        QVERIFY(listed(shop().state.marketPlaceData.acceptedOrders, id));
        QCOMPARE(loop.newOrdersCount(), 1);
        loop.dispose();
    }

    // Logout while a poll's list reload waits for its answer: the screen empties the lists
    // and lets the loop go (disposed, or destroyed with the screen); the answer that comes
    // after must not fill them again.
    void reloadOnItsWayAtLogoutFillsNothing_data()
    {
        QTest::addColumn<bool>("destroyed");
        QTest::newRow("loop disposed") << false;
        QTest::newRow("loop destroyed") << true;
    }
    void reloadOnItsWayAtLogoutFillsNothing()
    {
        QFETCH(bool, destroyed);
        auto loop = std::make_unique<OrderPolling>(shop().ctx);
        const QString id = shop().placeOrder();
        loop->init();
        nextPoll(*loop);
        loop->stopTimer();
        QVERIFY(listed(shop().state.marketPlaceData.acceptedOrders, id));

        // Deadlines of 3 s: the late answer is still read.
        shop().http.setTimeScale(0.3);
        const QString listsPath = QStringLiteral("/datasnap/rest/TZelmoFood/func_GetMarketplacePedidos/");
        shop().addFault(Json{{"service", "local"}, {"pathPrefix", str(listsPath)}, {"delayMs", 400}, {"count", 1}});
        QSignalSpy served(&shop().sandbox(), &Sandbox::requestServed);
        const int failuresBefore = reloadFailures();
        QCoro::Task<void> poll = loop->_getEvents();
        QTRY_VERIFY_WITH_TIMEOUT(std::any_of(served.begin(), served.end(),
                                             [&](const QList<QVariant> &s) { return s.at(1).toString().contains(listsPath); }),
                                 20000);

        MarketPlaceData &lists = shop().state.marketPlaceData;
        lists.acceptedOrders = {};
        lists.preparingOrders = {};
        lists.deliveredOrders = {};
        lists.finishedOrders = {};
        if (destroyed)
            loop.reset();
        else
            loop->dispose();
        QCoro::waitFor(std::move(poll));
        shop().http.setTimeScale(0.05);

        QVERIFY(lists.acceptedOrders.isEmpty());
        QVERIFY(lists.finishedOrders.isEmpty());
        // The answer was read in time (a failed reload would fill nothing anyway).
        QCOMPARE(reloadFailures(), failuresBefore);
    }
};

QTEST_GUILESS_MAIN(PollingLoopSandboxTest)
#include "tst_pollingloop_sandbox.moc"
