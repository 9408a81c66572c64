// The sandbox's iFood Merchant API over HTTPS, driven as the app drives it: OAuth sign-in
// with its form fields, tokens that expire, the event poll with its filter and header,
// the acknowledgment cycle, order details, the four actions and the events they emit,
// cancellations, merchant and status, and the catalog v2 with its two PATCHes.

#include "sandbox/sandbox.h"
#include "sandbox/sandboxclient.h"
#include "support/sandboxrun.h"

#include <QThread>
#include <QtTest>
#include <cmath>

using namespace zelmo;
using namespace zelmo::sandbox;
using zelmo::test::RunningSandbox;
using zelmo::test::startSandbox;

namespace {

// Turns an amount into whole cents so that sums can be compared exactly. Rounding is needed
// because 19.99 * 100.0 gives 1998.9999999999998 as a double, which a plain cast would cut to
// 1998.
qint64 cents(const Json &value)
{
    return qint64(std::llround(value.get<double>() * 100.0));
}

// Keeps the order in which the events were delivered, so comparing the list checks their sequence
// as well as their codes.
QStringList codes(const Json &events)
{
    QStringList list;
    for (const Json &e : events)
        list << textAt(e, "code");
    return list;
}

} // namespace

// Tests share one sandbox and mostly follow the same path: an order is placed through the control
// interface, which needs no iFood token, and is then read, polled and moved on through the
// merchant API. The helpers below cover the steps in between; init() gives each test and data row
// a fresh start.
class SandboxIfoodTest : public QObject {
    Q_OBJECT

    RunningSandbox m_sandbox;

    SandboxClient &client() { return m_sandbox.client(); }

    // A poll with nothing to report answers 204 without a body, which could not be parsed; it
    // becomes an empty array, so callers can count and loop without a special case. The events are
    // not acknowledged and will come back in the next poll.
    Json pollEvents()
    {
        const HttpAnswer answer = client().poll();
        if (answer.status == 204)
            return Json::array();
        return answerJson(answer);
    }

    // Clears the pending events, usually the PLC of a new order, so that later polls show only
    // what the test itself causes. A failed check in here ends this helper but not the calling
    // test, though the test is still marked as failed.
    void ackAll()
    {
        Json ids = Json::array();
        for (const Json &e : pollEvents())
            ids.push_back({{"id", e["id"]}});
        // With nothing pending there is nothing to acknowledge, and no empty list is sent.
        if (!ids.empty())
            QCOMPARE(client().ifoodPost(QStringLiteral("/order/v1.0/events/acknowledgment"), ids).status, 202);
    }

    // The status is not checked here, so this suits orders that are known to exist; tests of
    // missing orders call ifoodGet() directly.
    Json details(const QString &orderId)
    {
        return answerJson(client().ifoodGet(QStringLiteral("/order/v1.0/orders/") + orderId));
    }

private slots:
    void initTestCase()
    {
        SandboxOptions options;
        options.unregistered = true;
        m_sandbox = startSandbox(options);
        QVERIFY(m_sandbox);
    }

    // Orders and events of the previous test would upset the exact event counts below, so they are
    // dropped first. The client also forgets its token, and its next call signs in again.
    void init()
    {
        QCOMPARE(client().control("POST", QStringLiteral("/reset")).status, 200);
        client().forgetToken();
    }

    // An empty id or secret stands for the right one, which signIn() reads from the sandbox's
    // settings. A dash as grant type means that the field is not sent at all, as opposed to being
    // sent with a wrong value.
    void signIn_data()
    {
        QTest::addColumn<QString>("clientId");
        QTest::addColumn<QString>("clientSecret");
        QTest::addColumn<QString>("grantType");
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<int>("status");
        QTest::newRow("right") << "" << "" << "client_credentials" << QByteArray("application/x-www-form-urlencoded") << 200;
        QTest::newRow("wrong secret") << "" << "nope" << "client_credentials" << QByteArray("application/x-www-form-urlencoded") << 401;
        QTest::newRow("wrong client") << "someone" << "" << "client_credentials" << QByteArray("application/x-www-form-urlencoded") << 401;
        QTest::newRow("no grant type") << "" << "" << "-" << QByteArray("application/x-www-form-urlencoded") << 400;
        QTest::newRow("other grant type") << "" << "" << "password" << QByteArray("application/x-www-form-urlencoded") << 400;
        QTest::newRow("JSON instead of a form") << "" << "" << "client_credentials" << QByteArray("application/json") << 415;
    }
    void signIn()
    {
        QFETCH(QString, clientId);
        QFETCH(QString, clientSecret);
        QFETCH(QString, grantType);
        QFETCH(QByteArray, contentType);
        QFETCH(int, status);
        QList<std::pair<QString, QString>> fields = {
            {"clientId", clientId.isEmpty() ? client().setting("ifoodClientId") : clientId},
            {"clientSecret", clientSecret.isEmpty() ? client().setting("ifoodClientSecret") : clientSecret}};
        if (grantType != QLatin1String("-"))
            fields.append({"grantType", grantType});
        // The body is form-encoded in each row and only its label changes. The header set here
        // must survive the call to form(), or the JSON row would sign in normally instead of
        // getting 415.
        const HttpAnswer answer = client().send(
            HttpRequest::post(client().url(Sandbox::Ifood, "/authentication/v1.0/oauth/token")).header("Content-Type", contentType).form(fields));
        QCOMPARE(answer.status, status);
        if (status == 200) {
            const Json json = answerJson(answer);
            QVERIFY(!textAt(json, "accessToken").isEmpty());
            // The lifetime has to be a JSON number; the same digits in quotes would fail here.
            QVERIFY(json["expiresIn"].is_number_integer());
        }
    }

    // Makes tokens invalid in two ways, by command and by age, and checks that the client goes on
    // sending the old one until it is told to forget it.
    void tokensExpire()
    {
        // This poll also signs in, which gives the client the token that the next step expires.
        QCOMPARE(client().poll().status, 204);
        QCOMPARE(client().control("POST", "/ifood/expire-token").status, 200);
        QCOMPARE(client().poll().status, 401);
        // Placing an order goes through the control interface and works in spite of the expired
        // token. It also gives the requests below a real order, so a 401 cannot be confused with a
        // missing one.
        const Json order = client().placeOrder();
        QCOMPARE(client().ifoodGet("/order/v1.0/orders/" + textAt(order, "orderId")).status, 401);
        QCOMPARE(client().ifoodPost("/order/v1.0/orders/" + textAt(order, "orderId") + "/confirm").status, 401);
        QCOMPARE(client().ifoodGet("/catalog/v2.0/merchants/" + client().merchantId() + "/catalogs").status, 401);
        client().forgetToken();   // signing in again gives a working token
        // This is 200 and no longer 204, because the order placed in the meantime has left an
        // event.
        QCOMPARE(client().poll().status, 200);

        QCOMPARE(client().control("PUT", "/settings", Json{{"tokenLifetimeSeconds", 1}}).status, 200);
        // The client must sign in again to get a token issued under the new lifetime of one
        // second.
        client().forgetToken();
        QCOMPARE(client().poll().status, 200);
        // The extra 100 ms put the poll clearly past the one-second limit.
        QThread::msleep(1100);
        QCOMPARE(client().poll().status, 401);
        // Built by hand because the client's own poll adds a token; a request without one gets the
        // same 401 as one with an expired token.
        HttpRequest noToken = HttpRequest::get(client().url(Sandbox::Ifood, "/order/v1.0/events:polling"));
        QCOMPARE(client().send(noToken).status, 401);
    }

    // Follows two events through their whole life: delivered in the order of placing, repeated
    // while unacknowledged, taken away one by one and finally listed as acknowledged in the state.
    void pollAndAcknowledge()
    {
        QCOMPARE(client().poll().status, 204);
        const QString first = textAt(client().placeOrder(), "orderId");
        const QString second = textAt(client().placeOrder(), "orderId");
        const Json events = pollEvents();
        QCOMPARE(events.size(), size_t(2));
        for (const Json &e : events) {
            for (const char *key : {"id", "code", "fullCode", "orderId", "merchantId", "createdAt"})
                QVERIFY2(e.contains(key), key);
            QCOMPARE(e["code"], Json("PLC"));
            QVERIFY(QDateTime::fromString(textAt(e, "createdAt"), Qt::ISODateWithMs).isValid());
            // Only some events carry metadata; a cancellation does, as cancellations() checks, but
            // a newly placed order must not.
            QVERIFY(!e.contains("metadata"));
        }
        QCOMPARE(textAt(events[0], "orderId"), first);
        QCOMPARE(textAt(events[1], "orderId"), second);
        // Polled again without an acknowledgment: the same events come back.
        QCOMPARE(pollEvents(), events);

        const QString ack = QStringLiteral("/order/v1.0/events/acknowledgment");
        // The acknowledgment is a list of objects with an id, hence the nested braces: the list,
        // its one object and that object's single pair.
        QCOMPARE(client().ifoodPost(ack, Json::array({{{"id", events[0]["id"]}}})).status, 202);
        const Json left = pollEvents();
        QCOMPARE(left.size(), size_t(1));
        QCOMPARE(left[0]["id"], events[1]["id"]);
        // An unknown id does not spoil the request: it is accepted with 202, and the known event
        // beside it is still taken off the queue.
        QCOMPARE(client().ifoodPost(ack, Json::array({{{"id", events[1]["id"]}}, {{"id", "unknown"}}})).status, 202);
        QCOMPARE(client().poll().status, 204);
        // The same kind of object without a list around it is malformed and refused.
        QCOMPARE(client().ifoodPost(ack, Json{{"id", "x"}}).status, 400);

        const Json state = client().state()["ifood"]["events"];
        QCOMPARE(state["pending"].size(), size_t(0));
        // Two and not three: the unknown id above has left no trace.
        QCOMPARE(state["acknowledged"].size(), size_t(2));
    }

    // The asterisk stands for the sandbox's own merchant id, which the test fills in when it runs.
    // An empty value means that the header is not sent.
    void pollHeaderAndTypes_data()
    {
        QTest::addColumn<QByteArray>("merchants");
        QTest::addColumn<QString>("types");
        QTest::addColumn<int>("status");
        QTest::newRow("all types") << QByteArray("*") << "PLC,CFM,PRS,RTP,DSP,CON,CAN" << 200;
        // The waiting event is a PLC, so a poll that asks for CFM alone finds nothing and gets
        // 204, not an error.
        QTest::newRow("only confirmations") << QByteArray("*") << "CFM" << 204;
        QTest::newRow("no merchant header") << QByteArray() << "PLC" << 400;
        QTest::newRow("another merchant") << QByteArray("5b2f7c1e-0000-0000-0000-000000000000") << "PLC" << 403;
    }
    void pollHeaderAndTypes()
    {
        QFETCH(QByteArray, merchants);
        QFETCH(QString, types);
        QFETCH(int, status);
        client().placeOrder();
        // The request is assembled by hand because the rows need control over the header and the
        // types, which client().poll() offers no argument for here.
        HttpRequest request = HttpRequest::get(client().url(Sandbox::Ifood, "/order/v1.0/events:polling?types=" + types))
                                  .header("Authorization", "Bearer " + client().ifoodToken().toLatin1());
        if (merchants == "*")
            request.header("x-polling-merchants", client().merchantId().toUtf8());
        else if (!merchants.isEmpty())
            request.header("x-polling-merchants", merchants);
        QCOMPARE(client().send(request).status, status);
    }

    // Payment is what the order is placed with, method is what the order reports. The two differ
    // only in the last row, where ONLINE comes back as a CREDIT payment made in advance. The card
    // column tells whether a card brand is expected.
    void orderDetails_data()
    {
        QTest::addColumn<QString>("payment");
        QTest::addColumn<QString>("method");
        QTest::addColumn<bool>("online");
        QTest::addColumn<bool>("card");
        QTest::newRow("cash") << "CASH" << "CASH" << false << false;
        QTest::newRow("credit at the door") << "CREDIT" << "CREDIT" << false << true;
        QTest::newRow("debit") << "DEBIT" << "DEBIT" << false << true;
        QTest::newRow("meal voucher") << "MEAL_VOUCHER" << "MEAL_VOUCHER" << false << true;
        QTest::newRow("pix") << "PIX" << "PIX" << true << false;
        QTest::newRow("digital wallet") << "DIGITAL_WALLET" << "DIGITAL_WALLET" << true << true;
        QTest::newRow("paid online") << "ONLINE" << "CREDIT" << true << true;
    }
    // Places a delivery and a takeout order for each payment and recomputes the amounts from the
    // items upwards: options, items, subtotal, order amount, payments. Sums are done in whole
    // cents, so a difference of one cent fails.
    void orderDetails()
    {
        QFETCH(QString, payment);
        QFETCH(QString, method);
        QFETCH(bool, online);
        QFETCH(bool, card);
        for (const char *type : {"DELIVERY", "TAKEOUT"}) {
            // Type, payment, item count and discount are fixed here because the checks below
            // depend on them.
            const Json placed = client().placeOrder({{"type", type}, {"payment", str(payment)}, {"items", 3}, {"discount", true}});
            const Json order = details(textAt(placed, "orderId"));
            QCOMPARE(order["id"], placed["orderId"]);
            QCOMPARE(order["displayId"], placed["displayId"]);
            QCOMPARE(order["orderType"], Json(type));
            QVERIFY(QDateTime::fromString(textAt(order, "createdAt"), Qt::ISODateWithMs).isValid());
            QVERIFY(!textAt(order["customer"], "name").isEmpty());
            QVERIFY(order["customer"]["phone"].contains("localizer"));

            const Json items = order["items"];
            QCOMPARE(items.size(), size_t(3));
            qint64 subTotal = 0;
            for (const Json &item : items) {
                const qint64 quantity = item["quantity"].get<qint64>();
                qint64 optionsPerUnit = 0;
                // An item without options may lack the field altogether, so an empty list takes
                // its place.
                for (const Json &option : item.value("options", Json::array())) {
                    QCOMPARE(cents(option["price"]), cents(option["unitPrice"]) * option["quantity"].get<qint64>());
                    // An option's price already includes its own quantity but counts for one unit
                    // of the item; the item's quantity is applied later.
                    optionsPerUnit += cents(option["price"]);
                }
                QCOMPARE(cents(item["price"]), cents(item["unitPrice"]) * quantity);
                // With a unit price of 10.00, options of 3.00 per unit and a quantity of 2, price
                // is 20.00 and totalPrice is (10.00 + 3.00) * 2 = 26.00.
                QCOMPARE(cents(item["totalPrice"]), (cents(item["unitPrice"]) + optionsPerUnit) * quantity);
                QVERIFY(!textAt(item, "uniqueId").isEmpty());
                subTotal += cents(item["totalPrice"]);
            }
            const Json total = order["total"];
            QCOMPARE(cents(total["subTotal"]), subTotal);
            // For example, 50.00 of items plus 5.00 delivery and 1.00 fees, less 10.00 in
            // benefits, must give 46.00.
            QCOMPARE(cents(total["orderAmount"]),
                     cents(total["subTotal"]) + cents(total["deliveryFee"]) + cents(total["additionalFees"]) - cents(total["benefits"]));
            // In cents, so the discount's details are checked from a subtotal of 10.00 upwards.
            // Below that no benefit is required, and reading one could fail.
            if (subTotal >= 1000) {
                const Json sponsors = order["benefits"][0]["sponsorshipValues"];
                qint64 shared = 0;
                for (const Json &s : sponsors) {
                    QVERIFY(s["name"] == "IFOOD" || s["name"] == "MERCHANT");
                    shared += cents(s["value"]);
                }
                // The shares of iFood and the shop must add up to the discount, with no cent lost
                // when it is split.
                QCOMPARE(shared, cents(order["benefits"][0]["value"]));
            }

            const Json paid = order["payments"];
            const Json first = paid["methods"][0];
            QCOMPARE(first["method"], Json(str(method)));
            QCOMPARE(first["type"], Json(online ? "ONLINE" : "OFFLINE"));
            // The full amount stands on one side only: prepaid for an online payment, pending for
            // one made at the door. The next line makes sure that the other side is zero.
            QCOMPARE(cents(paid[online ? "prepaid" : "pending"]), cents(total["orderAmount"]));
            QCOMPARE(cents(paid[online ? "pending" : "prepaid"]), 0);
            // The card is looked up only after its presence is known, since reading a missing key
            // from a constant JSON object is undefined behaviour.
            QCOMPARE(first.contains("card") && first["card"].contains("brand"), card);
            if (payment == QLatin1String("CASH")) {
                const qint64 change = cents(first["cash"]["changeFor"]);
                // Zero means that no change is needed; otherwise the customer pays with more than
                // the order costs, such as 100.00 for an order of 46.00.
                QVERIFY(change == 0 || change > cents(total["orderAmount"]));
            }

            // The loop variable is a plain C string, so it is wrapped to compare the text and not
            // the pointers.
            if (QLatin1String(type) == QLatin1String("DELIVERY")) {
                const Json address = order["delivery"]["deliveryAddress"];
                for (const char *key : {"streetName", "streetNumber", "neighborhood", "postalCode", "city", "state"})
                    QVERIFY2(address.contains(key), key);
                QVERIFY(order["delivery"].contains("deliveredBy") && order["delivery"].contains("pickupCode"));
                // Each order carries only the block for its own type, so code that reads it can
                // tell the two apart by the key.
                QVERIFY(!order.contains("takeout"));
            } else {
                QVERIFY(!order.contains("delivery"));
                QVERIFY(QDateTime::fromString(textAt(order["takeout"], "takeoutDateTime"), Qt::ISODateWithMs).isValid());
            }
        }
    }

    // Tries the remaining choices for placing an order, one at a time, and ends with the values
    // that the sandbox refuses.
    void orderChoices()
    {
        const Json scheduled = details(textAt(client().placeOrder({{"type", "DELIVERY"}, {"scheduled", true}}), "orderId"));
        QCOMPARE(scheduled["orderTiming"], Json("SCHEDULED"));
        QCOMPARE(scheduled["delivery"]["deliveryDateTime"], scheduled["schedule"]["deliveryDateTimeStart"]);
        // The slot must start more than an hour from now. Both times are compared as instants, so
        // the time zone of the machine has no influence.
        QVERIFY(QDateTime::fromString(textAt(scheduled["schedule"], "deliveryDateTimeStart"), Qt::ISODateWithMs)
                > QDateTime::currentDateTimeUtc().addSecs(3600));

        const Json withCpf = details(textAt(client().placeOrder({{"cpf", true}}), "orderId"));
        // A CPF has 11 digits and is sent here without dots or dash.
        QCOMPARE(textAt(withCpf["customer"], "documentNumber").size(), 11);
        const Json withoutCpf = details(textAt(client().placeOrder({{"cpf", false}}), "orderId"));
        QVERIFY(!withoutCpf["customer"].contains("documentNumber"));

        const Json shopDelivers = details(textAt(client().placeOrder({{"type", "DELIVERY"}, {"deliveredBy", "MERCHANT"}}), "orderId"));
        QCOMPARE(shopDelivers["delivery"]["deliveredBy"], Json("MERCHANT"));
        const Json noDiscount = details(textAt(client().placeOrder({{"discount", false}}), "orderId"));
        QVERIFY(!noDiscount.contains("benefits"));
        // Without a discount the list of benefits is missing, but the total keeps its field with
        // the value 0, so the sum of the order still works out.
        QCOMPARE(cents(noDiscount["total"]["benefits"]), 0);

        // Sent through control() and not placeOrder(), because here the status matters and not the
        // order.
        QCOMPARE(client().control("POST", "/orders", Json{{"payment", "CHEQUE"}}).status, 400);
        QCOMPARE(client().control("POST", "/orders", Json{{"items", 0}}).status, 400);
        QCOMPARE(client().ifoodGet("/order/v1.0/orders/no-such-order").status, 404);
    }

    // Walks a delivery order from confirmation to conclusion and then a takeout order up to
    // pickup. Accepted actions answer 202, and their effect is read from the event queue. Steps
    // taken at the wrong moment get 409, unknown orders or actions 404.
    void actionsAnswer202AndEmitTheNextEvents()
    {
        const QString id = textAt(client().placeOrder({{"type", "DELIVERY"}}), "orderId");
        // Removes the PLC event, so the lists compared below contain only what the actions emit.
        ackAll();
        const QString base = "/order/v1.0/orders/" + id;
        QCOMPARE(client().ifoodPost(base + "/startPreparation").status, 409);   // not confirmed yet
        QCOMPARE(client().ifoodPost(base + "/confirm").status, 202);
        QCOMPARE(client().ifoodPost(base + "/confirm").status, 202);   // again: nothing new
        // Exactly one CFM after two confirmations: repeating the call is harmless and emits no
        // second event.
        QCOMPARE(codes(pollEvents()), QStringList{"CFM"});
        QCOMPARE(client().ifoodPost(base + "/startPreparation").status, 202);
        QCOMPARE(client().ifoodPost(base + "/dispatch").status, 202);
        // Nothing has been acknowledged since, so the CFM is delivered again ahead of the two new
        // events.
        QCOMPARE(codes(pollEvents()), (QStringList{"CFM", "PRS", "DSP"}));
        // Conclusion comes from the control interface, as the shop has no part in it; that is why
        // the answer is 200 and not 202.
        QCOMPARE(client().control("POST", "/orders/" + id + "/conclude").status, 200);
        QCOMPARE(codes(pollEvents()).last(), QStringLiteral("CON"));
        // The same dispatch that was accepted before is a conflict once the order is concluded.
        QCOMPARE(client().ifoodPost(base + "/dispatch").status, 409);
        QCOMPARE(client().ifoodPost(base + "/explode").status, 404);
        QCOMPARE(client().ifoodPost("/order/v1.0/orders/nope/confirm").status, 404);

        const QString takeout = textAt(client().placeOrder({{"type", "TAKEOUT"}}), "orderId");
        for (const char *action : {"/confirm", "/startPreparation", "/readyToPickup"})
            QCOMPARE(client().ifoodPost("/order/v1.0/orders/" + takeout + action).status, 202);
        // Index 1 is the takeout order: it was placed second after the reset, and the state lists
        // orders in the order of placing.
        QCOMPARE(textAt(client().state()["ifood"]["orders"][1], "status"), QStringLiteral("RTP"));
    }

    void cancellations_data()
    {
        QTest::addColumn<QString>("origin");
        QTest::newRow("customer") << "CONSUMER";
        QTest::newRow("restaurant") << "RESTAURANT";
        QTest::newRow("not accepted in time") << "SCHEDULER";
        QTest::newRow("customer through iFood support") << "CONSUMER_VIA_OPERATION";
    }
    // Cancels an order from the control side and expects one CAN event that names the origin. The
    // order is then closed for good: a second cancellation and a late confirmation both conflict.
    void cancellations()
    {
        QFETCH(QString, origin);
        const QString id = textAt(client().placeOrder(), "orderId");
        // Without this the PLC would still be pending, and the event count below would be 2.
        ackAll();
        QCOMPARE(client().control("POST", "/orders/" + id + "/cancel", Json{{"origin", str(origin)}}).status, 200);
        const Json events = pollEvents();
        QCOMPARE(events.size(), size_t(1));
        QCOMPARE(events[0]["code"], Json("CAN"));
        QCOMPARE(events[0]["metadata"]["CANCEL_ORIGIN"], Json(str(origin)));
        QCOMPARE(client().control("POST", "/orders/" + id + "/cancel", Json{{"origin", str(origin)}}).status, 409);
        QCOMPARE(client().ifoodPost("/order/v1.0/orders/" + id + "/confirm").status, 409);
        // The order is already cancelled, yet the answer is 400 and not 409, so the origin is
        // checked before the state of the order.
        QCOMPARE(client().control("POST", "/orders/" + id + "/cancel", Json{{"origin", "ALIENS"}}).status, 400);
        QCOMPARE(client().control("POST", "/orders/nope/cancel").status, 404);
    }

    void merchantAndStatus()
    {
        const QString merchant = client().merchantId();
        const Json info = answerJson(client().ifoodGet("/merchant/v1.0/merchants/" + merchant));
        QCOMPARE(info["name"], Json("Cantina Sabor da Vila"));
        // Asks the API again at each call, so the same check can be made before and after the
        // setting is changed. The status arrives as a list, and its first entry is the one
        // compared.
        auto state = [&] {
            const Json status = answerJson(client().ifoodGet("/merchant/v1.0/merchants/" + merchant + "/status"));
            return textAt(status[0], "state");
        };
        QCOMPARE(state(), QStringLiteral("OK"));
        QCOMPARE(client().control("PUT", "/settings", Json{{"merchantState", "CLOSED"}}).status, 200);
        QCOMPARE(state(), QStringLiteral("CLOSED"));
        // A valid token is not enough: it covers only the sandbox's own merchant, so another id
        // gets 403 and not 404.
        const HttpAnswer forbidden = client().ifoodGet("/merchant/v1.0/merchants/another-shop");
        QCOMPARE(forbidden.status, 403);
        QCOMPARE(answerJson(forbidden)["error"]["code"], Json("Forbidden"));
    }

    // Goes through the menu once to check its shape and to pick out sample ids, then uses these
    // ids to test the single product, the single item and the two PATCHes. The ids are found by
    // content, so the test need not know them beforehand.
    void catalog()
    {
        const QString base = "/catalog/v2.0/merchants/" + client().merchantId();
        const Json catalogs = answerJson(client().ifoodGet(base + "/catalogs"));
        QCOMPARE(catalogs.size(), size_t(1));
        const QString catalogId = textAt(catalogs[0], "catalogId");
        const Json categories = answerJson(client().ifoodGet(base + "/catalogs/" + catalogId + "/categories?includeItems=true"));
        QVERIFY(categories.size() >= 3);

        // The counters prove that the sample menu contains the awkward cases: items without a
        // code, items with an EAN, options, and options that cost nothing.
        int withoutCode = 0, withEan = 0, withOptions = 0, free = 0;
        QString weighedProduct, plainProduct, itemWithOptions, optionId;
        for (const Json &category : categories) {
            QVERIFY(category["id"].is_string() && category["name"].is_string() && category["status"].is_string());
            for (const Json &item : category["items"]) {
                QVERIFY(item["sequence"].is_number_integer() && item["index"].is_number_integer());
                QVERIFY(item["dietaryRestrictions"].is_array() && item["hasOptionGroups"].is_boolean());
                QVERIFY(item["price"]["value"].is_number());
                QVERIFY(!textAt(item["contextModifiers"][0], "itemContextId").isEmpty());
                withoutCode += item.contains("externalCode") ? 0 : 1;
                withEan += item.contains("ean") ? 1 : 0;
                // Items sold by weight are recognised by their name, because the weight itself is
                // checked only on the product below.
                if (textAt(item, "name").contains("quilo"))
                    weighedProduct = textAt(item, "productId");
                if (textAt(item, "name") == QLatin1String("X-Burguer"))
                    plainProduct = textAt(item, "productId");
                for (const Json &group : item["optionGroups"]) {
                    QVERIFY(group["min"].is_number_integer() && group["max"].is_number_integer());
                    for (const Json &option : group["options"]) {
                        ++withOptions;
                        free += option["price"]["value"] == 0.0 ? 1 : 0;
                        // Keeps the first option that already has a code, together with its item;
                        // both ids must come from the same place for the item lookup below to find
                        // the option.
                        if (optionId.isEmpty() && option.contains("externalCode")) {
                            optionId = textAt(option, "id");
                            itemWithOptions = textAt(item, "id");
                        }
                    }
                }
            }
        }
        // A zero here means that the menu has lost one of these cases and that the checks above no
        // longer cover it.
        QVERIFY(withoutCode > 0 && withEan > 0 && withOptions > 0 && free > 0);
        // Without includeItems the categories come bare. The raw text is searched, so the key must
        // not turn up at any level.
        QVERIFY(client().ifoodGet(base + "/catalogs/" + catalogId + "/categories").rawBody.indexOf("\"items\"") < 0);

        // Products are addressed by productId and items by their own id; the loop above collected
        // each kind for its own path.
        const Json weighed = answerJson(client().ifoodGet(base + "/product/" + weighedProduct));
        QCOMPARE(weighed["weight"], Json::parse(R"({"quantity":500,"unit":"g"})"));
        QVERIFY(!answerJson(client().ifoodGet(base + "/product/" + plainProduct)).contains("weight"));
        QCOMPARE(client().ifoodGet(base + "/product/none").status, 404);

        const Json item = answerJson(client().ifoodGet(base + "/items/" + itemWithOptions));
        QVERIFY(!textAt(item, "productId").isEmpty());
        // Searches all groups of the item for the option found before, which must also name its
        // product in this view.
        bool listed = false;
        for (const Json &group : item["optionGroups"])
            for (const Json &option : group["options"])
                listed = listed || (textAt(option, "id") == optionId && option.contains("productId"));
        QVERIFY(listed);

        // The content type can be replaced to test its refusal. It is set before json() is called
        // and must outlast it, or the text/plain request below would be accepted.
        auto patch = [&](const QString &path, const Json &body, const QByteArray &contentType = "application/json") {
            return client().send(HttpRequest::patch(client().url(Sandbox::Ifood, base + path))
                                     .header("Authorization", "Bearer " + client().ifoodToken().toLatin1())
                                     .header("Content-Type", contentType)
                                     .json(body));
        };
        QCOMPARE(patch("/items/externalCode", {{"itemId", str(itemWithOptions)}, {"externalCode", "9001"}}).status, 200);
        QCOMPARE(patch("/options/externalCode", {{"optionId", str(optionId)}, {"externalCode", "9002"}}).status, 200);
        QCOMPARE(patch("/items/externalCode", {{"itemId", "nope"}, {"externalCode", "1"}}).status, 404);
        // Item and body are valid, so only the content type can be the reason for the refusal; the
        // code "1" must not be stored.
        QCOMPARE(patch("/items/externalCode", {{"itemId", str(itemWithOptions)}, {"externalCode", "1"}}, "text/plain").status, 415);
        const Json changed = answerJson(client().ifoodGet(base + "/items/" + itemWithOptions));
        // Still the code from the accepted PATCH, which shows that the refused one changed
        // nothing.
        QCOMPARE(changed["externalCode"], Json("9001"));
        // The code is held twice, on the item and in its first context, and one PATCH has to
        // update both.
        QCOMPARE(changed["contextModifiers"][0]["externalCode"], Json("9001"));
        // The option changed wherever it is offered.
        const QByteArray all = client().ifoodGet(base + "/catalogs/" + catalogId + "/categories?includeItems=true").rawBody;
        // One PATCH named one option id, yet the new code must appear at least four times. The
        // item was given 9001, so it cannot add to this count.
        QVERIFY(all.count("\"externalCode\":\"9002\"") >= 4);
    }
};

// Runs the slots under an event loop without a GUI; the generated moc code has to follow in this
// same file, since the class is declared nowhere else.
QTEST_GUILESS_MAIN(SandboxIfoodTest)
#include "tst_sandbox_ifood.moc"
