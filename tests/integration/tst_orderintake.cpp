// The poll's intake against the sandbox: a new order written once and acknowledged only
// when every write went through, faults on each write, the 401 sign-in, events out of
// time order, an order confirmed while its intake was cut short, an event taken in again
// after a later one of its order, unreadable orders, events of yesterday and a shop open
// past midnight, and warnings that never hold a poll.

#include "localserver/orderwrites.h"
#include "support/sandboxshop.h"
#include "workflow/orderpolling.h"

#include <QCoro/QCoroSignal>
#include <QCoro/QCoroTask>
#include <QtTest>

using namespace zelmo;
using namespace zelmo::test;
using namespace zelmo::sandbox;

namespace {

const QString local = QStringLiteral("/datasnap/rest/TZelmoFood");

class Closer : public QObject {
    Q_OBJECT
signals:
    void closed();
};

// Warnings that stay open until the test closes them.
class HeldDialogs : public FakeDialogs {
public:
    QCoro::Task<void> warning(QString message) override
    {
        warnings << message;
        ++open;
        co_await qCoro(&closer, &Closer::closed);
        --open;
    }
    void closeAll() { emit closer.closed(); }
    Closer closer;
    int open = 0;
};

// A fault for the control interface, without its service and path.
struct FaultPlan {
    Json json;
};

QString iso(const QDateTime &moment)
{
    return moment.toUTC().toString(Qt::ISODateWithMs);
}

} // namespace

Q_DECLARE_METATYPE(FaultPlan)
Q_DECLARE_METATYPE(std::optional<QString>)

class OrderIntakeTest : public QObject {
    Q_OBJECT

    std::unique_ptr<SandboxShop> m_shop;
    std::unique_ptr<OrderPolling> m_loop;

    SandboxShop &shop() { return *m_shop; }
    AppState &state() { return m_shop->state; }

    void poll()
    {
        QCoro::waitFor(m_loop->_getEvents());
        m_loop->stopTimer();
    }

    Json pendingEvents() { return shop().client().state()["ifood"]["events"]["pending"]; }
    bool pending(const QString &orderId, const QString &code)
    {
        for (const Json &event : pendingEvents())
            if (textAt(event, "orderId") == orderId && textAt(event, "code") == code)
                return true;
        return false;
    }

    // Item and option lines of the order at iFood.
    int linesAtIfood(const QString &orderId)
    {
        const Json state = shop().client().state();
        for (const Json &order : state["ifood"]["orders"]) {
            if (textAt(order, "id") != orderId)
                continue;
            int lines = 0;
            for (const Json &item : order["details"]["items"])
                lines += 1 + int(item.value("options", Json::array()).size());
            return lines;
        }
        return -1;
    }

    // The order is at the local server exactly once, whole, with one payment row.
    bool writtenOnce(const QString &orderId)
    {
        const SandboxShop::Rows rows = shop().rowsOf(orderId);
        const int expected = linesAtIfood(orderId);
        if (rows.orders == 1 && rows.payments == 1 && rows.lines == expected)
            return true;
        qWarning() << orderId << "orders" << rows.orders << "payments" << rows.payments << "lines" << rows.lines
                   << "expected" << expected;
        return false;
    }

    bool listed(const QString &orderId)
    {
        for (const OrderBase &order : state().marketPlaceData.acceptedOrders)
            if (order.order_id == orderId)
                return true;
        return false;
    }

    qsizetype logIndex(const QString &start) const
    {
        const QStringList &lines = m_shop->remoteLog.lines;
        for (qsizetype i = 0; i < lines.size(); ++i)
            if (lines.at(i).startsWith(start))
                return i;
        return -1;
    }

private slots:
    void initTestCase()
    {
        m_shop = std::make_unique<SandboxShop>();
        QString error;
        QVERIFY2(shop().start(&error), qPrintable(error));
        // 10 s deadlines become 3 s: a loopback answer on a busy machine still fits.
        shop().http.setTimeScale(0.3);
    }

    void init()
    {
        shop().client().control("POST", QStringLiteral("/reset"));
        shop().client().forgetToken();
        const HttpAnswer answer = shop().client().poll();
        for (const Json &event : answerJson(answer))
            shop().client().ifoodPost(QStringLiteral("/order/v1.0/events/acknowledgment"), Json::array({{{"id", event["id"]}}}));
        state().searchDate.reset();
        state().marketPlaceData = MarketPlaceData();
        shop().remoteLog.lines.clear();
        shop().dialogs.warnings.clear();
        shop().alarm.playing = false;
        shop().alarm.plays.clear();
        m_loop = std::make_unique<OrderPolling>(shop().ctx);
    }

    void cleanup() { m_loop.reset(); }

    void newOrderIsWrittenOnceAndRings()
    {
        const QString id = shop().placeOrder(Json{{"items", 3}, {"options", 2}});
        m_loop->initAudioConfig();
        poll();
        QVERIFY(writtenOnce(id));
        QVERIFY(pendingEvents().empty());
        QVERIFY(listed(id));
        QCOMPARE(m_loop->newOrdersCount(), 1);
        QCOMPARE(m_loop->pollProgress(), 100);
        QCOMPARE(shop().rowsOf(id).status, QStringLiteral("PLC"));
        const int plays = int(shop().alarm.plays.size());
        m_loop->setCountDown();
        QCOMPARE(shop().alarm.plays.size(), plays + 1);

        poll();   // nothing new: nothing written twice
        QVERIFY(writtenOnce(id));
    }

    // A write that did not go through leaves the event for the next poll, which writes the
    // order again from its row on; each row is there once in the end.
    void intakeFaults_data()
    {
        QTest::addColumn<QString>("service");
        QTest::addColumn<QString>("path");
        QTest::addColumn<FaultPlan>("fault");
        QTest::addColumn<bool>("warned");
        const FaultPlan refused{{{"status", 500}, {"count", 0}}};
        const FaultPlan dropped{{{"drop", true}, {"count", 0}}};
        const FaultPlan doneThenDropped{{{"dropAfterWork", true}, {"count", 0}}};
        const FaultPlan late{{{"delayMs", 4000}, {"count", 0}}};
        QTest::newRow("order row refused") << "local" << local + "/func_PostMarketplacePedidos/" << refused << false;
        QTest::newRow("order row written, answer lost") << "local" << local + "/func_PostMarketplacePedidos/" << doneThenDropped << false;
        QTest::newRow("payment row dropped") << "local" << local + "/func_PostMarketplacePedidosPgto" << dropped << true;
        QTest::newRow("item rows refused") << "local" << local + "/func_PostMarketplacePedidosItens" << refused << false;
        QTest::newRow("item rows written, answers lost") << "local" << local + "/func_PostMarketplacePedidosItens" << doneThenDropped << false;
        QTest::newRow("item rows late") << "local" << local + "/func_PostMarketplacePedidosItens" << late << false;
        QTest::newRow("status read refused") << "local" << local + "/func_GetMarketplacePedidos/" << refused << false;
        QTest::newRow("details unavailable") << "ifood" << "/order/v1.0/orders/" << FaultPlan{{{"status", 503}, {"count", 0}}} << false;
        QTest::newRow("details dropped") << "ifood" << "/order/v1.0/orders/" << dropped << false;
        QTest::newRow("acknowledgment refused") << "ifood" << "/order/v1.0/events/acknowledgment" << refused << false;
        QTest::newRow("acknowledgment dropped") << "ifood" << "/order/v1.0/events/acknowledgment" << dropped << false;
    }
    void intakeFaults()
    {
        QFETCH(QString, service);
        QFETCH(QString, path);
        QFETCH(FaultPlan, fault);
        QFETCH(bool, warned);
        const QString id = shop().placeOrder(Json{{"items", 2}, {"options", 1}});
        Json injected = fault.json;
        injected["service"] = str(service);
        injected["pathPrefix"] = str(path);
        shop().addFault(injected);
        poll();
        QVERIFY(pending(id, "PLC"));
        QCOMPARE(!shop().dialogs.warnings.isEmpty(), warned);
        QVERIFY(shop().rowsOf(id).orders <= 1);

        shop().clearFaults();
        poll();
        QVERIFY(writtenOnce(id));
        QVERIFY(!pending(id, "PLC"));
        QVERIFY(listed(id));
    }

    void expiredTokenSignsInOnceAndPollsAgain()
    {
        shop().client().control("POST", QStringLiteral("/ifood/expire-token"));
        const QString id = shop().placeOrder();
        poll();
        QCOMPARE(shop().remoteLog.lines.count(QStringLiteral("Unauthorized - Updating Access Token")), 1);
        QVERIFY(writtenOnce(id));
        QVERIFY(pendingEvents().empty());
    }

    // iFood answers newest first: the confirmation still runs after its new order.
    void eventsAreTakenInByCreationTime()
    {
        QCOMPARE(shop().client().control("PUT", QStringLiteral("/settings"), Json{{"pollOrder", "newestFirst"}}).status, 200);
        const QString id = shop().placeOrder();
        QCOMPARE(shop().client().ifoodPost(QStringLiteral("/order/v1.0/orders/") + id + QStringLiteral("/confirm")).status, 202);
        poll();
        const qsizetype written = logIndex(QStringLiteral("Gravando pedido de NUMERO"));
        const qsizetype confirmed = logIndex(QStringLiteral("Atualizando status do pedido ") + id + QStringLiteral(" para CFM"));
        QVERIFY(written >= 0 && confirmed > written);
        QCOMPARE(shop().rowsOf(id).status, QStringLiteral("CFM"));
        QVERIFY(writtenOnce(id));
        QVERIFY(pendingEvents().empty());
    }

    // The first intake stopped at the items; staff confirmed the order meanwhile. The new
    // order's event comes back and must not put the order back to "PLC" (ringing again).
    void orderRowWrittenAgainKeepsALaterStatus()
    {
        const QString id = shop().placeOrder(Json{{"items", 2}});
        shop().addFault(Json{{"service", "local"}, {"pathPrefix", str(local + "/func_PostMarketplacePedidosItens")},
                             {"status", 500}, {"count", 1}});
        poll();
        QVERIFY(pending(id, "PLC"));
        QVERIFY(QCoro::waitFor(postUpdateOrderStatus(shop().ctx, id, QStringLiteral("CFM"))));

        m_loop->initAudioConfig();
        poll();
        QVERIFY(writtenOnce(id));
        QCOMPARE(shop().rowsOf(id).status, QStringLiteral("CFM"));
        QVERIFY(!pending(id, "PLC"));
        m_loop->setCountDown();
        QVERIFY(shop().alarm.plays.isEmpty());
    }

    // Two events of one order in one poll, the first left unacknowledged (its write or its
    // acknowledgment refused): it comes back at the next poll, and must never be written
    // after the later one (the order would move back and never reach its end).
    void eventTakenInAgainNeverMovesTheOrderBack_data()
    {
        QTest::addColumn<QStringList>("before");   // staff actions taken in by a clean poll
        QTest::addColumn<QStringList>("actions");  // the two actions of the faulted poll
        QTest::addColumn<QString>("service");
        QTest::addColumn<QString>("path");
        const QString ack = QStringLiteral("/order/v1.0/events/acknowledgment");
        const QString rows = local + QStringLiteral("/func_PostMarketplacePedidos/");
        QTest::newRow("confirmation's write refused")
            << QStringList() << QStringList({"confirm", "startPreparation"}) << "local" << rows;
        QTest::newRow("confirmation's acknowledgment refused")
            << QStringList() << QStringList({"confirm", "startPreparation"}) << "ifood" << ack;
        QTest::newRow("dispatch's acknowledgment refused, then concluded")
            << QStringList({"confirm", "startPreparation"}) << QStringList({"dispatch", "conclude"}) << "ifood" << ack;
        QTest::newRow("start's write refused, then cancelled")
            << QStringList({"confirm"}) << QStringList({"startPreparation", "cancel"}) << "local" << rows;
    }
    void eventTakenInAgainNeverMovesTheOrderBack()
    {
        QFETCH(QStringList, before);
        QFETCH(QStringList, actions);
        QFETCH(QString, service);
        QFETCH(QString, path);
        const QString id = shop().placeOrder();
        poll();
        auto act = [&](const QString &action) {
            if (action == QLatin1String("conclude"))
                return shop().sandbox().concludeOrder(id).isEmpty();
            if (action == QLatin1String("cancel"))
                return shop().sandbox().cancelOrder(id, QStringLiteral("CONSUMER")).isEmpty();
            return shop().client().ifoodPost(QStringLiteral("/order/v1.0/orders/") + id + QLatin1Char('/') + action).status == 202;
        };
        for (const QString &action : before)
            QVERIFY(act(action));
        poll();
        for (const QString &action : actions)
            QVERIFY(act(action));
        const QString last = shop().sandbox().ifood.order(id)->status;
        shop().addFault(Json{{"service", str(service)}, {"pathPrefix", str(path)}, {"status", 500}, {"count", 1}});
        poll();
        poll();   // the first event comes back
        QVERIFY(pendingEvents().empty());
        QCOMPARE(shop().rowsOf(id).status, last);
        QVERIFY(writtenOnce(id));
    }

    // An order that cannot be listed is not written, stays unacknowledged, and does not hold
    // up the other orders of the poll.
    void unreadableOrderIsNotWritten_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<std::optional<QString>>("value");   // none: the key is left out
        QTest::newRow("creation time unreadable") << "createdAt" << std::optional<QString>("ontem às 10h");
        QTest::newRow("creation time missing") << "createdAt" << std::optional<QString>();
        QTest::newRow("id missing") << "id" << std::optional<QString>();
    }
    void unreadableOrderIsNotWritten()
    {
        QFETCH(QString, key);
        QFETCH(std::optional<QString>, value);
        const QString bad = shop().placeOrder();
        const QString good = shop().placeOrder();
        Json details = answerJson(shop().client().ifoodGet(QStringLiteral("/order/v1.0/orders/") + bad));
        if (value)
            details[str(key)] = str(*value);
        else
            details.erase(str(key));
        shop().addFault(Json{{"service", "ifood"}, {"pathPrefix", str("/order/v1.0/orders/" + bad)}, {"status", 200},
                             {"body", dumpJson(details).toStdString()}, {"count", 0}});
        poll();
        QCOMPARE(shop().rowsOf(bad).orders, 0);
        QVERIFY(pending(bad, "PLC"));
        // Logged as not written, or as an order iFood sent that could not be read.
        QVERIFY(logIndex(QStringLiteral("Pedido ") + bad + QStringLiteral(" não gravado: ")) >= 0
                || logIndex(QStringLiteral("Erro ao buscar novos pedidos: ")) >= 0);
        QVERIFY(writtenOnce(good));
        QVERIFY(!pending(good, "PLC"));
    }

    // An app started today ignores yesterday's orders, and acknowledges their events so
    // that they do not come back on every poll.
    void yesterdaysEventIsAcknowledgedNotWritten()
    {
        const QString id = shop().placeOrder(Json{{"placedAt", str(iso(QDateTime::currentDateTime().addDays(-1)))}});
        poll();
        QCOMPARE(shop().rowsOf(id).orders, 0);
        QVERIFY(pendingEvents().empty());
        QVERIFY(logIndex(QStringLiteral("Evento PLC do pedido ") + id + QStringLiteral(" de outro dia")) >= 0);
    }

    // Open past midnight: the order of 23:59:50 polled at 00:00:10 is taken in, and the
    // lists show the orders of both days.
    void shopOpenPastMidnight()
    {
        const QDate day = QDate::currentDate();
        QDateTime now(day, QTime(23, 59, 55));
        m_loop->setClock([&now] { return now; });
        poll();
        QCOMPARE(state().searchDate, std::optional<QDate>(day));

        const QString late = shop().placeOrder(Json{{"placedAt", str(iso(QDateTime(day, QTime(23, 59, 50))))}});
        now = QDateTime(day.addDays(1), QTime(0, 0, 10));
        poll();
        QVERIFY(writtenOnce(late));
        QVERIFY(listed(late));

        const QString next = shop().placeOrder(Json{{"placedAt", str(iso(QDateTime(day.addDays(1), QTime(0, 0, 5))))}});
        const QString older = shop().placeOrder(Json{{"placedAt", str(iso(QDateTime(day.addDays(-1), QTime(23, 0))))}});
        poll();
        QVERIFY(writtenOnce(next));
        QVERIFY(listed(late));
        QVERIFY(listed(next));
        QCOMPARE(shop().rowsOf(older).orders, 0);
        QCOMPARE(m_loop->newOrdersCount(), 2);
        QVERIFY(pendingEvents().empty());
    }

    // A warning nobody answers (at night) does not hold the poll, and is not stacked again
    // by the next polls while it is open.
    void warningsNeverHoldThePoll()
    {
        HeldDialogs held;
        Context ctx = shop().ctx;
        ctx.dialogs = &held;
        OrderPolling loop(ctx);
        const QString id = shop().placeOrder();
        shop().addFault(Json{{"service", "local"}, {"pathPrefix", str(local + "/func_PostMarketplacePedidosPgto")},
                             {"drop", true}, {"count", 0}});
        QCoro::waitFor(loop._getEvents());
        QCOMPARE(held.open, 1);
        QVERIFY(loop.ticking());
        QCoro::waitFor(loop._getEvents());
        QCOMPARE(held.open, 1);
        QCOMPARE(held.warnings.size(), 1);
        QVERIFY(held.warnings.first().startsWith(paymentWriteFailedMessage));

        shop().clearFaults();
        held.closeAll();
        QTRY_COMPARE(held.open, 0);
        QCoro::waitFor(loop._getEvents());
        loop.stopTimer();
        QVERIFY(writtenOnce(id));
    }
};

QTEST_GUILESS_MAIN(OrderIntakeTest)
#include "tst_orderintake.moc"
