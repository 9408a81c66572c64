// An order's details and the four order actions against a recording HTTPS server standing
// in for iFood: exact requests (the order id as one path segment) and every answer.

#include "ifood/orderactions.h"
#include "ifood/orderdetails.h"
#include "tst_ifoodharness.h"

#include <QCoro/QCoroTask>

using namespace zelmo;
using namespace zelmo::test;

namespace {

// Checks how an order's details are read and how the four order actions are sent. A details row
// gives one answer to a fresh Harness, calls getOrderDetails with an event carrying the row's
// order id, and compares status, order, error and request. The actions share one test body: a row
// holds an index into the actions table, which supplies the function to call, the last path
// segment and the start of the expected log line. The answer has to be set before the call is
// made.
struct Action {
    QCoro::Task<bool> (*run)(Context &, QString);
    const char *segment;
    const char *logPrefix;
};

// Rows refer to these entries by index, and the loop in action_data counts to 4, so a new entry
// also needs a new bound there. The prefixes are matched letter by letter against the logged line,
// including the trailing space before the order id.
const Action actions[] = {
    {confirmOrderAction, "confirm", "Erro ao confirmar o PEDIDO "},
    {startPreparationAction, "startPreparation", "Erro ao iniciar o preparo do PEDIDO "},
    {readyToPickupAction, "readyToPickup", "Erro ao disponibilizar a retirda do PEDIDO "},
    {dispatchedAction, "dispatch", "Erro ao realizar o despacho do PEDIDO "},
};

// Gives the event fixed values for id and code, so rows differ only in the order id.
MarketPlaceEvents eventFor(const QString &orderId)
{
    MarketPlaceEvents event;
    event.id = QStringLiteral("ev-1");
    event.code = QStringLiteral("PLC");
    event.orderId = orderId;
    return event;
}

} // namespace

class TestIfoodOrders : public QObject {
    Q_OBJECT
private slots:
    void details_data();
    void details();
    void detailsReadAsUtf8();
    void action_data();
    void action();
};

void TestIfoodOrders::details_data()
{
    QTest::addColumn<QString>("orderId");
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<QByteArray>("target");
    // 0 means that no HTTP answer came. A 404 or 500 is not an error in this sense: it gives its
    // status, a blank order and an empty error text.
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("readId");   // "" for a blank order
    QTest::addColumn<QString>("error");    // prefix of the error, "" for none

    const QByteArray order = fixtureBytes("ifood/order_delivery.json");
    // The id read is longer than the one asked for, which shows that it comes from the answer's
    // body and not from the event.
    QTest::newRow("200 order") << "5b3c1d2e-0001" << Answer::json(200, order) << QByteArray("/order/v1.0/orders/5b3c1d2e-0001")
                               << 200 << "5b3c1d2e-0001-4a7f-9d2c-7e1f00000001" << "";
    QTest::newRow("404 blank") << "o-404" << Answer::json(404, "{\"message\":\"not found\"}") << QByteArray("/order/v1.0/orders/o-404")
                               << 404 << "" << "";
    QTest::newRow("500 blank") << "o-500" << Answer::json(500, "erro") << QByteArray("/order/v1.0/orders/o-500") << 500 << "" << "";
    QTest::newRow("200 not JSON") << "o-1" << Answer::json(200, "<html>") << QByteArray("/order/v1.0/orders/o-1") << 200 << ""
                                  << "resposta não é JSON";
    QTest::newRow("200 list") << "o-1" << Answer::json(200, "[]") << QByteArray("/order/v1.0/orders/o-1") << 200 << ""
                              << "o pedido deveria ser um objeto";
    // The id "o-1" is readable, yet the order must come back blank: a missing required value
    // discards the whole order, and the error names its path.
    QTest::newRow("200 without deliveryFee")
        << "o-1" << Answer::json(200, R"({"id":"o-1","total":{"additionalFees":0,"benefits":0}})") << QByteArray("/order/v1.0/orders/o-1")
        << 200 << "" << "\"total.deliveryFee\"";
    QTest::newRow("refused") << "o-1" << Answer::refused() << QByteArray() << 0 << "" << "*";
    // The request arrives and the connection then breaks, so the target is checked here, although
    // status and error look the same as for a refused connection.
    QTest::newRow("dropped") << "o-1" << Answer::dropped() << QByteArray("/order/v1.0/orders/o-1") << 0 << "" << "*";
    // Each slash becomes %2F, "?" becomes %3F, "=" %3D and "#" %23, while dots stay. Sent as is,
    // the id would lead to another path.
    QTest::newRow("id from outside stays one segment")
        << "../../merchant/v1.0/x?y=1#z" << Answer::json(404, "{}")
        << QByteArray("/order/v1.0/orders/..%2F..%2Fmerchant%2Fv1.0%2Fx%3Fy%3D1%23z") << 404 << "" << "";
}

void TestIfoodOrders::details()
{
    QFETCH(QString, orderId);
    QFETCH(Answer, answer);
    QFETCH(QByteArray, target);
    QFETCH(int, status);
    QFETCH(QString, readId);
    QFETCH(QString, error);
    Harness h;
    h.answer(answer);
    const OrderDetails details = QCoro::waitFor(getOrderDetails(h.ctx, eventFor(orderId)));

    QCOMPARE(details.status, status);
    QCOMPARE(details.order.id.value_or(QString()), readId);
    QCOMPARE(details.order.isBlank(), readId.isEmpty());
    if (readId.isEmpty())
        QVERIFY(!details.order.items);
    else
        QCOMPARE(details.order.items->size(), 2);
    // Three ways to check: "" demands success, "*" accepts whatever error text there is, and other
    // values may stand anywhere in the error, not just at its start.
    if (error.isEmpty())
        QVERIFY2(!details.failed(), qPrintable(details.error));
    else if (error == QLatin1String("*"))
        QVERIFY(details.failed());
    else
        QVERIFY2(details.error.contains(error), qPrintable(details.error));
    // Failures are reported through the returned details alone; even a refused connection leaves
    // the remote log empty.
    QVERIFY(h.remoteLog.lines.isEmpty());

    if (!answer.reachesServer())
        return;
    const auto got = h.server.last();
    QCOMPARE(got.method, QByteArray("GET"));
    QCOMPARE(got.target, target);
    verifyHeaders(got.headers, {{"Content-Type", "application/json"},
                                {"Accept", "application/json"},
                                {"Authorization", "Bearer token-atual"}});
}

void TestIfoodOrders::detailsReadAsUtf8()
{
    // The answer names Latin-1, but iFood's bytes are UTF-8 and are read as such.
    Harness h;
    net::ServerResponse response = RecordingServer::json(fixtureBytes("ifood/order_delivery.json"));
    response.contentType = "application/json; charset=iso-8859-1";
    h.server.setDefault(response);
    const OrderDetails details = QCoro::waitFor(getOrderDetails(h.ctx, eventFor("o-1")));
    // The "ã" is two bytes in UTF-8, C3 A3. Read as Latin-1 they would give "SÃ£o Paulo".
    QCOMPARE(details.order.city, QStringLiteral("São Paulo"));
}

void TestIfoodOrders::action_data()
{
    QTest::addColumn<int>("which");
    QTest::addColumn<Answer>("answer");
    // True for 202 alone. Other statuses, 200 and 204 included, give false without a log line;
    // only the refused and empty id rows are logged.
    QTest::addColumn<bool>("result");
    QTest::addColumn<bool>("logged");
    QTest::addColumn<QString>("orderId");
    QTest::addColumn<QByteArray>("idSegment");
    // The slash and the space make the escaping visible: "o-7/a b" must arrive as o-7%2Fa%20b.
    const QString id = QStringLiteral("o-7/a b");
    const QByteArray segment = "o-7%2Fa%20b";
    for (int which = 0; which < 4; ++which) {
        const QByteArray name = actions[which].segment;
        QTest::addRow("%s 202", name.constData()) << which << Answer::json(202, "") << true << false << id << segment;
        QTest::addRow("%s 200", name.constData()) << which << Answer::json(200, "{}") << false << false << id << segment;
        QTest::addRow("%s 204", name.constData()) << which << Answer::json(204, "") << false << false << id << segment;
        QTest::addRow("%s 401", name.constData()) << which << Answer::json(401, "{\"message\":\"expired\"}") << false << false << id
                                                  << segment;
        QTest::addRow("%s refused", name.constData()) << which << Answer::refused() << false << true << id << segment;
        // An empty id would collapse the path onto another address: nothing is sent and
        // the action fails as when the server cannot be reached.
        QTest::addRow("%s empty id", name.constData()) << which << Answer::json(400, "{}") << false << true << "" << QByteArray();
    }
}

void TestIfoodOrders::action()
{
    QFETCH(int, which);
    QFETCH(Answer, answer);
    QFETCH(bool, result);
    QFETCH(bool, logged);
    QFETCH(QString, orderId);
    QFETCH(QByteArray, idSegment);
    const Action &action = actions[which];
    Harness h;
    h.answer(answer);

    QCOMPARE(QCoro::waitFor(action.run(h.ctx, orderId)), result);
    if (logged) {
        // The log shows the id as given, not escaped, for example "Erro ao confirmar o PEDIDO
        // o-7/a b no ifood: " and then the error text. The closing full stop needs its own check,
        // since "*" compares only the start.
        verifyLines(h.remoteLog.lines, {QString::fromUtf8(action.logPrefix) + orderId + QStringLiteral(" no ifood: *")});
        QVERIFY(h.remoteLog.lines[0].endsWith(QLatin1Char('.')));
        // The server would have answered 400 here, so zero requests proves that the client stopped
        // by itself.
        if (orderId.isEmpty())
            QCOMPARE(h.server.requests().size(), 0);
        return;
    }
    QVERIFY(h.remoteLog.lines.isEmpty());
    QCOMPARE(h.server.requests().size(), 1);
    const auto got = h.server.last();
    QCOMPARE(got.method, QByteArray("POST"));
    QCOMPARE(got.target, "/order/v1.0/orders/" + idSegment + "/" + action.segment);
    // The body is empty, yet the Content-Type header is still expected below.
    QVERIFY(got.body.isEmpty());
    verifyHeaders(got.headers, {{"Content-Type", "application/json"}, {"Authorization", "Bearer token-atual"}});
}

QTEST_GUILESS_MAIN(TestIfoodOrders)
#include "tst_ifoodorders.moc"
