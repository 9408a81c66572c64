// The rows the intake writes to the local server, built from iFood orders: local dates
// across the UTC offset, delivery / takeout / neither, sponsorship shares, the payment
// method and change, option quantities and prices per item unit, and status rows.

#include "core/records/localorderrows.h"
#include "support/jsonfixtures.h"

#include <QtTest>
#include <ctime>

using namespace zelmo;
using nlohmann::ordered_json;

namespace {

// Callers pass the bare file name; the "local/" prefix is added here.
ordered_json fixture(const QString &name)
{
    return test::jsonFixture(QStringLiteral("local/") + name);
}

// The delivery order with a JSON merge patch applied.
MarketplaceOrder order(const QString &patch)
{
    // The fixture is loaded again on each call, so a patch from one case can't leak into the next.
    ordered_json json = fixture("ifood_order_delivery.json");
    // An empty patch has to skip the parse, because parse throws on empty text; order({}) takes
    // this path. In a merge patch a null removes the key, an object merges key by key and an array
    // replaces the old one whole. So "delivery":null drops the delivery, while a patched
    // deliveryAddress keeps the address fields it doesn't name.
    if (!patch.isEmpty())
        json.merge_patch(ordered_json::parse(patch.toStdString()));
    return MarketplaceOrder::fromJson(json);
}

// Comparing dumps rather than values also checks key order and number form: 2 and 2.0 are equal
// under ==, but print differently.
QString dump(const ordered_json &value)
{
    return QString::fromStdString(value.dump());
}

// Every key of `expected` has that value in `row` ("<missing>" for a key left out).
void compareKeys(const ordered_json &row, const QString &expected)
{
    // Only the keys named here are checked. Further keys in the row go unnoticed, so tests that
    // care about the full set compare it themselves.
    const ordered_json wanted = ordered_json::parse(expected.toStdString());
    for (const auto &[key, value] : wanted.items()) {
        // contains() has to come first, since operator[] on a const object must not be used with a
        // key that isn't there.
        const QString got = row.contains(key) ? dump(row[key]) : QStringLiteral("<missing>");
        // The marker stays without quotes, while dump puts quotes around a real text, so the two
        // can't be confused.
        const QString want = value == "<missing>" ? QStringLiteral("<missing>") : dump(value);
        // A failure returns from this helper only, not from the test that called it. Both callers
        // therefore call it as their last step.
        QVERIFY2(got == want, qPrintable(QStringLiteral("%1: %2, expected %3").arg(QString::fromStdString(key), got, want)));
    }
}

} // namespace

// Qt Test runs the private slots as tests. A slot ending in _data fills a table first, then the
// slot of the same name runs once per row and reads its columns with QFETCH, by the names given to
// addColumn.
class LocalOrderRowsTest : public QObject {
    Q_OBJECT
public:
    // The zone is set in the constructor so that it holds before the first slot runs. The expected
    // local dates would otherwise depend on the zone of the machine running the tests.
    LocalOrderRowsTest()
    {
        // The shop's wall clock: Brasília time, UTC-3 all year.
        qputenv("TZ", "America/Sao_Paulo");
        // Makes the C library read TZ again; a zone it had already loaded could otherwise stay in
        // use.
        tzset();
    }

private slots:
    // The order without a patch, compared as a whole row. This is where the full key set and key
    // order of the order row are held; the cases below look only at the keys they name.
    void deliveryOrderRow()
    {
        const ordered_json row = LocalOrderRows::orderRow(order({}), QStringLiteral("PLC"));
        QCOMPARE(dump(row), dump(fixture("order_row_written.json")));
    }

    void orderRowCases_data()
    {
        QTest::addColumn<QString>("patch");
        QTest::addColumn<QString>("expected");
        // 01:30Z less three hours is 22:30 on 5 March, and 02:05:09Z becomes 23:05:09 the same
        // evening. A date cut straight from the timestamp would give the 6th.
        QTest::newRow("created after 21h UTC-3 is still the local day before")
            << R"({"createdAt":"2024-03-06T01:30:00Z","delivery":{"deliveryDateTime":"2024-03-06T02:05:09Z"}})"
            << R"({"data":"05-03-2024","hora_pedido":"05-03-2024 22:30:00","data_entrega":"05-03-2024 23:05:09"})";
        // The same instant is 02:59:59 on 1 January in UTC, so a date taken from UTC would have
        // the wrong day and year.
        QTest::newRow("timestamp with its own offset")
            << R"({"createdAt":"2024-12-31T23:59:59-03:00"})" << R"({"data":"31-12-2024","hora_pedido":"31-12-2024 23:59:59"})";
        // 23:10Z is 20:10 local. The address keys stay in the row as "", not null.
        QTest::newRow("takeout: TKO, empty address, pickup time as delivery time")
            << R"({"orderType":"TAKEOUT","delivery":null,"takeout":{"mode":"DEFAULT","takeoutDateTime":"2024-03-05T23:10:00Z"}})"
            << R"({"sigla_tipo_pedido":"TKO","ent_cep":"","ent_endereco":"","ent_numero":"","ent_bairro":"","ent_complemento":"",)"
               R"("ent_cidade":"","ent_uf":"","entregue_pelo":"","cod_coleta":"","data_entrega":"05-03-2024 20:10:00"})";
        // INDOOR gets the same TKO as takeout, but with no takeout object there is no time to
        // write, so data_entrega is "".
        QTest::newRow("neither delivery nor takeout")
            << R"({"orderType":"INDOOR","delivery":null})" << R"({"sigla_tipo_pedido":"TKO","data_entrega":""})";
        // The null removes only the promised time. The delivery object remains, so the type is
        // still DLR.
        QTest::newRow("delivery without a promised time")
            << R"({"delivery":{"deliveryDateTime":null}})" << R"({"sigla_tipo_pedido":"DLR","data_entrega":""})";
        // A missing complement on a delivery is a JSON null, unlike the "" of a takeout. The point
        // and the blank are dropped from "04.538 133", which leaves eight digits.
        QTest::newRow("address without complement sends null, postal code only digits")
            << R"({"delivery":{"deliveryAddress":{"complement":null,"postalCode":"04.538 133"}}})"
            << R"({"ent_complemento":null,"ent_cep":"04538133"})";
        // One missing value has two forms in the row: "" in cliente_cpf and null in OBS.
        QTest::newRow("no document number: empty cpf, OBS null")
            << R"({"customer":{"documentNumber":null}})" << R"({"cliente_cpf":"","OBS":null})";
        QTest::newRow("no discounts: merchant share 0.0") << R"({"benefits":null})" << R"({"vlr_desconto_merchant":"0.0"})";
        QTest::newRow("discount paid by iFood only")
            << R"({"benefits":[{"sponsorshipValues":[{"name":"IFOOD","value":8.0}]}]})" << R"({"vlr_desconto_merchant":"0.0"})";
        // The result is 2.5, not the sum 3.5, and the IFOOD entry between the two changes nothing.
        QTest::newRow("two merchant entries: the last counts")
            << R"({"benefits":[{"sponsorshipValues":[{"name":"MERCHANT","value":1.0},{"name":"IFOOD","value":2},{"name":"MERCHANT","value":2.5}]}]})"
            << R"({"vlr_desconto_merchant":"2.5"})";
        // The merchant's 4 sits in the second benefits entry, so it doesn't reach the row.
        QTest::newRow("only the first discount is read")
            << R"({"benefits":[{"sponsorshipValues":[{"name":"IFOOD","value":1}]},{"sponsorshipValues":[{"name":"MERCHANT","value":4}]}]})"
            << R"({"vlr_desconto_merchant":"0.0"})";
        // Text and integers both end as real numbers in text form: "5.90" loses its last zero and
        // 30 gains ".0".
        QTest::newRow("amounts as JSON strings and integers")
            << R"({"total":{"deliveryFee":"5.90","additionalFees":"0","benefits":"10","subTotal":30,"orderAmount":35.9}})"
            << R"({"vlr_entrega":"5.9","vlr_taxa":"0.0","vlr_desconto":"10.0","vlr_subtotal":"30.0","vlr_total":"35.9"})";
        // The value is the four-letter text "null" in quotes, not the JSON null that
        // ent_complemento gets.
        QTest::newRow("absent totals go as the text null")
            << R"({"total":{"subTotal":null,"orderAmount":null}})" << R"({"vlr_subtotal":"null","vlr_total":"null"})";
        // This is the double that 0.1 + 0.2 gives. It needs all its digits to be read back as the
        // same number, so rounding to fewer would show here.
        QTest::newRow("shortest real text") << R"({"total":{"additionalFees":0.30000000000000004}})"
                                            << R"({"vlr_taxa":"0.30000000000000004"})";
    }
    void orderRowCases()
    {
        QFETCH(QString, patch);
        QFETCH(QString, expected);
        compareKeys(LocalOrderRows::orderRow(order(patch), QStringLiteral("PLC")), expected);
    }

    void paymentRow_data()
    {
        QTest::addColumn<QString>("payments");
        QTest::addColumn<QString>("expected");
        // Without cash the change is the text "0", while a zero amount such as valor_pendente is
        // "0.0".
        QTest::newRow("credit card keeps its brand")
            << R"({"prepaid":58.89,"pending":0,"methods":[{"method":"CREDIT","type":"ONLINE","card":{"brand":"VISA"}}]})"
            << R"({"metodo":"CREDITO","tipo":"ONLINE","bandeira":"VISA","valor_pago":"58.89","valor_pendente":"0.0","valor_troco":"0"})";
        QTest::newRow("debit") << R"({"methods":[{"method":"DEBIT","type":"OFFLINE","card":{"brand":"ELO"}}]})"
                               << R"({"metodo":"DEBITO","bandeira":"ELO"})";
        QTest::newRow("meal voucher") << R"({"methods":[{"method":"MEAL_VOUCHER","type":"OFFLINE","card":{"brand":"TICKET"}}]})"
                                      << R"({"metodo":"VALE ALIMENTACAO","bandeira":"TICKET"})";
        // 50 handed over less 42.5 pending gives 7.5.
        QTest::newRow("cash with change: change minus pending")
            << R"({"prepaid":0,"pending":42.5,"methods":[{"method":"CASH","type":"OFFLINE","cash":{"changeFor":50}}]})"
            << R"({"metodo":"DINHEIRO","bandeira":"","valor_pago":"0.0","valor_pendente":"42.5","valor_troco":"7.5"})";
        // A changeFor of 0 means no change is wanted; subtracting anyway would give -42.5.
        QTest::newRow("cash without change") << R"({"pending":42.5,"methods":[{"method":"CASH","type":"OFFLINE","cash":{"changeFor":0}}]})"
                                             << R"({"valor_troco":"0"})";
        // The texts are turned into numbers before the subtraction: 100 - 42.50 = 57.5.
        QTest::newRow("cash amounts as strings")
            << R"({"prepaid":"0","pending":"42.50","methods":[{"method":"CASH","type":"OFFLINE","cash":{"changeFor":"100"}}]})"
            << R"({"valor_pendente":"42.5","valor_troco":"57.5"})";
        // The card brand is sent on purpose, to show that the method decides whether it is kept.
        QTest::newRow("pix has no brand") << R"({"methods":[{"method":"PIX","type":"ONLINE","card":{"brand":"X"}}]})"
                                          << R"({"metodo":"PIX","bandeira":""})";
        QTest::newRow("digital wallet drops the brand sent")
            << R"({"methods":[{"method":"DIGITAL_WALLET","type":"ONLINE","card":{"brand":"APPLE_PAY"}}]})"
            << R"({"metodo":"CARTEIRA DIGITAL","bandeira":""})";
        QTest::newRow("other") << R"({"methods":[{"method":"OTHER","type":"OFFLINE"}]})" << R"({"metodo":"OUTROS","bandeira":""})";
        // An unknown method doesn't fail: the row is still written, with both texts empty, even
        // though a card brand came along.
        QTest::newRow("unknown method") << R"({"methods":[{"method":"BARTER","type":"OFFLINE","card":{"brand":"VISA"}}]})"
                                        << R"({"metodo":"","bandeira":""})";
        // The card object is there but empty, and the brand becomes "" rather than null.
        QTest::newRow("card without brand key") << R"({"methods":[{"method":"CREDIT","type":"ONLINE","card":{}}]})"
                                                << R"({"metodo":"CREDITO","bandeira":""})";
    }
    void paymentRow()
    {
        QFETCH(QString, payments);
        QFETCH(QString, expected);
        ordered_json json = fixture("ifood_order_delivery.json");
        // Assigning replaces the whole payments object instead of merging, so a case that leaves
        // out "prepaid" really has none from the fixture.
        json["payments"] = ordered_json::parse(payments.toStdString());
        const ordered_json row = LocalOrderRows::paymentRow(MarketplaceOrder::fromJson(json));
        QStringList keys;
        for (const auto &[key, value] : row.items())
            keys << QString::fromStdString(key);
        // compareKeys ignores extra keys, so the full list and its order are checked here, the
        // same for every method. The extra parentheses keep the commas inside the braces from
        // splitting the macro's arguments.
        QCOMPARE(keys, (QStringList{"api", "order_id", "pgto_id", "metodo", "tipo", "bandeira", "valor_pago", "valor_pendente",
                                    "valor_troco"}));
        QCOMPARE(row["pgto_id"], "1");
        compareKeys(row, expected);
    }

    void itemAndOptionRows_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("itemRow");
        QTest::addColumn<QString>("optionRow");   // of the item's first option
        // The option's 3 times the item's 2 gives quantidade 6. Its total is 1.5 times the 2
        // items, 3.0, and is not multiplied by 6. The option also takes its obs and
        // item_id_principal from the item.
        QTest::newRow("new order: code sent, option times item quantity")
            << "PLC"
            << R"({"id":"cat-item-9","uniqueId":"line-1","name":"X-Burguer","externalCode":"1020","quantity":2,"unitPrice":24.9,)"
               R"("price":49.8,"observations":"sem cebola","options":[{"id":"cat-opt-3","name":"Bacon extra","externalCode":"2001",)"
               R"("quantity":3,"unitPrice":1.5,"price":1.5}]})"
            << R"({"api":"ifood","order_id":"o-1","item_id":"line-1","cod_pdv":"1020","descricao":"X-Burguer","quantidade":2,)"
               R"("obs":"sem cebola","vlr_preco_unitario":"24.9","vlr_preco_total":"49.8","item_code":"cat-item-9"})"
            << R"({"api":"ifood","order_id":"o-1","item_id":"cat-opt-3","item_id_principal":"line-1","cod_pdv":"2001",)"
               R"("descricao":"Bacon extra","quantidade":6,"obs":"sem cebola","vlr_preco_unitario":"1.5","vlr_preco_total":"3.0",)"
               R"("item_code":"cat-opt-3"})";
        // With a code other than PLC the item row has no cod_pdv at all, yet the option row still
        // has one, empty here. An empty observations text drops obs from both rows.
        QTest::newRow("later event: no code key; no observations: no obs keys")
            << "CFM"
            << R"({"id":"i","uniqueId":"u","name":"Suco","quantity":1,"unitPrice":8,"price":8,"observations":"",)"
               R"("options":[{"id":"o","name":"Gelo","quantity":1,"unitPrice":0,"price":0}]})"
            << R"({"api":"ifood","order_id":"o-1","item_id":"u","descricao":"Suco","quantidade":1,"vlr_preco_unitario":"8.0",)"
               R"("vlr_preco_total":"8.0","item_code":"i"})"
            << R"({"api":"ifood","order_id":"o-1","item_id":"o","item_id_principal":"u","cod_pdv":"","descricao":"Gelo",)"
               R"("quantidade":1,"vlr_preco_unitario":"0.0","vlr_preco_total":"0.0","item_code":"o"})";
        // A missing external code is null for the item but "" for the option. The option's missing
        // quantity stays null rather than being multiplied by 3, and its prices become the text
        // "null".
        QTest::newRow("item without external code sends null; option without quantity or price")
            << "PLC"
            << R"({"id":"i","uniqueId":"u","name":"Pizza","quantity":3,"unitPrice":40,"price":120,)"
               R"("options":[{"id":"o","name":"Borda"}]})"
            << R"({"api":"ifood","order_id":"o-1","item_id":"u","cod_pdv":null,"descricao":"Pizza","quantidade":3,)"
               R"("vlr_preco_unitario":"40.0","vlr_preco_total":"120.0","item_code":"i"})"
            << R"({"api":"ifood","order_id":"o-1","item_id":"o","item_id_principal":"u","cod_pdv":"","descricao":"Borda",)"
               R"("quantidade":null,"vlr_preco_unitario":"null","vlr_preco_total":"null","item_code":"o"})";
    }
    void itemAndOptionRows()
    {
        QFETCH(QString, code);
        QFETCH(QString, item);
        QFETCH(QString, itemRow);
        QFETCH(QString, optionRow);
        const MarketPlaceOrderItens line = MarketPlaceOrderItens::fromJson(ordered_json::parse(item.toStdString()));
        QCOMPARE(dump(LocalOrderRows::itemRow(code, QStringLiteral("o-1"), line)), dump(ordered_json::parse(itemRow.toStdString())));
        // first() needs a non-empty list, so each item in the table must carry at least one
        // option.
        const MarketPlaceItemOptions option = MarketPlaceItemOptions::fromJson(line.options->first());
        // The option row takes the whole item, whose id, observations and quantity it uses, but no
        // event code.
        QCOMPARE(dump(LocalOrderRows::optionRow(QStringLiteral("o-1"), line, option)),
                 dump(ordered_json::parse(optionRow.toStdString())));
    }

    void statusRow_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("origin");
        QTest::addColumn<QString>("row");
        QTest::newRow("confirmed") << "CFM" << "" << R"({"api":"ifood","order_id":"o-1","order_status":"CFM"})";
        // The origins become single letters in flg_canc_origem: S, M or C.
        QTest::newRow("cancelled by the scheduler")
            << "CAN" << "SCHEDULER" << R"({"api":"ifood","order_id":"o-1","order_status":"CAN","flg_canc_origem":"S"})";
        QTest::newRow("cancelled by the shop")
            << "CAN" << "RESTAURANT" << R"({"api":"ifood","order_id":"o-1","order_status":"CAN","flg_canc_origem":"M"})";
        QTest::newRow("cancelled by the customer")
            << "CAN" << "CONSUMER" << R"({"api":"ifood","order_id":"o-1","order_status":"CAN","flg_canc_origem":"C"})";
        // Both customer origins give the same "C", so the row doesn't tell them apart.
        QTest::newRow("cancelled by the customer through iFood")
            << "CAN" << "CONSUMER_VIA_OPERATION" << R"({"api":"ifood","order_id":"o-1","order_status":"CAN","flg_canc_origem":"C"})";
        // An origin without a letter leaves the key out altogether; it is neither null nor "".
        QTest::newRow("cancelled, origin unknown") << "CAN" << "LOGISTIC" << R"({"api":"ifood","order_id":"o-1","order_status":"CAN"})";
        QTest::newRow("cancelled, no origin") << "CAN" << "" << R"({"api":"ifood","order_id":"o-1","order_status":"CAN"})";
        // RESTAURANT gives "M" under CAN, so the missing key here comes from the code alone.
        QTest::newRow("origin ignored on other codes")
            << "DSP" << "RESTAURANT" << R"({"api":"ifood","order_id":"o-1","order_status":"DSP"})";
    }
    void statusRow()
    {
        QFETCH(QString, code);
        QFETCH(QString, origin);
        QFETCH(QString, row);
        QCOMPARE(dump(LocalOrderRows::statusRow(QStringLiteral("o-1"), code, origin)), dump(ordered_json::parse(row.toStdString())));
    }
};

// Defines main with a QCoreApplication, so the test needs no display. The .moc include below is
// needed because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(LocalOrderRowsTest)
#include "tst_localorderrows.moc"
