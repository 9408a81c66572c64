// The menu requests against a recording HTTPS server standing in for iFood: catalogs,
// categories with items, single products and items, and the external-code updates.

#include "ifood/catalogitems.h"
#include "ifood/catalogrequests.h"
#include "ifood/externalcode.h"
#include "tst_ifoodharness.h"

#include <QCoro/QCoroTask>

using namespace zelmo;
using namespace zelmo::test;

namespace {

// Runs the catalog requests against canned answers. A table row's answer is handed to a fresh
// Harness, the coroutine is driven to its end with QCoro::waitFor, and then the state or return
// value, the remote log and the last request seen by the server are compared with the row. Because
// each run builds its own Harness, nothing carries over between rows. Tables with a refused row
// stop before the request checks, as no request arrived. Expected targets start with base, whose
// last segment has to equal the merchantId set by Harness.
const QByteArray base = "/catalog/v2.0/merchants/merchant-1";

// Keeps the order of the state's list and writes "null" for an unset id, so a catalog without an
// id shows up in a comparison instead of vanishing from it.
QStringList catalogIds(const AppState &state)
{
    QStringList ids;
    for (const auto &catalog : state.marketPlaceData.marketPlaceCatalogs)
        ids << catalog.catalogId.value_or("null");
    return ids;
}

// Used by both the item and the option tests. The options cover the cases a lookup meets: opt-a
// has a null ean, opt-b sits in the second group with both values, and opt-c has neither key.
const Answer itemAnswer = Answer::json(200, R"({"id":"item-pizza","productId":"prod-pizza","ean":"789",
    "optionGroups":[{"id":"g1","options":[{"id":"opt-a","productId":"prod-a","ean":null}]},
                    {"id":"g2","options":[{"id":"opt-b","productId":"prod-b","ean":"123"},
                                          {"id":"opt-c"}]}]})");

} // namespace

// Qt Test runs a private slot as a test and calls the slot with the same name plus _data first to
// fill its table, so both names must change together. unsetMerchantAsksNothing has no table and
// runs once.
class TestIfoodCatalog : public QObject {
    Q_OBJECT
private slots:
    void catalogs_data();
    void catalogs();
    void categories_data();
    void categories();
    void product_data();
    void product();
    void itemData_data();
    void itemData();
    void optionData_data();
    void optionData();
    void externalCode_data();
    void externalCode();
    void unsetMerchantAsksNothing();
};

void TestIfoodCatalog::catalogs_data()
{
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<QStringList>("ids");
    QTest::addColumn<QStringList>("log");
    // Expected ids when an answer adds nothing: just the catalog that catalogs() puts in the state
    // before the request.
    const QStringList kept{"kept"};
    QTest::newRow("200 appends in order")
        << Answer::json(200, R"([{"catalogId":"c-1","status":"AVAILABLE","context":["WHITELABEL"]},{"catalogId":"c-2","groupId":"g"}])")
        << QStringList{"kept", "c-1", "c-2"} << QStringList{};
    QTest::newRow("200 []") << Answer::json(200, "[]") << kept << QStringList{};
    // A 401 and a missed deadline leave the list alone and write nothing to the remote log, unlike
    // the unreadable and refused rows below.
    QTest::newRow("401") << Answer::json(401, "{}") << kept << QStringList{};
    QTest::newRow("no answer") << Answer::late() << kept << QStringList{};
    // The first entry is fine and the second has a number as its id. The expected list lacks
    // "c-1", so one bad entry must keep the whole answer out of the state.
    QTest::newRow("200 unreadable") << Answer::json(200, R"([{"catalogId":"c-1"},{"catalogId":5}])") << kept
                                    << QStringList{"Error: \"catalogId\" deveria ser um texto, mas é um número"};
    QTest::newRow("refused") << Answer::refused() << kept << QStringList{"Error: *"};
}

void TestIfoodCatalog::catalogs()
{
    QFETCH(Answer, answer);
    QFETCH(QStringList, ids);
    QFETCH(QStringList, log);
    Harness h;
    // Seeded so that the rows can tell appending from replacing: two catalogs in the answer give
    // kept, c-1, c-2.
    h.state.marketPlaceData.marketPlaceCatalogs = {MarketPlaceCatalog{QStringLiteral("kept")}};
    h.answer(answer);
    QCoro::waitFor(getCatalogs(h.ctx));
    QCOMPARE(catalogIds(h.state), ids);
    verifyLines(h.remoteLog.lines, log);
    // Checked before the early return, so a refused connection also has to print exactly one
    // status line with digits and one body line.
    QCOMPARE(h.console.filter(QRegularExpression("^statusCode = \\d+$")).size(), 1);
    QCOMPARE(h.console.filter(QRegularExpression("^body = ")).size(), 1);
    if (!answer.reachesServer())
        return;
    QCOMPARE(h.server.last().method, QByteArray("GET"));
    QCOMPARE(h.server.last().target, base + "/catalogs");
    verifyHeaders(h.server.last().headers, {{"Authorization", "Bearer token-atual"}});
}

void TestIfoodCatalog::categories_data()
{
    QTest::addColumn<QString>("catalogId");
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<QByteArray>("target");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<int>("logLines");
    const QByteArray menu = fixtureBytes("ifood/catalog_categories.json");
    const QByteArray query = "/categories?includeItems=true";
    QTest::newRow("200") << "c-1" << Answer::json(200, menu) << base + "/catalogs/c-1" + query
                         << QStringList{"Pizzas", "Sobremesas"} << 0;
    QTest::newRow("200 []") << "c-1" << Answer::json(200, "[]") << base + "/catalogs/c-1" + query << QStringList{} << 0;
    QTest::newRow("401") << "c-1" << Answer::json(401, "{}") << base + "/catalogs/c-1" + query << QStringList{} << 0;
    // One item without a price makes the whole answer unreadable: category "A" is not kept either,
    // and one line is logged.
    QTest::newRow("item without price")
        << "c-1" << Answer::json(200, R"([{"id":"k","name":"A","items":[{"id":"i"}]}])") << base + "/catalogs/c-1" + query
        << QStringList{} << 1;
    // The id must not change the shape of the address. In "c 1/../x?y" the space becomes %20, the
    // slashes %2F and the question mark %3F, while the dots stay; unescaped, the "?" would start
    // the query too early.
    QTest::newRow("catalog id is one segment") << "c 1/../x?y" << Answer::json(200, "[]")
                                               << base + "/catalogs/c%201%2F..%2Fx%3Fy" + query << QStringList{} << 0;
    QTest::newRow("refused") << "c-1" << Answer::refused() << QByteArray() << QStringList{} << 1;
}

void TestIfoodCatalog::categories()
{
    QFETCH(QString, catalogId);
    QFETCH(Answer, answer);
    QFETCH(QByteArray, target);
    QFETCH(QStringList, names);
    QFETCH(int, logLines);
    Harness h;
    // No row expects "old" back, so getCategories must drop the previous list even when the
    // request fails, whereas getCatalogs keeps and extends its own.
    h.state.marketPlaceData.marketPlaceCategories = {MarketPlaceCatagory{QStringLiteral("old"), {}, {}, {}}};
    h.answer(answer);
    QCoro::waitFor(getCategories(h.ctx, MarketPlaceCatalog{catalogId}));
    QStringList got;
    for (const auto &category : h.state.marketPlaceData.marketPlaceCategories)
        got << category.name.value_or("null");
    QCOMPARE(got, names);
    QCOMPARE(h.remoteLog.lines.size(), logLines);
    // Indexing is possible only where categories are expected. The name comparison above has
    // already left the test if the list differs, so element 0 exists here; 4.5 is a price from the
    // fixture.
    if (!names.isEmpty()) {
        const auto &pizza = h.state.marketPlaceData.marketPlaceCategories[0].itemsList[0];
        QCOMPARE(pizza.optionGroups[0].options[0].price, 4.5);
    }
    if (!answer.reachesServer())
        return;
    QCOMPARE(h.server.last().target, target);
    verifyHeaders(h.server.last().headers, {{"Authorization", "Bearer token-atual"}});
}

void TestIfoodCatalog::product_data()
{
    QTest::addColumn<Answer>("answer");
    // Expected weight as JSON text. "{}" stands for a product without a weight and also for each
    // failed request, so only the log column tells these apart.
    QTest::addColumn<QString>("weight");
    QTest::addColumn<QStringList>("log");
    QTest::newRow("200") << Answer::json(200, R"({"id":"p-1","name":"Queijo","weight":{"quantity":0.35,"unit":"Kg"}})")
                         << R"({"quantity":0.35,"unit":"Kg"})" << QStringList{};
    QTest::newRow("200 without weight") << Answer::json(200, R"({"id":"p-1"})") << "{}" << QStringList{};
    QTest::newRow("404") << Answer::json(404, R"({"message":"not found"})") << "{}"
                         << QStringList{R"((func getMarketplaceProductInfoById) STATUSCODE: 404 - BODY: {"message":"not found"})"};
    // Failures without an HTTP answer are logged in the same form as real ones: a missed deadline
    // as status 408 with body "timeout", a refused connection as 500 with the error text as body.
    QTest::newRow("no answer in 10 s") << Answer::late() << "{}"
                                       << QStringList{"(func getMarketplaceProductInfoById) STATUSCODE: 408 - BODY: timeout"};
    QTest::newRow("refused") << Answer::refused() << "{}"
                             << QStringList{"(func getMarketplaceProductInfoById) STATUSCODE: 500 - BODY: Error: *"};
    // Valid JSON, but a list where an object is needed. The logged line then carries the error
    // right after the function name, with no status part.
    QTest::newRow("200 unreadable") << Answer::json(200, "[1]") << "{}" << QStringList{"(func getMarketplaceProductInfoById) Error: *"};
}

void TestIfoodCatalog::product()
{
    QFETCH(Answer, answer);
    QFETCH(QString, weight);
    QFETCH(QStringList, log);
    Harness h;
    h.answer(answer);
    const MarketPlaceProducts product = QCoro::waitFor(getMarketplaceProductInfoById(h.ctx, QStringLiteral("p-1")));
    // Compares parsed values, not text, so the spacing used in the row does not matter.
    QCOMPARE(product.weight, nlohmann::ordered_json::parse(weight.toStdString()));
    verifyLines(h.remoteLog.lines, log);
    if (!answer.reachesServer())
        return;
    QCOMPARE(h.server.last().target, base + "/product/p-1");
    verifyHeaders(h.server.last().headers, {{"Authorization", "Bearer token-atual"}});
}

void TestIfoodCatalog::itemData_data()
{
    QTest::addColumn<Answer>("answer");
    // An empty map means the request failed. A readable answer gives both keys, with "" for a
    // value that is null or absent, as in the "200 nulls" row.
    QTest::addColumn<QVariantMap>("data");
    QTest::addColumn<QStringList>("log");
    QTest::newRow("200") << itemAnswer << QVariantMap{{"productId", "prod-pizza"}, {"ean", "789"}}
                         << QStringList{};
    QTest::newRow("200 nulls") << Answer::json(200, R"({"id":"i","productId":null})") << QVariantMap{{"productId", ""}, {"ean", ""}}
                               << QStringList{};
    QTest::newRow("500") << Answer::json(500, "falhou") << QVariantMap{}
                         << QStringList{"(func getItemDataFromIfood) STATUSCODE: 500 - BODY: falhou"};
    QTest::newRow("no answer in 10 s") << Answer::late() << QVariantMap{}
                                       << QStringList{"(func getItemDataFromIfood) STATUSCODE: 408 - BODY: timeout"};
    QTest::newRow("200 unreadable") << Answer::json(200, "") << QVariantMap{} << QStringList{"(func getItemDataFromIfood) Error: *"};
}

void TestIfoodCatalog::itemData()
{
    QFETCH(Answer, answer);
    QFETCH(QVariantMap, data);
    QFETCH(QStringList, log);
    Harness h;
    h.answer(answer);
    const ItemData got = QCoro::waitFor(getItemDataFromIfood(h.ctx, QStringLiteral("item/pizza")));
    QVariantMap asVariant;
    // Copied key by key into the column's type, so an extra or missing key fails the comparison as
    // much as a wrong value.
    for (auto it = got.begin(); it != got.end(); ++it)
        asVariant.insert(it.key(), it.value());
    QCOMPARE(asVariant, data);
    verifyLines(h.remoteLog.lines, log);
    // The slash in "item/pizza" has to arrive as %2F. There is no reachesServer() guard because
    // each row here gets its request to the server; a refused row would need one.
    QCOMPARE(h.server.last().target, base + "/items/item%2Fpizza");
}

void TestIfoodCatalog::optionData_data()
{
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<QString>("optionId");
    // Whether the optional holds a value. It is empty only when the item was read and lacks the
    // option; a failed request gives a present but empty map, so a caller can tell "no such
    // option" from "could not find out".
    QTest::addColumn<bool>("found");
    QTest::addColumn<QVariantMap>("data");
    QTest::addColumn<int>("logLines");
    const Answer item = itemAnswer;
    QTest::newRow("first group") << item << "opt-a" << true << QVariantMap{{"productId", "prod-a"}, {"ean", ""}} << 0;
    QTest::newRow("second group") << item << "opt-b" << true << QVariantMap{{"productId", "prod-b"}, {"ean", "123"}}
                                  << 0;
    QTest::newRow("option without data") << item << "opt-c" << true << QVariantMap{{"productId", ""}, {"ean", ""}} << 0;
    QTest::newRow("no such option") << item << "opt-z" << false << QVariantMap{} << 0;
    // An item without optionGroups counts as one without the option and logs nothing, while
    // optionGroups of the wrong type, as in the last row, is a logged failure.
    QTest::newRow("no groups") << Answer::json(200, R"({"id":"i"})") << "opt-a" << false << QVariantMap{} << 0;
    QTest::newRow("no answer in 10 s") << Answer::late() << "opt-a" << true << QVariantMap{} << 1;
    QTest::newRow("404") << Answer::json(404, "{}") << "opt-a" << true << QVariantMap{} << 1;
    QTest::newRow("200 unreadable") << Answer::json(200, R"({"optionGroups":5})") << "opt-a" << true << QVariantMap{} << 1;
}

void TestIfoodCatalog::optionData()
{
    QFETCH(Answer, answer);
    QFETCH(QString, optionId);
    QFETCH(bool, found);
    QFETCH(QVariantMap, data);
    QFETCH(int, logLines);
    Harness h;
    h.answer(answer);
    const auto got = QCoro::waitFor(getItemOptionDataFromIfood(h.ctx, QStringLiteral("item-pizza"), optionId));
    QCOMPARE(got.has_value(), found);
    QVariantMap asVariant;
    // An empty optional and an empty map both leave asVariant empty, which is why has_value() is
    // compared separately above.
    if (got) {
        for (auto it = got->begin(); it != got->end(); ++it)
            asVariant.insert(it.key(), it.value());
    }
    QCOMPARE(asVariant, data);
    QCOMPARE(h.remoteLog.lines.size(), logLines);
    if (logLines)
        QVERIFY(h.remoteLog.lines[0].startsWith("(func getItemOptionDataFromIfood) "));
    QCOMPARE(h.server.last().target, base + "/items/item-pizza");
}

void TestIfoodCatalog::externalCode_data()
{
    QTest::addColumn<bool>("option");
    QTest::addColumn<Answer>("answer");
    // The announcement line comes first in each row, whatever the outcome. An HTTP error such as
    // 400 adds no line of its own; only a refused connection adds an "ERROR: " line.
    QTest::addColumn<QStringList>("log");
    const QString item = QStringLiteral("ATUALIZANDO PRODUTO NO IFOOD");
    const QString option = QStringLiteral("ATUALIZANDO COMPLEMENTO NO IFOOD");
    QTest::newRow("item 200") << false << Answer::json(200, "{}") << QStringList{item};
    QTest::newRow("item 400") << false << Answer::json(400, "{\"message\":\"bad\"}") << QStringList{item};
    QTest::newRow("item refused") << false << Answer::refused() << QStringList{item, "ERROR: *"};
    QTest::newRow("option 204") << true << Answer::json(204, "") << QStringList{option};
    QTest::newRow("option refused") << true << Answer::refused() << QStringList{option, "ERROR: *"};
}

void TestIfoodCatalog::externalCode()
{
    QFETCH(bool, option);
    QFETCH(Answer, answer);
    QFETCH(QStringList, log);
    Harness h;
    h.answer(answer);
    // The two calls use different ids and codes, so a mix-up between item and option shows in the
    // body.
    if (option)
        QCoro::waitFor(updateOptionItemExternalCode(h.ctx, QStringLiteral("opt-1"), QStringLiteral("2001")));
    else
        QCoro::waitFor(updateItemExternalCode(h.ctx, QStringLiteral("item-1"), QStringLiteral("1050")));
    verifyLines(h.remoteLog.lines, log);
    if (!answer.reachesServer())
        return;
    const auto got = h.server.last();
    QCOMPARE(got.method, QByteArray("PATCH"));
    QCOMPARE(got.target, base + (option ? "/options/externalCode" : "/items/externalCode"));
    // Compared byte for byte: the order of the keys and the absence of spaces count. The id
    // travels in the body here, not in the path.
    const QByteArray expected = option ? R"({"optionId":"opt-1","externalCode":"2001"})"
                                       : R"({"itemId":"item-1","externalCode":"1050"})";
    QCOMPARE(got.body, expected);
    verifyHeaders(got.headers, {{"Content-Type", "application/json"}, {"Authorization", "Bearer token-atual"}});
}

// Without a merchant id no catalog path can be built, so the calls must end with their failure
// results and send nothing.
void TestIfoodCatalog::unsetMerchantAsksNothing()
{
    Harness h;
    h.state.merchantId.reset();
    h.state.marketPlaceData.marketPlaceCatalogs = {MarketPlaceCatalog{QStringLiteral("kept")}};
    QCoro::waitFor(getCatalogs(h.ctx));
    QCoro::waitFor(getCategories(h.ctx, MarketPlaceCatalog{QStringLiteral("c-1")}));
    const auto product = QCoro::waitFor(getMarketplaceProductInfoById(h.ctx, QStringLiteral("p")));
    const auto item = QCoro::waitFor(getItemDataFromIfood(h.ctx, QStringLiteral("i")));
    const auto option = QCoro::waitFor(getItemOptionDataFromIfood(h.ctx, QStringLiteral("i"), QStringLiteral("o")));
    QCoro::waitFor(updateItemExternalCode(h.ctx, QStringLiteral("i"), QStringLiteral("1")));
    QVERIFY(h.server.requests().isEmpty());
    QCOMPARE(catalogIds(h.state), QStringList{"kept"});
    QVERIFY(h.state.marketPlaceData.marketPlaceCategories.isEmpty());
    // The option result is present but empty, as after a failed request, not the empty optional
    // that means "no such option". The test of option has to come before the dereference.
    QVERIFY(product.weight.empty() && item.isEmpty() && option && option->isEmpty());
    QVERIFY(!h.remoteLog.lines.isEmpty());
}

// Runs the slots under a QCoreApplication, without a GUI. The moc output is included below because
// the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestIfoodCatalog)
#include "tst_ifoodcatalog.moc"
