// The local server's records read from its rows and written back: defaults for missing and
// null keys, numbers in text form, values of the wrong kind, and key order of toJson; and the
// document parser every answer goes through, against nlohmann's own.

#include "core/records/jsonfields.h"
#include "core/records/localrecords.h"
#include "support/jsonfixtures.h"

#include <QtTest>

using namespace zelmo;

namespace {

ordered_json fixture(const QString &name)
{
    return test::jsonFixture(QStringLiteral("local/") + name);
}

// Throws on malformed text, so a typing error in a table row stops the test instead of passing as
// an empty record.
ordered_json parse(const QString &text)
{
    return ordered_json::parse(text.toStdString());
}

// Dumps are compared as text, so key order and the form of numbers count, and a failure prints
// both documents.
QString dump(const ordered_json &value)
{
    return QString::fromStdString(value.dump());
}

} // namespace

// The slots share no state, so each can be run alone. Most come as a _data table and a test of the
// same name that runs once per row of it.
class LocalRecordsTest : public QObject {
    Q_OBJECT
private slots:
    void localProducts_data()
    {
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<double>("price");
        // The price is held as a double, so the last zero of "24.90" is gone after reading.
        QTest::newRow("full row, price as text")
            << R"({"cod_prod":"1020","descricao":"X-Burguer","flg_unidade_venda":"UN","vlr_preco":"24.90"})" << "1020" << "UN" << 24.9;
        QTest::newRow("sold by weight") << R"({"cod_prod":"77","flg_unidade_venda":"KG","vlr_preco":"59.9"})" << "77" << "KG" << 59.9;
        QTest::newRow("missing price is 0, missing unit is empty") << R"({"cod_prod":"5"})" << "5" << "" << 0.0;
        // A key holding null must give the same defaults as a key that isn't there: empty texts
        // and a price of 0.
        QTest::newRow("null values read as missing")
            << R"({"cod_prod":null,"descricao":null,"flg_unidade_venda":null,"vlr_preco":null})" << "" << "" << 0.0;
        // The price may come as text or as a JSON number. The code has no such freedom: as a
        // number it is an error, as the next table shows.
        QTest::newRow("price as a JSON number") << R"({"cod_prod":"6","vlr_preco":7})" << "6" << "" << 7.0;
        // -1.5 times 10 is -15.
        QTest::newRow("price with exponent and sign") << R"({"cod_prod":"6","vlr_preco":"-1.5e1"})" << "6" << "" << -15.0;
    }
    void localProducts()
    {
        QFETCH(QString, row);
        QFETCH(QString, code);
        QFETCH(QString, unit);
        QFETCH(double, price);
        const LocalProducts product = LocalProducts::fromJson(parse(row));
        QCOMPARE(product.cod_prod, code);
        QCOMPARE(product.flg_unidade_venda, unit);
        // QCOMPARE allows doubles a tiny relative difference. Against an expected 0.0 that margin
        // is nothing, so the missing prices must be exactly 0.
        QCOMPARE(product.vlr_preco, price);
    }

    void unreadableRowsAreErrors_data()
    {
        QTest::addColumn<int>("record");   // 0 product, 1 order, 2 item, 3 payment, 4 link, 5 nfe
        QTest::addColumn<QString>("row");
        // A missing price is read as 0, but one that is there and can't be read is an error, so
        // bad data doesn't turn into a free product.
        QTest::newRow("price is a word") << 0 << R"({"cod_prod":"1","vlr_preco":"doze"})";
        // The comma makes the whole text invalid; it isn't read as 12 up to the comma.
        QTest::newRow("price with a comma") << 0 << R"({"cod_prod":"1","vlr_preco":"12,90"})";
        // Text fields take only text or null; a number isn't turned into "1020".
        QTest::newRow("product code is a number") << 0 << R"({"cod_prod":1020})";
        // The row itself must be an object; a list is refused even though it holds the name of a
        // key.
        QTest::newRow("order row is a list") << 1 << R"(["order_id"])";
        QTest::newRow("order status is a number") << 1 << R"({"order_id":"a","order_status":3})";
        // The flag is a real boolean in the record, and the text "T" isn't converted to true.
        QTest::newRow("printed flag is text") << 1 << R"({"order_id":"a","alreadyPrinted":"T"})";
        // quantidade is kept as text in this record, so a bare 2 is the wrong kind.
        QTest::newRow("item quantity is a number") << 2 << R"({"item_id":"a","quantidade":2})";
        QTest::newRow("payment row is text") << 3 << R"("DINHEIRO")";
        QTest::newRow("link code is an object") << 4 << R"({"cod_prod":{}})";
        QTest::newRow("nfe status is a list") << 5 << R"({"status_envio":["C"]})";
    }
    void unreadableRowsAreErrors()
    {
        QFETCH(int, record);
        QFETCH(QString, row);
        const ordered_json json = parse(row);
        // The numbers follow the comment on the "record" column. A number without a case would
        // check nothing and still pass, so a new record needs both. An exception of another type
        // than JsonFieldError fails the row.
        switch (record) {
        case 0: QVERIFY_THROWS_EXCEPTION(jsonfield::JsonFieldError, LocalProducts::fromJson(json)); break;
        case 1: QVERIFY_THROWS_EXCEPTION(jsonfield::JsonFieldError, OrderBase::fromJson(json)); break;
        case 2: QVERIFY_THROWS_EXCEPTION(jsonfield::JsonFieldError, OrderItensBase::fromJson(json)); break;
        case 3: QVERIFY_THROWS_EXCEPTION(jsonfield::JsonFieldError, OrderPgtoBase::fromJson(json)); break;
        case 4: QVERIFY_THROWS_EXCEPTION(jsonfield::JsonFieldError, MarkeplaceProdLocal::fromJson(json)); break;
        case 5: QVERIFY_THROWS_EXCEPTION(jsonfield::JsonFieldError, CarrinhoNFE::fromJson(json)); break;
        }
    }

    void productLinkReadsServerKeysAndWritesItsOwn()
    {
        // The row uses the server's names, such as id_produto and cod_prod. The "extra" key has no
        // field in the record and must be gone from what toJson writes.
        const auto link = MarkeplaceProdLocal::fromJson(parse(
            R"({"id":"12","api":"ifood","id_produto":"cat-item-9","descricao":"X-Burguer","cod_prod":"1020",
                "id_categoria":"c1","categoria_descricao":"Lanches","perc_acrescimo":"0","vlr_preco_market":"24.9",
                "peso":"0.25","ean":"7891000100103","extra":"x"})"));
        QCOMPARE(link.idProduto, QString("cat-item-9"));
        QCOMPARE(link.codProd, QString("1020"));
        QCOMPARE(link.categoriaDescricao, QString("Lanches"));
        QCOMPARE(link.vlrPrecoMarket, QString("24.9"));
        // Reading and writing are not mirror images: cod_prod comes in and codProd goes out. The
        // output of toJson is therefore not a row with the server's key names.
        QCOMPARE(dump(link.toJson()),
                 QString(R"({"id":"12","api":"ifood","idProduto":"cat-item-9","descricao":"X-Burguer","codProd":"1020",)"
                         R"("idCategoria":"c1","categoriaDescricao":"Lanches","percAcrescimo":"0","vlrPrecoMarket":"24.9",)"
                         R"("peso":"0.25","ean":"7891000100103"})"));

        // A blank link, and a link read from a row of nulls, hold nothing.
        const MarkeplaceProdLocal blank;
        // Whole records are compared, so a null must leave a field just as if it had never been
        // set.
        QCOMPARE(MarkeplaceProdLocal::fromJson(parse(R"({"id":null,"cod_prod":null})")), blank);
        // Unset fields are written as null, so all eleven keys are present even for a blank link.
        QCOMPARE(dump(blank.toJson()),
                 QString(R"({"id":null,"api":null,"idProduto":null,"descricao":null,"codProd":null,"idCategoria":null,)"
                         R"("categoriaDescricao":null,"percAcrescimo":null,"vlrPrecoMarket":null,"peso":null,"ean":null})"));
    }

    // Two record types share this table. A row with two values is a printer and one with three is
    // a brand.
    void printersAndBrandsKeepTheirValues_data()
    {
        QTest::addColumn<QString>("row");
        QTest::addColumn<QStringList>("values");   // "-" for absent
        // In the raw string the backslashes are JSON escapes, in the plain one C++ escapes. Both
        // come to \\SRV\EPSON, so the printer path must arrive with its double backslash whole.
        QTest::newRow("printer") << R"({"COD_IMP":"3","DESCRICAO":"Cozinha","PORTA_IMPRESSAO":"\\\\SRV\\EPSON"})"
                                 << QStringList{"Cozinha", "\\\\SRV\\EPSON"};
        // DESCRICAO is null and PORTA_IMPRESSAO isn't there at all; both read as absent.
        QTest::newRow("printer with nulls") << R"({"COD_IMP":null,"DESCRICAO":null})" << QStringList{"-", "-"};
        QTest::newRow("brand") << R"({"COD_BANDEIRAS":"4","BANDEIRA":"VISA","FLG_TIPO":"C","COD_REDE":"1","chk_ativo":"T",)"
                                  R"("chk_exibir_caixa":"T","ID_IMAGEM":null})"
                               << QStringList{"4", "VISA", "C"};
        QTest::newRow("brand without type") << R"({"COD_BANDEIRAS":"9","BANDEIRA":"PIX"})" << QStringList{"9", "PIX", "-"};
    }
    void printersAndBrandsKeepTheirValues()
    {
        QFETCH(QString, row);
        QFETCH(QStringList, values);
        // An empty text would show as "" and an absent one as "-", so the two can't pass for each
        // other.
        const auto show = [](const std::optional<QString> &v) { return v.value_or(QStringLiteral("-")); };
        QStringList got;
        // The number of expected values picks the record type, so a new table row must keep to two
        // or three.
        if (values.size() == 2) {
            const Printers printer = Printers::fromJson(parse(row));
            got = {show(printer.DESCRICAO), show(printer.PORTA_IMPRESSAO)};
        } else {
            const Brands brand = Brands::fromJson(parse(row));
            got = {show(brand.COD_BANDEIRAS), show(brand.BANDEIRA), show(brand.FLG_TIPO)};
        }
        QCOMPARE(got, values);
    }

    void orderRowFull()
    {
        const OrderBase order = OrderBase::fromJson(fixture("order_row_full.json"));
        QCOMPARE(order.order_id, QString("7f3c1e2a-1b2c-4d5e-8f90-123456789abc"));
        QCOMPARE(order.order_status, QString("CFM"));
        QCOMPARE(order.flg_status, QString("A"));
        // The time is kept as the text it came in, slashes included, and isn't parsed as a date.
        QCOMPARE(order.hora_pedido, QString("05/03/2024 19:42:10"));
        QCOMPARE(order.ent_cidade, QString("São Paulo"));
        // Amounts of an order stay text, unlike the product price, which becomes a double.
        QCOMPARE(order.vlr_total, QString("58.89"));
        QCOMPARE(order.flg_vinc, QString("V"));
        QCOMPARE(order.doc_vinc, QString("100233"));
        QCOMPARE(order.entregue_pelo, QString("IFOOD"));
        QCOMPARE(order.localizador, QString("28394857"));
        QCOMPARE(order.vlr_desconto_merchant, QString("3.0"));
        QVERIFY(order.alreadyPrinted);
    }

    void orderRowDefaults()
    {
        const OrderBase order = OrderBase::fromJson(fixture("order_row_sparse.json"));
        OrderBase expected;
        expected.order_id = "a1";
        expected.order_status = "PLC";
        // Comparing with a fresh record that has only these two fields set covers every field the
        // comparison looks at, without naming each one.
        QCOMPARE(order, expected);
        // The comparison above can't show what the defaults are, since both sides share them.
        // These checks pin them down: some fields are absent, the customer's name is an empty text
        // and the printed flag is false.
        QVERIFY(!order.flg_status.has_value());
        QVERIFY(!order.entregue_pelo.has_value());
        QVERIFY(order.cliente_nome.isEmpty());
        QVERIFY(!order.alreadyPrinted);
    }

    void itemAndOptionRows()
    {
        const ordered_json rows = fixture("item_rows.json");
        // Items and options are read by the same record type. This one isn't const because the
        // weight, barcode and options are filled in further down.
        OrderItensBase item = OrderItensBase::fromJson(rows[0]);
        const OrderItensBase option = OrderItensBase::fromJson(rows[1]);
        QCOMPARE(item.item_id, QString("line-1"));
        // An item has no item_id_principal, while an option carries the item_id of its item, here
        // "line-1". That is how the two kinds of row are told apart and joined.
        QVERIFY(!item.item_id_principal.has_value());
        QCOMPARE(item.quantidade, QString("2"));
        QCOMPARE(item.obs, QString("sem cebola"));
        // Missing keys: "" where the row has a default, absent elsewhere; working fields start blank.
        QCOMPARE(option.cod_pdv, QString());
        // A null QString equals an empty one, so these lines check for empty text and not for an
        // absent value.
        QCOMPARE(option.vlr_preco_unitario, QString());
        QCOMPARE(option.obs, QString());
        QVERIFY(!option.api.has_value());
        QVERIFY(!option.order_id.has_value());
        QCOMPARE(option.item_id_principal, QString("line-1"));
        // This working field starts at "0" and not blank. Neither it nor linkStatus is written by
        // toJson.
        QCOMPARE(option.valor_acrescimo, QString("0"));
        QCOMPARE(option.linkStatus, QString());
        QVERIFY(!option.peso.has_value());
        QVERIFY(option.options.isEmpty());

        // toJson: fixed key order, peso a number or null, "options" only when there are some.
        QCOMPARE(dump(option.toJson()),
                 QString(R"({"id":"56","api":null,"order_id":null,"item_id":"opt-3","cod_pdv":"","descricao":"Bacon extra",)"
                         R"("quantidade":"6","vlr_preco_unitario":"","vlr_preco_total":"3.0","obs":"",)"
                         R"("item_id_principal":"line-1","item_code":"cat-opt-3","ean":"","peso":null})"));
        item.peso = 0.25;
        item.ean = "7891000100103";
        // An option is a record of the same type, nested in its item, and goes through the same
        // toJson.
        item.options = {option};
        const ordered_json json = item.toJson();
        // The weight must be written as a JSON number; get<double> would throw on a text.
        QCOMPARE(json["peso"].get<double>(), 0.25);
        QCOMPARE(json["ean"], "7891000100103");
        QCOMPARE(json["options"].size(), 1u);
        QCOMPARE(json["options"][0]["item_id"], "opt-3");
        QStringList keys;
        for (const auto &[key, value] : json.items())
            keys << QString::fromStdString(key);
        // With options present the key order is the same as for the option above, and "options"
        // comes last.
        QCOMPARE(keys, (QStringList{"id", "api", "order_id", "item_id", "cod_pdv", "descricao", "quantidade",
                                    "vlr_preco_unitario", "vlr_preco_total", "obs", "item_id_principal", "item_code", "ean",
                                    "peso", "options"}));
    }

    void paymentRow_data()
    {
        QTest::addColumn<QString>("row");
        QTest::addColumn<QStringList>("values");
        // The values are metodo, tipo, bandeira and valor_troco, in that order.
        QTest::newRow("card payment") << R"({"id":"3","metodo":"CREDITO","tipo":"ONLINE","bandeira":"VISA","valor_troco":"0"})"
                                      << QStringList{"CREDITO", "ONLINE", "VISA", "0"};
        QTest::newRow("cash with change") << R"({"metodo":"DINHEIRO","tipo":"OFFLINE","bandeira":"","valor_troco":"7.5"})"
                                          << QStringList{"DINHEIRO", "OFFLINE", "", "7.5"};
        QTest::newRow("missing keys") << R"({})" << QStringList{"", "", "", "0"};
        // A null change gives "0" just like a missing one, so whoever reads the amount finds a
        // number in it.
        QTest::newRow("null keys") << R"({"metodo":null,"valor_troco":null})" << QStringList{"", "", "", "0"};
    }
    void paymentRow()
    {
        QFETCH(QString, row);
        QFETCH(QStringList, values);
        const OrderPgtoBase payment = OrderPgtoBase::fromJson(parse(row));
        // The inner parentheses are needed because the macro would otherwise split its arguments
        // at the commas inside the braces.
        QCOMPARE((QStringList{payment.metodo, payment.tipo, payment.bandeira, payment.valor_troco}), values);
    }

    void nfeRecord()
    {
        const CarrinhoNFE record = CarrinhoNFE::fromJson(fixture("nfe_record.json"));
        QCOMPARE(record.autonum, QString("88"));
        QCOMPARE(record.id, QString("9b1e7c0d2f4a4b6c8d0e1f2a3b4c5d6e"));
        QCOMPARE(record.cod_vnd_nota, QString("100233"));
        QCOMPARE(record.status_envio, QString("C"));
        QCOMPARE(record.txt_resposta, QString("Autorizado o uso da NF-e"));
        // toJson: the nineteen keys in order, nothing else.
        ordered_json expected = fixture("nfe_record.json");
        // The fixture has one key the record has no field for. Once it is erased, the rest, in the
        // fixture's own order, is exactly what toJson must write.
        expected.erase("campo_novo");
        QCOMPARE(dump(record.toJson()), dump(expected));

        // Missing or null: "autonum" and "id" absent, every other field "".
        const CarrinhoNFE sparse = CarrinhoNFE::fromJson(parse(R"({"status_envio":null,"nf_chave":"x"})"));
        // Only these two fields can tell "not sent" from "sent empty". For the others that
        // difference is lost on reading.
        QVERIFY(!sparse.autonum && !sparse.id);
        QCOMPARE(sparse.status_envio, QString());
        QCOMPARE(sparse.nf_chave, QString("x"));
        const ordered_json json = sparse.toJson();
        // Even from a row with two keys the full set of nineteen is written: null for the two
        // absent fields and "" for the other empty ones.
        QVERIFY(json["autonum"].is_null() && json["id"].is_null());
        QCOMPARE(json["cod_vnd_nota"], "");
        QCOMPARE(json.size(), 19u);
    }

    // The answers' parser builds exactly the document nlohmann's parser builds, and refuses
    // what it refuses.
    void documentParserMatchesNlohmann_data()
    {
        QTest::addColumn<QByteArray>("text");
        // The third row has only "a", so the "b" and "c" of the rows before it must not carry
        // over.
        QTest::newRow("rows sharing keys") << QByteArray("[{\"a\":\"1\",\"b\":null,\"c\":[1,2]},{\"a\":\"2\",\"b\":\"x\",\"c\":[]},{\"a\":\"3\"}]");
        QTest::newRow("nested") << QByteArray("{\"o\":{\"p\":{\"q\":[{\"r\":1},{\"s\":[true,false,null]}]}},\"t\":\"fim\"}");
        // The later value wins but keeps the place of the first, so nlohmann gives
        // {"a":{"x":3},"b":2}.
        QTest::newRow("repeated key") << QByteArray("{\"a\":1,\"b\":2,\"a\":{\"x\":3}}");
        // These sit at the edges of the number types: the largest unsigned and signed 64-bit
        // integers and the smallest signed one. The last value is too big for any of them and
        // becomes a double.
        QTest::newRow("numbers")
            << QByteArray("[0,-1,18446744073709551615,9223372036854775807,-9223372036854775808,1.5,-0.0,1e300,2E-5,99999999999999999999]");
        QTest::newRow("texts") << QByteArray("[\"S\\u00e3o Paulo\",\"\\ud83c\\udf55\",\"a\\\"b\\\\c\\n\",\"Jo\xc3\xa3o\",\"\"]");
        QTest::newRow("a lone text") << QByteArray("  \"s\xc3\xb3\"  ");
        QTest::newRow("empty containers") << QByteArray("[{},[],[[]],{\"a\":{}}]");
        QTest::newRow("empty") << QByteArray("");
        // The first row is complete when the text ends, but a partial document must not be
        // returned.
        QTest::newRow("cut short") << QByteArray("[{\"a\":\"1\"},{\"a\"");
        // A complete document isn't enough: everything after it but blanks makes the text invalid.
        QTest::newRow("trailing text") << QByteArray("{\"a\":1} x");
        QTest::newRow("two documents") << QByteArray("{} {}");
        // The byte ff never occurs in valid UTF-8.
        QTest::newRow("bad UTF-8") << QByteArray("[\"\xff\"]");
        // Here \n is a real line break inside the JSON text, where only the escaped form is
        // allowed.
        QTest::newRow("control in text") << QByteArray("[\"a\nb\"]");
        // nlohmann refuses comments unless asked to skip them, so this parser must refuse them
        // too.
        QTest::newRow("comment") << QByteArray("[1 /* x */]");
        QTest::newRow("html error page") << QByteArray("<html>500</html>");
    }
    void documentParserMatchesNlohmann()
    {
        QFETCH(QByteArray, text);
        // The null pointer means no callback and false means no exceptions: bad text gives a
        // discarded value to compare with, instead of ending the test.
        const ordered_json expected = ordered_json::parse(text.constBegin(), text.constEnd(), nullptr, false);
        const std::optional<ordered_json> parsed = jsonfield::parseDocument(std::string_view(text.constData(), size_t(text.size())));
        // Both must agree on accepting or refusing. A mismatch returns here, and when both refuse
        // there is nothing more to compare.
        QCOMPARE(parsed.has_value(), !expected.is_discarded());
        if (parsed) {
            // The text comparison catches differences in key order or between 1 and 1.0, the
            // latter being equal under ==. It also shows the difference on failure, which the
            // check after it can't.
            QCOMPARE(dump(*parsed), dump(expected));
            QVERIFY(*parsed == expected);
        }
    }

    // Amounts the local server writes as text: a plain decimal with blanks around it is a
    // number; anything else (comma, hex, words, a lone sign or exponent, out of range) is not.
    void decimalTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<double>("number");
        QTest::newRow("plain") << QStringLiteral("12.5") << true << 12.5;
        QTest::newRow("blanks around") << QStringLiteral(" \t12.5\n") << true << 12.5;
        QTest::newRow("signs") << QStringLiteral("-0.25") << true << -0.25;
        // JSON itself allows no leading plus, nor the ".5" and "5." below, so these texts are read
        // more freely than JSON numbers.
        QTest::newRow("plus sign") << QStringLiteral("+3") << true << 3.0;
        QTest::newRow("no whole part") << QStringLiteral(".5") << true << 0.5;
        QTest::newRow("no fraction digits") << QStringLiteral("5.") << true << 5.0;
        QTest::newRow("exponent") << QStringLiteral("1.5E-2") << true << 0.015;
        // Empty text is no number at all, not 0; the 0.0 here and in the other invalid rows is
        // only a filler that isn't compared.
        QTest::newRow("empty") << QString() << false << 0.0;
        QTest::newRow("blank") << QStringLiteral("  ") << false << 0.0;
        QTest::newRow("comma") << QStringLiteral("12,5") << false << 0.0;
        // Reading must not stop at 1.2 and drop the rest.
        QTest::newRow("two points") << QStringLiteral("1.2.3") << false << 0.0;
        QTest::newRow("lone sign") << QStringLiteral("-") << false << 0.0;
        QTest::newRow("lone point") << QStringLiteral(".") << false << 0.0;
        QTest::newRow("exponent without digits") << QStringLiteral("1e") << false << 0.0;
        QTest::newRow("blank inside") << QStringLiteral("1 2") << false << 0.0;
        // The C function strtod would read this as 16, and the "inf" below as infinity.
        QTest::newRow("hex") << QStringLiteral("0x10") << false << 0.0;
        QTest::newRow("words") << QStringLiteral("inf") << false << 0.0;
        // The largest double is about 1.8e308. The result must be no number, rather than infinity.
        QTest::newRow("out of range") << QStringLiteral("1e999") << false << 0.0;
        // The whole text has to be the number; a valid start such as "10" isn't enough.
        QTest::newRow("text after") << QStringLiteral("10 reais") << false << 0.0;
    }
    void decimalTexts()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(double, number);
        // Builds a JSON text value, the form the amount has inside a row.
        const ordered_json field = text.toStdString();
        const std::optional<double> read = jsonfield::realFromText(&field);
        QCOMPARE(read.has_value(), valid);
        // The comparison above has already returned if no number was read, so the value is there
        // when it is taken.
        if (valid)
            QCOMPARE(*read, number);
    }
};

// The macro defines main, so each of these test files has to be built as a program of its own.
QTEST_GUILESS_MAIN(LocalRecordsTest)
#include "tst_localrecords.moc"
