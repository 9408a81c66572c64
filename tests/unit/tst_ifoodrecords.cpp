// The iFood records read from answers: defaults for missing and null keys, takeout /
// delivery / neither, the first discount's sponsorship, amounts given as JSON strings,
// and the menu items with their option groups.

#include "core/records/jsonfields.h"
#include "core/records/ifoodrecords.h"
#include "support/jsonfixtures.h"

#include <QtTest>

using namespace zelmo;
using json = nlohmann::ordered_json;

namespace {

json fixture(const QString &name)
{
    return test::jsonFixture(QStringLiteral("ifood/") + name);
}

json j(const std::optional<QString> &v) { return v ? json(v->toStdString()) : json(nullptr); }
json j(const QString &v) { return v.toStdString(); }
json j(const std::optional<double> &v) { return v ? json(*v) : json(nullptr); }
json j(const std::optional<int> &v) { return v ? json(*v) : json(nullptr); }
json j(const std::optional<QList<json>> &v)
{
    if (!v)
        return nullptr;
    json list = json::array();
    for (const auto &e : *v)
        list.push_back(e);
    return list;
}
json j(const QList<json> &v) { return j(std::optional<QList<json>>(v)); }

// Every field by name; a field without a value is null.
json view(const MarketplaceOrder &o)
{
    return {{"id", j(o.id)}, {"displayId", j(o.displayId)}, {"name", j(o.name)},
            {"documentNumber", j(o.documentNumber)}, {"localizer", j(o.localizer)},
            {"createdAt", j(o.createdAt)}, {"orderType", j(o.orderType)}, {"deliveredBy", j(o.deliveredBy)},
            {"postalCode", j(o.postalCode)}, {"streetName", j(o.streetName)},
            {"streetNumber", j(o.streetNumber)}, {"neighborhood", j(o.neighborhood)},
            {"complement", j(o.complement)}, {"city", j(o.city)}, {"state", j(o.state)},
            {"deliveryDateTime", j(o.deliveryDateTime)}, {"pickupCode", j(o.pickupCode)},
            {"subTotal", j(o.subTotal)}, {"deliveryFee", j(o.deliveryFee)}, {"orderAmount", j(o.orderAmount)},
            {"additionalFees", j(o.additionalFees)}, {"benefits", j(o.benefits)},
            {"sponsorshipValues", j(o.sponsorshipValues)}, {"method", j(o.method)}, {"type", j(o.type)},
            {"brand", j(o.brand)}, {"prepaid", j(o.prepaid)}, {"pending", j(o.pending)},
            {"changeFor", j(o.changeFor)}, {"itemCount", o.items ? json(o.items->size()) : json(nullptr)}};
}

json view(const MarketPlaceOrderItens &i)
{
    return {{"id", j(i.id)}, {"uniqueId", j(i.uniqueId)}, {"name", j(i.name)},
            {"externalCode", j(i.externalCode)}, {"quantity", i.quantity}, {"unitPrice", i.unitPrice},
            {"observations", j(i.observations)}, {"price", i.price},
            {"optionCount", i.options ? json(i.options->size()) : json(nullptr)}, {"ean", j(i.ean)}};
}

json view(const MarketPlaceItemOptions &o)
{
    return {{"id", j(o.id)}, {"name", j(o.name)}, {"externalCode", j(o.externalCode)},
            {"quantity", j(o.quantity)}, {"unitPrice", j(o.unitPrice)}, {"price", j(o.price)}};
}

json view(const MarketPlaceEvents &e)
{
    return {{"id", j(e.id)}, {"code", j(e.code)}, {"orderId", j(e.orderId)},
            {"createdAt", j(e.createdAt)}, {"cancelOrigin", j(e.cancelOrigin)}};
}

// Compares only the keys named in `expected`, and names the first that differs.
void compareFields(const json &actual, const QString &expectedText)
{
    const json expected = json::parse(expectedText.toStdString());
    for (const auto &[key, value] : expected.items()) {
        QVERIFY2(actual.contains(key), key.c_str());
        if (actual[key] != value)
            QFAIL(qPrintable(QStringLiteral("%1: got %2, expected %3")
                                 .arg(QString::fromStdString(key), QString::fromStdString(actual[key].dump()),
                                      QString::fromStdString(value.dump()))));
    }
}

} // namespace

class TestIfoodRecords : public QObject {
    Q_OBJECT
private slots:
    void order_data();
    void order();
    void orderRejectsUnreadable_data();
    void orderRejectsUnreadable();
    void blankOrder();
    void item_data();
    void item();
    void option_data();
    void option();
    void event_data();
    void event();
    void menuItem_data();
    void menuItem();
    void categories();
    void product_data();
    void product();
};

void TestIfoodRecords::order_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("expected");

    QTest::newRow("delivery, card, two discounts")
        << "order_delivery.json"
        << R"({"id":"5b3c1d2e-0001-4a7f-9d2c-7e1f00000001","displayId":"4821","name":"Mariana Souza",
               "documentNumber":"12345678909","localizer":"55512345","createdAt":"2024-05-10T22:45:00.000Z",
               "orderType":"DELIVERY","deliveredBy":"IFOOD","postalCode":"01310-100",
               "streetName":"Rua das Laranjeiras","streetNumber":"210","neighborhood":"Centro",
               "complement":"Apto 32","city":"São Paulo","state":"SP",
               "deliveryDateTime":"2024-05-10T23:30:00.000Z","pickupCode":"8127",
               "subTotal":58.0,"deliveryFee":5.0,"orderAmount":52.99,"additionalFees":0.99,"benefits":11.0,
               "sponsorshipValues":[{"name":"IFOOD","value":6},{"name":"MERCHANT","value":5}],
               "method":"CREDIT","type":"OFFLINE","brand":"MASTERCARD","prepaid":12.9,"pending":40.09,
               "changeFor":0.0,"itemCount":2})";
    QTest::newRow("takeout, cash with change")
        << "order_takeout.json"
        << R"({"deliveredBy":"","pickupCode":"","postalCode":"","streetName":"","streetNumber":"",
               "neighborhood":"","complement":"","city":"","state":"",
               "deliveryDateTime":"2024-05-10T12:35:00Z","documentNumber":"","localizer":"",
               "sponsorshipValues":[],"method":"CASH","brand":"","changeFor":50.0,"pending":42.5,
               "prepaid":0.0,"itemCount":1})";
    QTest::newRow("neither delivery nor takeout")
        << "order_neither.json"
        << R"({"deliveryDateTime":"","deliveredBy":"","streetName":"","documentNumber":"","localizer":"",
               "subTotal":null,"orderAmount":null,"additionalFees":0.0,"sponsorshipValues":[],
               "method":"PIX","brand":"","prepaid":0.0,"pending":0.0,"changeFor":null,"itemCount":null})";
    QTest::newRow("delivery keys missing one by one")
        << "order_address_gaps.json"
        << R"({"deliveredBy":null,"pickupCode":null,"deliveryDateTime":null,"postalCode":"",
               "complement":null,"streetName":"Av. Brasil","documentNumber":"","benefits":3.5,
               "sponsorshipValues":[],"brand":null,"prepaid":0.0,"pending":0.0,"changeFor":0.0,
               "itemCount":0})";
}

void TestIfoodRecords::order()
{
    QFETCH(QString, file);
    QFETCH(QString, expected);
    compareFields(view(MarketplaceOrder::fromJson(fixture(file))), expected);
}

void TestIfoodRecords::orderRejectsUnreadable_data()
{
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("reason");
    const QString ok = R"("deliveryFee":1,"additionalFees":0,"benefits":0)";
    QTest::newRow("not an object") << "[1,2]" << "deveria ser um objeto";
    QTest::newRow("no total") << R"({"id":"x"})" << "total.deliveryFee";
    QTest::newRow("deliveryFee missing") << R"({"total":{"additionalFees":0,"benefits":0}})" << "total.deliveryFee";
    QTest::newRow("additionalFees a word") << R"({"total":{"deliveryFee":1,"additionalFees":"abc","benefits":0}})"
                                           << "total.additionalFees";
    QTest::newRow("benefits null") << R"({"total":{"deliveryFee":1,"additionalFees":0,"benefits":null}})"
                                   << "total.benefits";
    QTest::newRow("id a number") << QStringLiteral(R"({"id":12,"total":{%1}})").arg(ok) << "\"id\"";
    QTest::newRow("items not a list") << QStringLiteral(R"({"items":{},"total":{%1}})").arg(ok) << "items deveria ser uma lista";
}

void TestIfoodRecords::orderRejectsUnreadable()
{
    QFETCH(QString, body);
    QFETCH(QString, reason);
    try {
        MarketplaceOrder::fromJson(json::parse(body.toStdString()));
        QFAIL("read without complaint");
    } catch (const jsonfield::JsonFieldError &error) {
        QVERIFY2(error.message().contains(reason), qPrintable(error.message()));
    }
}

void TestIfoodRecords::blankOrder()
{
    const MarketplaceOrder blank;
    QVERIFY(blank.isBlank());
    QVERIFY(!blank.id && !blank.items && !blank.deliveryFee && !blank.documentNumber);
    QVERIFY(!MarketplaceOrder::fromJson(fixture("order_neither.json")).isBlank());
}

void TestIfoodRecords::item_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("expected");
    QTest::newRow("full item") << "order_delivery.json" << 0
                               << R"({"id":"item-pizza","uniqueId":"line-1","name":"Pizza Calabresa",
                                      "externalCode":"1050","quantity":2,"unitPrice":22.5,"observations":"Sem cebola",
                                      "price":45.0,"optionCount":2,"ean":"7891234567895"})";
    QTest::newRow("bare item") << "order_delivery.json" << 1
                               << R"({"externalCode":null,"observations":"","price":0.0,"optionCount":null,"ean":""})";
    QTest::newRow("takeout item") << "order_takeout.json" << 0 << R"({"externalCode":null,"optionCount":1})";
}

void TestIfoodRecords::item()
{
    QFETCH(QString, file);
    QFETCH(int, index);
    QFETCH(QString, expected);
    const auto order = MarketplaceOrder::fromJson(fixture(file));
    QVERIFY(order.items && order.items->size() > index);
    compareFields(view(MarketPlaceOrderItens::fromJson(order.items->at(index))), expected);
}

void TestIfoodRecords::option_data()
{
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("expected");
    QTest::newRow("full") << R"({"id":"opt-borda","name":"Borda","externalCode":"2001","quantity":1,"unitPrice":4.5,"price":4.5})"
                          << R"({"id":"opt-borda","name":"Borda","externalCode":"2001","quantity":1,"unitPrice":4.5,"price":4.5})";
    QTest::newRow("no externalCode") << R"({"id":"o","quantity":2})"
                                     << R"({"externalCode":"","quantity":2,"unitPrice":null,"price":null,"name":null})";
    QTest::newRow("nulls") << R"({"id":null,"externalCode":null,"quantity":null})"
                           << R"({"id":null,"externalCode":"","quantity":null})";
}

void TestIfoodRecords::option()
{
    QFETCH(QString, body);
    QFETCH(QString, expected);
    compareFields(view(MarketPlaceItemOptions::fromJson(json::parse(body.toStdString()))), expected);
}

void TestIfoodRecords::event_data()
{
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("expected");
    QTest::newRow("customer cancel")
        << R"({"id":"ev-1","code":"CAN","fullCode":"CANCELLED","orderId":"o-1","createdAt":"2024-05-10T12:00:00Z",
               "metadata":{"CANCEL_STAGE":"[PRE_CONFIRMED]","CANCEL_ORIGIN":"CONSUMER"}})"
        << R"({"id":"ev-1","code":"CAN","orderId":"o-1","createdAt":"2024-05-10T12:00:00Z","cancelOrigin":"CONSUMER"})";
    QTest::newRow("no metadata") << R"({"id":"ev-2","code":"PLC","orderId":"o-2"})"
                                 << R"({"cancelOrigin":"","createdAt":null})";
    QTest::newRow("metadata without origin") << R"({"code":"CAN","metadata":{"CANCEL_STAGE":"x"}})"
                                             << R"({"id":null,"cancelOrigin":""})";
    QTest::newRow("metadata null") << R"({"code":"CAN","metadata":null,"orderId":null})"
                                   << R"({"orderId":null,"cancelOrigin":""})";
}

void TestIfoodRecords::event()
{
    QFETCH(QString, body);
    QFETCH(QString, expected);
    compareFields(view(MarketPlaceEvents::fromJson(json::parse(body.toStdString()))), expected);
}

void TestIfoodRecords::menuItem_data()
{
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("externalCode");
    QTest::addColumn<QString>("contextId");
    QTest::addColumn<double>("price");
    QTest::newRow("code given") << R"({"id":"i","externalCode":"77","price":{"value":9.9}})" << "77" << "" << 9.9;
    QTest::newRow("code empty") << R"({"externalCode":"","price":{"value":1}})" << "0" << "" << 1.0;
    QTest::newRow("code missing") << R"({"price":{"value":1}})" << "0" << "" << 1.0;
    QTest::newRow("code null") << R"({"externalCode":null,"price":{"value":1}})" << "0" << "" << 1.0;
    QTest::newRow("context given") << R"({"contextModifiers":[{"itemContextId":"ctx"}],"price":{"value":1}})"
                                   << "0" << "ctx" << 1.0;
    QTest::newRow("context without id") << R"({"contextModifiers":[{"catalogContext":"W"}],"price":{"value":1}})"
                                        << "0" << "" << 1.0;
    QTest::newRow("context id null") << R"({"contextModifiers":[{"itemContextId":null}],"price":{"value":1}})"
                                     << "0" << "" << 1.0;
    QTest::newRow("price zero") << R"({"price":{"value":0}})" << "0" << "" << 0.0;
    QTest::newRow("price as text") << R"({"price":{"value":"12.50"}})" << "0" << "" << 12.5;
}

void TestIfoodRecords::menuItem()
{
    QFETCH(QString, body);
    QFETCH(QString, externalCode);
    QFETCH(QString, contextId);
    QFETCH(double, price);
    const auto item = MarketPlaceItem::fromJson(json::parse(body.toStdString()));
    QCOMPARE(item.externalCode, externalCode);
    QCOMPARE(item.itemContextId, contextId);
    QCOMPARE(item.price, price);
    QCOMPARE(item.linkStatus, QString());
    QVERIFY(!item.peso);
    QVERIFY(item.optionGroups.isEmpty());
}

void TestIfoodRecords::categories()
{
    QList<MarketPlaceCatagory> categories;
    for (const auto &element : fixture("catalog_categories.json"))
        categories.append(MarketPlaceCatagory::fromJson(element));
    QCOMPARE(categories.size(), 2);

    const MarketPlaceCatagory &pizzas = categories[0];
    QCOMPARE(pizzas.itemsList.size(), 2);
    const MarketPlaceItem &pizza = pizzas.itemsList[0];
    QCOMPARE(pizza.itemContextId, "ctx-pizza");
    QCOMPARE(pizza.price, 45.9);
    QCOMPARE(pizza.optionGroups.size(), 1);
    QCOMPARE(pizza.optionGroups[0].name, "Bordas");
    const auto &options = pizza.optionGroups[0].options;
    QCOMPARE(options.size(), 2);
    QCOMPARE(options[0].id, "opt-borda");
    QCOMPARE(options[0].externalCode, "0");
    QCOMPARE(options[0].price, 4.5);
    QCOMPARE(options[1].itemContextId, "");
    QCOMPARE(pizzas.itemsList[1].externalCode, "0");
    QCOMPARE(pizzas.itemsList[1].price, 0.0);

    // A category without items is kept, empty.
    QCOMPARE(categories[1].name, "Sobremesas");
    QVERIFY(categories[1].itemsList.isEmpty());

    // The category written back keeps its key order and the items as they stand.
    MarketPlaceCatagory edited = pizzas;
    edited.itemsList[0].linkStatus = "linked";
    edited.itemsList[0].peso = "0.350";
    const json written = edited.toJson();
    QStringList keys;
    for (const auto &[key, value] : written.items())
        keys << QString::fromStdString(key);
    QCOMPARE(keys, QStringList({"id", "name", "status", "itemsList"}));
    QCOMPARE(written["itemsList"][0]["linkStatus"], "linked");
    QCOMPARE(written["itemsList"][0]["peso"], "0.350");
    QCOMPARE(written["itemsList"][1]["peso"], nullptr);
    QCOMPARE(written["itemsList"][0]["optionGroups"][0]["options"][1]["id"], "opt-cheddar");

    // An item without a price cannot be read.
    QVERIFY_THROWS_EXCEPTION(jsonfield::JsonFieldError, MarketPlaceItem::fromJson(json::parse(R"({"id":"x"})")));
}

void TestIfoodRecords::product_data()
{
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("weight");
    QTest::newRow("weight given") << R"({"id":"p","name":"Queijo","weight":{"quantity":350,"unit":"g"}})"
                                  << R"({"quantity":350,"unit":"g"})";
    QTest::newRow("weight missing") << R"({"id":"p"})" << "{}";
    QTest::newRow("weight null") << R"({"weight":null})" << "{}";
    QTest::newRow("empty object") << "{}" << "{}";
}

void TestIfoodRecords::product()
{
    QFETCH(QString, body);
    QFETCH(QString, weight);
    QCOMPARE(MarketPlaceProducts::fromJson(json::parse(body.toStdString())).weight,
             json::parse(weight.toStdString()));
}

QTEST_GUILESS_MAIN(TestIfoodRecords)
#include "tst_ifoodrecords.moc"
