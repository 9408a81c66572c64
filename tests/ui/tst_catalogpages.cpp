// The catalog screens: the link state of an item on the list and on its details (price 0,
// EAN, linked through the product links or the local products, weight locked), the details'
// prices, difference badge and complements, the category tabs, the search in the category
// and its cross, and the list rule run again after the details closed.

#include "core/pagenames.h"
#include "core/textforms.h"
#include "tst_backofficeharness.h"

#include <nlohmann/json.hpp>

using namespace zelmo;
using namespace zelmo::test;
using json = nlohmann::ordered_json;

// Opens the catalog pages over two recording servers, one with the menu and one with the product
// links, and reads what the tiles and cards show. A case calls serve() and fills the local
// products first, then openList(), then openDetails() where it needs the second page, since
// loading starts with the page. The navigator records page changes instead of making them, so
// openDetails() shows the recorded page itself. init() gives a case a new harness and cleanup()
// fails it on QML warnings. Weight names the states expected of the details' weight card: absent,
// without a value, locked or open for editing.
enum class Weight { None, Empty, Locked, Enabled };
// Lets the enum travel through addColumn() and QFETCH. The macro has to stand outside any
// namespace, which is why the enum is not in the anonymous one below.
Q_DECLARE_METATYPE(Weight)

namespace {

// One menu item in the shape the catalog service sends; complements use the same shape. Product
// links refer to the context id, which is "ctx-" plus the id given here: item "i1" is linked by a
// row for "ctx-i1".
json itemJson(const QString &id, const QString &name, double price, const QString &ean = {}, json groups = json::array())
{
    json item = {{"id", id.toStdString()}, {"name", name.toStdString()}, {"externalCode", ""}, {"ean", ean.toStdString()},
                 {"contextModifiers", json::array({{{"itemContextId", ("ctx-" + id).toStdString()}}})},
                 {"price", {{"value", price}}}};
    // Without groups the key is left out altogether instead of being sent as an empty list.
    if (!groups.empty())
        item["optionGroups"] = groups;
    return item;
}

json categoryJson(const QString &id, const QString &name, json items)
{
    return {{"id", id.toStdString()}, {"name", name.toStdString()}, {"status", "AVAILABLE"}, {"items", items}};
}

// Takes the context id ("ctx-i1"), not the item's own id. A code of std::nullopt makes a link that
// names no product, and an empty weight leaves the weight unset; serve() writes both as JSON null.
MarkeplaceProdLocal linkRow(const QString &idProduto, const std::optional<QString> &code, const QString &peso = {})
{
    MarkeplaceProdLocal link;
    link.idProduto = idProduto;
    link.codProd = code;
    if (!peso.isEmpty())
        link.peso = peso;
    return link;
}

} // namespace

class TestCatalogPages : public QObject {
    Q_OBJECT

    std::unique_ptr<BackOfficeHarness> f;
    // Not owned: the server is shared between cases, and init() points here after clearing what
    // the last case left on it.
    RecordingServer *ifood = nullptr;
    // Valid between init() and cleanup(), while the harness exists.
    QmlHarness &h() { return *f->qml; }

    // The menu at iFood and the product links at the local server.
    void serve(const json &categories, const QList<MarkeplaceProdLocal> &links)
    {
        // The path holds the merchant and catalog ids that init() puts in the state; change them
        // in both places or the request misses this route.
        ifood->route("/catalog/v2.0/merchants/m-1/catalogs/cat-1/categories",
                     RecordingServer::json(QByteArray::fromStdString(categories.dump())));
        json rows = json::array();
        for (const MarkeplaceProdLocal &link : links) {
            // The row as the local server writes it.
            json row = {{"id_produto", link.idProduto.value_or(QString()).toStdString()}, {"cod_prod", nullptr}, {"peso", nullptr}};
            // Code and weight start as null in the row and are filled in only when the link has
            // them, so "no code" and the code "0" reach the app as different values.
            if (link.codProd)
                row["cod_prod"] = link.codProd->toStdString();
            if (link.peso)
                row["peso"] = link.peso->toStdString();
            rows.push_back(row);
        }
        f->server.route("/datasnap/rest/TZelmoFood/func_GetMarketplaceProdutos",
                        RecordingServer::json(QByteArray::fromStdString(rows.dump())));
    }
    void openList()
    {
        QVERIFY(f->show(pages::products));
        // The page is up before its requests are answered; the tiles can be read once the loading
        // text has gone.
        QTRY_VERIFY(!h().isShown("loadingText"));
    }
    QStringList names()
    {
        QStringList out;
        // Looks at rows 0 to 49 and skips those without a tile, so the names come back in row
        // order and a menu here must stay within 50 items.
        for (int i = 0; i < 50; ++i)
            if (QQuickItem *tile = h().find("itemTile" + QString::number(i)))
                out << tile->findChild<QQuickItem *>("itemName")->property("text").toString();
        return out;
    }
    // Opens the details of the item at this row as the list does.
    void openDetails(int row)
    {
        // Emptied first so that the single entry expected below is the one made by this click.
        f->pages.log.clear();
        QVERIFY(h().click("itemTile" + QString::number(row)));
        QCOMPARE(f->pages.log.size(), 1);
        const Page details = f->pages.log.first().second;
        QCOMPARE(details.name, pages::productDetails);
        // Uses the name and properties the list itself passed on, so a wrong item id from the list
        // would show up in the details checks.
        QVERIFY(h().showPage(details.name, details.properties));
        QVERIFY(h().waitForPages());
    }

private slots:
    void init()
    {
        f = std::make_unique<BackOfficeHarness>();
        ifood = &sharedServer(RecordingServer::Scheme::Https);
        // Routes set by the previous case would otherwise still answer in this one.
        ifood->reset();
        // The menu server speaks HTTPS with its own certificate, so the client has to accept its
        // CA file before the first request.
        f->http.addTrustedCaFile(ifood->caFile());
        f->state.ifoodApiHost = ifood->hostPort();
        f->state.merchantId = QStringLiteral("m-1");
        f->state.marketPlaceData.marketPlaceCatalogs = {MarketPlaceCatalog{QStringLiteral("cat-1")}};
    }
    void cleanup()
    {
        // The warnings are read before the harness goes, because h() reaches through it. The
        // pointer is empty when init() did not get as far as making one.
        if (f)
            QVERIFY2(h().qmlWarnings().isEmpty(), qPrintable(h().qmlWarnings().join('\n')));
        f.reset();
    }

    void linkState_data()
    {
        QTest::addColumn<double>("price");
        QTest::addColumn<QString>("ean");
        QTest::addColumn<bool>("hasLink");        // a product link names the item
        QTest::addColumn<QString>("linkCode");    // its code (a null text: the link names none)
        QTest::addColumn<QString>("localUnit");   // "": no local product has code 12
        QTest::addColumn<QString>("listTag");
        QTest::addColumn<QString>("detailsTag");
        QTest::addColumn<Weight>("weight");
        QTest::addColumn<QString>("unitTag");
        QTest::addColumn<QString>("codeShown");
        QTest::addColumn<QString>("weightShown");   // the weight card's value; "" when it shows none
        // Free items need no link on either page. The weight card is there, but without a value or
        // a lock hint.
        QTest::newRow("price 0") << 0.0 << "" << false << "" << "" << "Isento de vínculo" << "Isento de vínculo" << Weight::Empty << "" << "0" << "";
        // The two screens read an EAN differently: the list rule knows only the price and the
        // link, so it shows a resale item without a link as not linked; the details rule counts
        // an EAN as exempt.
        QTest::newRow("EAN, no link") << 12.5 << "789" << false << "" << "" << "Não vinculado" << "Isento de vínculo" << Weight::None << "" << "0" << "";
        QTest::newRow("EAN, price 0") << 0.0 << "789" << false << "" << "" << "Isento de vínculo" << "Isento de vínculo" << Weight::None << "" << "0" << "";
        // The local product's unit decides: "UN" has no weight card, while "KG" in the next row
        // opens it for editing and shows the link's 0.750.
        QTest::newRow("linked, by unit") << 12.5 << "" << true << "12" << "UN" << "Vinculado" << "Vinculado" << Weight::None << "Vendido por Unidade" << "12" << "";
        QTest::newRow("linked, by weight") << 12.5 << "" << true << "12" << "KG" << "Vinculado" << "Vinculado" << Weight::Enabled << "Vendido por Peso (Kg)" << "12" << "0.750 kg";
        // An EAN removes the weight card even for a product sold by weight; the link still decides
        // both tags.
        QTest::newRow("EAN, linked") << 12.5 << "789" << true << "12" << "KG" << "Vinculado" << "Vinculado" << Weight::None << "Vendido por Peso (Kg)" << "12" << "";
        // Without a link there is no stored weight, so the locked card reads "0 kg". The rows
        // below have a link that does not count as one, and its 0.750 is still shown.
        QTest::newRow("no link, priced") << 12.5 << "" << false << "" << "" << "Não vinculado" << "Não vinculado" << Weight::Locked << "" << "0" << "0 kg";
        // Code "0" means not linked, just like a link without a code.
        QTest::newRow("link with code 0") << 12.5 << "" << true << "0" << "" << "Não vinculado" << "Não vinculado" << Weight::Locked << "" << "0" << "0.750 kg";
        QTest::newRow("link without a code") << 12.5 << "" << true << QString() << "" << "Não vinculado" << "Não vinculado" << Weight::Locked << "" << "0" << "0.750 kg";
        // The list is satisfied by a code other than 0, but the details also look for the local
        // product behind it. With none for code 12 the list says linked, the details say not
        // linked and the card is locked.
        QTest::newRow("code no local product has") << 12.5 << "" << true << "12" << "" << "Vinculado" << "Não vinculado" << Weight::Locked << "" << "12" << "0.750 kg";
    }
    void linkState()
    {
        QFETCH(double, price);
        QFETCH(QString, ean);
        QFETCH(bool, hasLink);
        QFETCH(QString, linkCode);
        QFETCH(QString, localUnit);
        QFETCH(QString, listTag);
        QFETCH(QString, detailsTag);
        QFETCH(Weight, weight);
        QFETCH(QString, unitTag);
        QFETCH(QString, codeShown);
        QFETCH(QString, weightShown);
        QList<MarkeplaceProdLocal> links;
        // Null and empty texts differ here: QString() in the data row becomes a link without a
        // code, while "" would become a link with an empty code.
        if (hasLink)
            links << linkRow(QStringLiteral("ctx-i1"), linkCode.isNull() ? std::nullopt : std::optional<QString>(linkCode),
                             QStringLiteral("0.750"));
        serve(json::array({categoryJson("c1", "Lanches", json::array({itemJson("i1", "X-Tudo", price, ean)}))}), links);
        // The product has code 12 to match the data rows. An empty unit leaves the local products
        // empty, which is how a row describes a code nobody has.
        if (!localUnit.isEmpty())
            f->state.pravikData.localProducts = {LocalProducts{QStringLiteral("12"), localUnit, 10.0}};
        openList();

        const QStringList tile = h().texts("itemTile0");
        QVERIFY2(tile.contains(listTag), qPrintable(tile.join('|')));
        QCOMPARE(tile.contains("Revenda"), !ean.isEmpty());
        QVERIFY(tile.contains("Cód. PDV: " + codeShown));
        QVERIFY(tile.contains(moneyText(price)));

        openDetails(0);
        QCOMPARE(h().text("productLinkTagText"), detailsTag);
        QCOMPARE(h().isShown("resaleTag"), !ean.isEmpty());
        QCOMPARE(h().text("unitTagText"), unitTag);
        QCOMPARE(h().isShown("unitTag"), !unitTag.isEmpty());
        QCOMPARE(h().isShown("weightSection"), weight != Weight::None);
        // Empty is the state in which the section is shown but the value is not, so the two are
        // checked separately.
        QCOMPARE(h().isShown("weightValue"), weight == Weight::Locked || weight == Weight::Enabled);
        QCOMPARE(h().isShown("lockedHint"), weight == Weight::Locked);
        if (!weightShown.isEmpty())
            QCOMPARE(h().text("weightValue"), weightShown);
        // With no local product behind the item there is no price to compare with. The badge must
        // then read 0.0 % although the iFood price in these rows is 12.50.
        if (weight == Weight::Locked) {
            QCOMPARE(h().text("localPrice"), QStringLiteral("R$ 0,00"));
            QCOMPARE(h().text("percentBadgeTagText"), QStringLiteral("0.0 %"));
        }

        // A locked card takes no taps; an enabled one opens the weight editor.
        if (weight == Weight::Locked || weight == Weight::Enabled) {
            // openDetails() left its own entry in the log; without this the count below would be
            // one too high.
            f->pages.log.clear();
            QVERIFY(h().click("weightSection"));
            QCOMPARE(f->pages.log.size(), weight == Weight::Enabled ? 1 : 0);
            if (weight == Weight::Enabled)
                QCOMPARE(f->pages.log.first().second.name, pages::changeWeight);
        }
    }

    void priceDifference_data()
    {
        QTest::addColumn<double>("localPrice");
        QTest::addColumn<QString>("badge");
        QTest::addColumn<int>("sign");
        // The difference is measured against the local price, with 12.50 at iFood: (12.5 - 10) /
        // 10 = 25 %, and (12.5 - 15.625) / 15.625 = -20 %. Taking the iFood price as the base
        // would give 20 % and -25 %.
        QTest::newRow("dearer at iFood") << 10.0 << "25.0 %" << 1;
        QTest::newRow("cheaper at iFood") << 15.625 << "-20.0 %" << -1;
        QTest::newRow("same") << 12.5 << "0.0 %" << 0;
    }
    void priceDifference()
    {
        QFETCH(double, localPrice);
        QFETCH(QString, badge);
        QFETCH(int, sign);
        serve(json::array({categoryJson("c1", "Lanches", json::array({itemJson("i1", "X-Tudo", 12.5)}))}),
              {linkRow("ctx-i1", QStringLiteral("12"))});
        f->state.pravikData.localProducts = {LocalProducts{"12", "UN", localPrice}};
        openList();
        openDetails(0);
        QCOMPARE(h().text("localPrice"), moneyText(localPrice));
        QCOMPARE(h().text("ifoodPrice"), QStringLiteral("R$ 12,50"));
        QCOMPARE(h().text("percentBadgeTagText"), badge);
        QCOMPARE(h().find("percentBadge")->property("sign").toInt(), sign);
    }

    void complements()
    {
        // One option for each link state: Bacon is linked below, Ovo is free and so exempt, Queijo
        // has a price but no link.
        const json options3 = json::array({itemJson("o1", "Bacon", 4), itemJson("o2", "Ovo", 0), itemJson("o3", "Queijo", 3)});
        const json groups = json::array({{{"id", "g1"}, {"name", "Molho"}, {"options", json::array({itemJson("o4", "Barbecue", 2)})}},
                                         {{"id", "g2"}, {"name", "Adicionais"}, {"options", options3}}});
        serve(json::array({categoryJson("c1", "Lanches", json::array({itemJson("i1", "X-Tudo", 20, {}, groups)}))}),
              {linkRow("ctx-o1", QStringLiteral("31"), "0.100")});
        f->state.pravikData.localProducts = {LocalProducts{"31", "KG", 3.2}};
        openList();
        openDetails(0);
        QCOMPARE(h().text("groupCount0"), QStringLiteral("1 opção"));
        QCOMPARE(h().text("groupCount1"), QStringLiteral("3 opções"));
        // Groups start closed; their options appear after a click on the group's row.
        QVERIFY(!h().isShown("optionTile1_0"));
        QObject *scroller = h().find("detailsScroller");
        // Scrolls to the very end, content height less visible height, so that the second group's
        // row is in view and the click can land on it.
        scroller->setProperty("contentY", scroller->property("contentHeight").toReal() - scroller->property("height").toReal());
        QVERIFY(h().click("groupRow1"));
        QTRY_VERIFY(h().isShown("optionTile1_0"));
        const QStringList bacon = h().texts("optionTile1_0");
        // Bacon costs 4.00 at iFood and 3.20 locally: 0.80 / 3.20 = 25 %.
        for (const char *shown : {"Bacon", "31", "Vinculado", "Vendido por Peso (Kg)", "0.100 kg", "R$ 3,20", "R$ 4,00", "25.0 %"})
            QVERIFY2(bacon.contains(QString::fromUtf8(shown)), qPrintable(bacon.join('|') + " lacks " + shown));
        const QStringList egg = h().texts("optionTile1_1");
        QVERIFY(egg.contains("Isento de vínculo"));
        QVERIFY(!egg.contains("PESO"));   // unlinked with price 0: no weight row
        const QStringList cheese = h().texts("optionTile1_2");
        QVERIFY(cheese.contains("Não vinculado"));
        QVERIFY(cheese.contains("Vincule o produto para poder alterar o peso"));

        f->pages.log.clear();
        QQuickItem *changeCode = h().find("optionTile1_2")->findChild<QQuickItem *>("optionChangeCode");
        // Emits the signal directly instead of clicking with the mouse, so the button does not
        // have to be scrolled into view.
        QMetaObject::invokeMethod(changeCode, "clicked");
        QCOMPARE(f->pages.log.size(), 1);
        const Page editor = f->pages.log.first().second;
        QCOMPARE(editor.name, pages::changeCodPdv);
        // Both positions count from 0: group 1 is Adicionais and option 2 is Queijo. The item id
        // passed on is the option's own, not that of the item it belongs to.
        QCOMPARE(editor.properties.value("group").toInt(), 1);
        QCOMPARE(editor.properties.value("option").toInt(), 2);
        QCOMPARE(editor.properties.value("itemId").toString(), QStringLiteral("o3"));
    }

    void categoriesAndSearch()
    {
        json lanches = json::array({itemJson("i1", "X-Tudo", 20), itemJson("i2", "X-Salada", 18), itemJson("i3", "Misto Quente", 12)});
        json bebidas = json::array({itemJson("b1", "Suco de Laranja", 8), itemJson("b2", "Água", 4)});
        serve(json::array({categoryJson("c1", "Lanches", lanches), categoryJson("c2", "Bebidas", bebidas)}), {});
        openList();
        QCOMPARE(h().text("categoryTab0"), QStringLiteral("Lanches"));
        QCOMPARE(h().text("categoryTab1"), QStringLiteral("Bebidas"));
        // The first category is selected when the page opens, so the drinks are not among the
        // names.
        QCOMPARE(names(), (QStringList{"X-Tudo", "X-Salada", "Misto Quente"}));

        // The platform's standard find shortcut must bring the focus to the field, since type()
        // sends its keys to whatever has it.
        QTest::keySequence(h().window(), QKeySequence::Find);
        QTRY_VERIFY(h().find("searchField")->hasActiveFocus());
        // Lower case finds the capitalised name, and the part after the dash rules out X-Tudo.
        // "QUENTE" further down covers the other direction and a match in the middle of a name.
        f->type("x-s");
        QTRY_COMPARE(names(), QStringList{"X-Salada"});
        QVERIFY(h().isShown("searchFieldClear"));
        QVERIFY(h().click("searchFieldClear"));
        QTRY_COMPARE(names().size(), 3);
        QVERIFY(!h().isShown("searchFieldClear"));

        QVERIFY(h().click("searchField"));
        f->type("QUENTE");
        QTRY_COMPARE(names(), QStringList{"Misto Quente"});
        QVERIFY(h().click("categoryTab1"));
        QTRY_COMPARE(names(), (QStringList{"Suco de Laranja", "Água"}));
        // Changing the category drops the search and its focus. If the old text stayed, "QUENTE"
        // would hide both drinks.
        QCOMPARE(h().text("searchField"), QString());
        QVERIFY(!h().find("searchField")->hasActiveFocus());

        // Keys: into the list, down one, Enter opens that item.
        QVERIFY(h().click("searchField"));
        // The first Down moves from the field to row 0 and the second to row 1, so Return opens
        // Água, whose id is b2.
        h().pressKey(Qt::Key_Down);
        h().pressKey(Qt::Key_Down);
        f->pages.log.clear();
        h().pressKey(Qt::Key_Return);
        QCOMPARE(f->pages.log.size(), 1);
        QCOMPARE(f->pages.log.first().second.properties.value("itemId").toString(), QStringLiteral("b2"));
    }

    // The details changed the item's link: back on the list, the rule runs again.
    void listRuleRunsAgainAfterDetails()
    {
        serve(json::array({categoryJson("c1", "Lanches", json::array({itemJson("i1", "X-Tudo", 20)}))}), {});
        openList();
        QVERIFY(h().texts("itemTile0").contains("Não vinculado"));
        f->state.pravikData.markeplaceProdLocal = {linkRow("ctx-i1", QStringLiteral("12"))};   // what an editor left
        // The queued result lets the awaited details page end at once, as if the user had gone
        // back. The server still has no link rows, so the new tag has to come from the state set
        // above.
        f->pages.results = {QVariant()};
        QVERIFY(h().click("itemTile0"));
        QTRY_VERIFY(h().texts("itemTile0").contains("Vinculado"));
        QVERIFY(h().texts("itemTile0").contains("Cód. PDV: 12"));
    }

    void noCatalogEndsLoading()
    {
        f->state.marketPlaceData.marketPlaceCatalogs = {};
        // No routes are set in this case, so requests to the local server get an empty list.
        // openList() is not used because the page must end on the text for a missing menu.
        f->server.setDefault(RecordingServer::json("[]"));
        QVERIFY(f->show(pages::products));
        QTRY_VERIFY(h().isShown("noMenuText"));
        QVERIFY(!h().isShown("loadingText"));
    }

    void everyControlIsNamed()
    {
        const json groups = json::array({{{"id", "g1"}, {"name", "Molho"}, {"options", json::array({itemJson("o4", "Barbecue", 2)})}}});
        serve(json::array({categoryJson("c1", "Lanches", json::array({itemJson("i1", "X-Tudo", 20, {}, groups)}))}),
              {linkRow("ctx-i1", QStringLiteral("12"))});
        // A linked product sold by weight and without an EAN gives the details an enabled weight
        // card, which adds its control to the walk.
        f->state.pravikData.localProducts = {LocalProducts{"12", "KG", 10}};
        openList();
        QQuickItem *list = h().find(pages::products);
        const ScreenReaderWalk listWalk = walkScreen(list);
        // A lower bound, so that a walk that found hardly anything cannot pass with an empty list
        // of nameless controls.
        QVERIFY(listWalk.controls >= 4);
        QCOMPARE(listWalk.nameless, QStringList());
        QVERIFY2(listWalk.missingIcons.isEmpty(), qPrintable(listWalk.missingIcons.join(u'\n')));
        openDetails(0);
        // The walk counts visible items only, so the group is opened first to bring its option's
        // controls into it.
        QVERIFY(h().click("groupRow0"));
        QTRY_VERIFY(h().isShown("optionTile0_0"));
        QQuickItem *details = h().find(pages::productDetails);
        const ScreenReaderWalk detailsWalk = walkScreen(details);
        QVERIFY(detailsWalk.controls >= 6);
        QCOMPARE(detailsWalk.nameless, QStringList());
        QVERIFY2(detailsWalk.missingIcons.isEmpty(), qPrintable(detailsWalk.missingIcons.join(u'\n')));
    }
};

QTEST_MAIN(TestCatalogPages)
#include "tst_catalogpages.moc"
