// The sale cart: "pedido" totals (the shop's delivery, the merchant's discount), brand types
// C / D / P, the cart id, weighed quantities, the key order of the whole cart, and carts
// that must not be sent.

#include "support/workflowfixtures.h"
#include "workflow/cartbuilder.h"

#include <QRegularExpression>
#include <QtTest>

using namespace zelmo;
using namespace zelmo::test;
using namespace zelmo::Functions;

namespace {

const QDateTime buildMoment(QDate(2025, 3, 5), QTime(19, 30, 5));

// Draws 0, 1, 2, ... so that the id reads "ABC...Z012345".
RandomSource counting()
{
    auto next = std::make_shared<int>(0);
    return [next](int bound) { return (*next)++ % bound; };
}

MarketPlaceProducts weighing(const char *weight)
{
    MarketPlaceProducts product;
    product.weight = nlohmann::ordered_json::parse(weight);
    return product;
}

CartInputs inputs(const QString &orderPatch = {}, const QString &brandCode = QStringLiteral("1"))
{
    CartInputs in;
    in.order = fixtureOrder(orderPatch);
    OrderItensBase item = fixtureLine();
    item.productId = QStringLiteral("prod-1");
    OrderItensBase option = fixtureLine(R"({"cod_pdv":"88","descricao":"Bacon","vlr_preco_unitario":"3.0",)"
                                        R"("vlr_preco_total":"6.0","obs":null,"item_id_principal":"line-1"})");
    option.productId = QStringLiteral("prod-2");
    in.lines = {item, option};
    in.products = {MarketPlaceProducts{}, MarketPlaceProducts{}};
    in.localProducts = fixtureProducts();
    in.brands = fixtureBrands();
    in.brandCode = brandCode;
    in.operatorCode = QStringLiteral("7");
    in.now = buildMoment;
    in.random = counting();
    return in;
}

QString textAt(const nlohmann::ordered_json &object, const char *key)
{
    return jsonText(object[key]);
}

} // namespace

class CartBuilderTest : public QObject {
    Q_OBJECT

private slots:
    void wholeCartKeyOrder()
    {
        const CartBuild build = buildCart(inputs());
        QVERIFY2(build.error.isEmpty(), qPrintable(build.error));
        QVERIFY(build.warnings.isEmpty());
        QVERIFY(build.sendable());
        QCOMPARE(jsonText(build.cart), jsonText(workflowFixture(QStringLiteral("cart_expected.json"))));
    }

    void orderTotals_data()
    {
        QTest::addColumn<QString>("patch");
        QTest::addColumn<QString>("totalGeral");
        QTest::addColumn<QString>("acrescimo");
        QTest::addColumn<QString>("frete");
        QTest::newRow("the shop delivers: 50.0 + 5.0 - 2.0")
            << R"({"entregue_pelo":"MERCHANT","vlr_total":"50.0","vlr_entrega":"5.0","vlr_desconto_merchant":"2.0"})"
            << "53.0" << "5.0" << "\"5.0\"";
        QTest::newRow("iFood delivers: the fee is not the shop's")
            << R"({"entregue_pelo":"IFOOD","vlr_total":"50.0","vlr_entrega":"5.0","vlr_desconto_merchant":"2.0"})"
            << "48.0" << "0.0" << "0";
        QTest::newRow("no merchant discount") << R"({"vlr_total":"50.0","vlr_desconto_merchant":"0"})" << "50.0" << "0.0" << "0";
        QTest::newRow("a discount row left empty counts as none")
            << R"({"vlr_total":"42.5","vlr_desconto_merchant":null})" << "42.5" << "0.0" << "0";
        QTest::newRow("fractions keep their shortest form")
            << R"({"entregue_pelo":"MERCHANT","vlr_total":"10.1","vlr_entrega":"0.2","vlr_desconto_merchant":"0"})"
            << "10.299999999999999" << "0.2" << "\"0.2\"";
    }
    void orderTotals()
    {
        QFETCH(QString, patch);
        QFETCH(QString, totalGeral);
        QFETCH(QString, acrescimo);
        QFETCH(QString, frete);
        const Brands brand = configuredBrand(fixtureBrands(), QStringLiteral("1"));
        const auto nota = buildCartNota(fixtureOrder(patch), brand, QStringLiteral("7"), buildMoment, counting());
        QCOMPARE(textAt(nota, "total_geral"), totalGeral);
        QCOMPARE(textAt(nota, "valor_acrescimo"), acrescimo);
        QCOMPARE(textAt(nota, "valor_frete"), frete);
        QCOMPARE(textAt(nota, "datahora"), QStringLiteral("\"05-03-2025 19:30:05\""));
    }

    void brandTypes_data()
    {
        QTest::addColumn<QString>("brandCode");
        QTest::addColumn<QString>("tipoCartao");
        QTest::addColumn<QString>("idForma");
        QTest::addColumn<QString>("forma");
        QTest::addColumn<QString>("flgDoc");
        QTest::newRow("C credit") << "1" << "56" << "3" << "03" << "C";
        QTest::newRow("D debit") << "2" << "32" << "4" << "04" << "D";
        QTest::newRow("P Pix") << "3" << "32" << "4" << "04" << "P";
    }
    void brandTypes()
    {
        QFETCH(QString, brandCode);
        QFETCH(QString, tipoCartao);
        QFETCH(QString, idForma);
        QFETCH(QString, forma);
        QFETCH(QString, flgDoc);
        const CartBuild build = buildCart(inputs({}, brandCode));
        QVERIFY(build.sendable());
        const auto quoted = [](const QString &text) { return QStringLiteral("\"%1\"").arg(text); };
        QCOMPARE(textAt(build.cart["pedido"], "tipo_cartão"), quoted(tipoCartao));
        QCOMPARE(textAt(build.cart["pedido"], "flg_doc"), quoted(flgDoc));
        QCOMPARE(textAt(build.cart["forma_pag"][0], "id_forma"), quoted(idForma));
        QCOMPARE(textAt(build.cart["json_config"]["pagto"][0], "forma"), quoted(forma));
    }

    void cartIds()
    {
        const QRegularExpression form(QStringLiteral("^[A-Z0-9]{32}$"));
        const QString first = newCartId();
        const QString second = newCartId();
        QVERIFY2(form.match(first).hasMatch(), qPrintable(first));
        QVERIFY2(form.match(second).hasMatch(), qPrintable(second));
        QVERIFY(first != second);
        QCOMPARE(newCartId(counting()), QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ012345"));
        // Two carts of one order never share an id.
        const QString a = QString::fromStdString(buildCart(inputs()).cart["pedido"]["id"].get<std::string>());
        CartInputs again = inputs();
        again.random = {};
        const QString b = QString::fromStdString(buildCart(again).cart["pedido"]["id"].get<std::string>());
        QVERIFY(a != b);
    }

    void lineQuantities_data()
    {
        QTest::addColumn<QString>("linePatch");
        QTest::addColumn<QString>("weight");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("quantity");
        QTest::newRow("pieces keep the stored text") << R"({"quantidade":"2"})" << R"({"quantity":250,"unit":"g"})" << "UN" << "2";
        QTest::newRow("two units of 250 g") << R"({"cod_pdv":"77","quantidade":"2"})" << R"({"quantity":250,"unit":"g"})" << "KG"
                                            << "0.500";
        QTest::newRow("three units of 1.5 Kg") << R"({"cod_pdv":"77","quantidade":"3"})" << R"({"quantity":1.5,"unit":"Kg"})"
                                               << "KG" << "4.500";
        QTest::newRow("weight 0 keeps the quantity") << R"({"cod_pdv":"77","quantidade":"2"})" << R"({"quantity":0,"unit":"g"})"
                                                     << "KG" << "2";
        QTest::newRow("no weight at iFood keeps the quantity") << R"({"cod_pdv":"77","quantidade":"2"})" << "{}" << "KG" << "2";
    }
    void lineQuantities()
    {
        QFETCH(QString, linePatch);
        QFETCH(QString, weight);
        QFETCH(QString, unit);
        QFETCH(QString, quantity);
        OrderItensBase line = fixtureLine(linePatch);
        line.productId = QStringLiteral("prod-1");
        const auto item = buildCartItems(line, weighing(weight.toUtf8().constData()), fixtureProducts());
        QCOMPARE(textAt(item, "unidade"), QStringLiteral("\"%1\"").arg(unit));
        QCOMPARE(textAt(item, "quantidade"), QStringLiteral("\"%1\"").arg(quantity));
        QCOMPARE(textAt(item, "valor_desconto"), QStringLiteral("0"));
    }

    void cartsThatAreNotSent_data()
    {
        QTest::addColumn<QString>("orderPatch");
        QTest::addColumn<QString>("brandCode");
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("error");     // start of the error; empty: built, but a part is missing
        QTest::addColumn<QStringList>("warnings");
        QTest::newRow("no brand with the configured code") << "" << "42" << "" << "bandeira 42 não encontrada" << QStringList{};
        QTest::newRow("two brands with the configured code") << "" << "9" << "" << "bandeira 9 cadastrada mais de uma vez"
                                                             << QStringList{};
        QTest::newRow("an unreadable total leaves the cart without pedido")
            << R"({"vlr_total":"cinquenta"})" << "1" << "" << "" << QStringList{cartNotaFailedMessage};
        QTest::newRow("a line without its iFood product id") << "" << "1" << "noProductId" << "produto X-Burguer sem productId"
                                                             << QStringList{};
        QTest::newRow("a line whose code names no local product") << "" << "1" << "unknownCode" << "produto local 5555"
                                                                  << QStringList{};
        QTest::newRow("no linked line") << "" << "1" << "noLines" << "nenhum produto vinculado" << QStringList{};
    }
    void cartsThatAreNotSent()
    {
        QFETCH(QString, orderPatch);
        QFETCH(QString, brandCode);
        QFETCH(QString, change);
        QFETCH(QString, error);
        QFETCH(QStringList, warnings);
        CartInputs in = inputs(orderPatch, brandCode);
        if (change == QLatin1String("noProductId"))
            in.lines[0].productId.clear();
        if (change == QLatin1String("unknownCode"))
            in.lines[1].cod_pdv = QStringLiteral("5555");
        if (change == QLatin1String("noLines")) {
            in.lines.clear();
            in.products.clear();
        }
        const CartBuild build = buildCart(in);
        QVERIFY(!build.sendable());
        QVERIFY2(error.isEmpty() ? build.error.isEmpty() : build.error.startsWith(error), qPrintable(build.error));
        QCOMPARE(build.warnings, warnings);
        if (error.isEmpty())
            QVERIFY(!build.cart.contains("pedido"));
    }
};

QTEST_GUILESS_MAIN(CartBuilderTest)
#include "tst_cartbuilder.moc"
