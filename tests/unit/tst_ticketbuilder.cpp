// The kitchen ticket: the header (ticket number, day and time, key order) and the line
// objects (obs text, FLG_STATUS_PREPARO with showOnKDS, the delivery-fee share, pieces
// and weighed goods), with the failures that stop a ticket.

#include "support/workflowfixtures.h"
#include "workflow/ticketbuilder.h"

#include <QtTest>

using namespace zelmo;
using namespace zelmo::test;
using Failure = Functions::TicketLines::Failure;

// Builds tickets from fixture orders, lines and products, each test changing only the fields it
// cares about through a small JSON patch. buildCmdNota() gives the header or an error text;
// buildCmdItem() walks the lines and gives their objects along with a failure kind. It also writes
// the delivery-fee share back into the lines it was given, which is why they are passed as a named
// list and looked at again afterwards. Full objects are compared as text, so the order of keys
// counts there; the table cases compare single keys.
class TicketBuilderTest : public QObject {
    Q_OBJECT

private slots:
    void header()
    {
        const Functions::TicketHeader built = Functions::buildCmdNota(fixtureOrder(R"({"cliente_cpf":"12345678909"})"));
        QVERIFY(built.error.isEmpty());
        // Compared as one text, so a key added, dropped or moved fails the test even when the
        // values are right.
        QCOMPARE(jsonText(built.header),
                 QStringLiteral(R"({"NUM_COMANDA":"100012","DATA":"05/03/2025","HORA":"19:07","OBS":"PEDIDO VIA IFOOD - 12",)"
                                R"("CHK_BAIXA":"F","COD_LOJA":"1","FLG_TIPO_DOC":"C","ORDER_ID":"ord-1","API":"ifood",)"
                                R"("CNPJ_CPF":"12345678909"})"));
    }

    void headerCases_data()
    {
        QTest::addColumn<QString>("patch");
        QTest::addColumn<QString>("number");   // empty: the header cannot be built
        QTest::addColumn<QString>("time");
        // The results fit 100000 plus the order number: 12 gives 100012, 4821 gives 104821 and
        // 0007 gives 100007.
        QTest::newRow("two digits: 1000 then the number") << R"({"num_pedido":"12"})" << "100012" << "19:07";
        QTest::newRow("four digits") << R"({"num_pedido":"4821"})" << "104821" << "19:07";
        QTest::newRow("leading zeros vanish") << R"({"num_pedido":"0007"})" << "100007" << "19:07";
        // The seconds are cut off and the hour keeps both digits, so midnight reads 00:00.
        QTest::newRow("midnight") << R"({"hora_pedido":"06/03/2025 00:00:09"})" << "100012" << "00:00";
        QTest::newRow("a letter in the number") << R"({"num_pedido":"12A"})" << "" << "";
        QTest::newRow("no number") << R"({"num_pedido":null})" << "" << "";
        QTest::newRow("a day without a time") << R"({"hora_pedido":"05/03/2025"})" << "" << "";
        // The time must have its two-digit hour; 9:07 is refused rather than padded.
        QTest::newRow("a time part shorter than HH:mm") << R"({"hora_pedido":"05/03/2025 9:07"})" << "" << "";
    }
    void headerCases()
    {
        QFETCH(QString, patch);
        QFETCH(QString, number);
        QFETCH(QString, time);
        const Functions::TicketHeader built = Functions::buildCmdNota(fixtureOrder(patch));
        if (number.isEmpty()) {
            QVERIFY(!built.error.isEmpty());
            return;
        }
        QVERIFY2(built.error.isEmpty(), qPrintable(built.error));
        // The error is checked first because these reads need both keys to be there. Asking for
        // std::string also shows that the number is sent as text.
        QCOMPARE(QString::fromStdString(built.header["NUM_COMANDA"].get<std::string>()), number);
        QCOMPARE(QString::fromStdString(built.header["HORA"].get<std::string>()), time);
    }

    void lineKeyOrder()
    {
        QList<OrderItensBase> lines{fixtureLine()};
        // With showOnKDS off the line carries FLG_STATUS_PREPARO "F"; the first row of lineCases
        // covers its absence when the flag is on.
        const auto built = Functions::buildCmdItem(fixtureOrder(), lines, fixtureProducts(), false);
        QCOMPARE(built.failure, Failure::None);
        QCOMPARE(built.lines.size(), 1);
        QCOMPARE(jsonText(built.lines[0]),
                 QStringLiteral(R"({"NUM_COMANDA":"100012","DATA":"05/03/2025","HORA":"19:07","CHK_BAIXA":"F","COD_LOJA":"1",)"
                                R"("COD_PROD":"1020","CHK_PRECO_COMANDA":"T","ACRESCIMO":"0",)"
                                R"("obs":"sem cebola\n\nDesc. Ifood: X-Burguer\nQtde Ifood: 2","FLG_STATUS_PREPARO":"F",)"
                                R"("VLR_QTDE":"2","VLR_PRECO":"15.0","VLR_TOTAL":"30.0"})"));
    }

    void lineCases_data()
    {
        QTest::addColumn<QString>("orderPatch");
        QTest::addColumn<QString>("linePatch");
        QTest::addColumn<std::optional<double>>("peso");
        QTest::addColumn<bool>("showOnKDS");
        QTest::addColumn<Failure>("failure");
        QTest::addColumn<QString>("expected");   // keys of the line object, or the failure's name / error start
        // A named optional gives the rows exactly the column's type, which QTest checks for each
        // value.
        const std::optional<double> none;

        QTest::newRow("shown on the kitchen display: no FLG_STATUS_PREPARO")
            << "" << "" << none << true << Failure::None << R"({"FLG_STATUS_PREPARO":"<missing>"})";
        QTest::newRow("empty obs still starts with two line breaks")
            << "" << R"({"obs":null,"quantidade":"3"})" << none << true << Failure::None
            << R"({"obs":"\n\nDesc. Ifood: X-Burguer\nQtde Ifood: 3"})";
        QTest::newRow("pieces keep the stored texts, decimals and all")
            << "" << R"({"quantidade":"2.50","vlr_preco_unitario":"15.000","vlr_preco_total":"37.5"})" << none << true
            << Failure::None << R"({"VLR_QTDE":"2.50","VLR_PRECO":"15.000","VLR_TOTAL":"37.5"})";
        QTest::newRow("iFood delivers: no fee share")
            << R"({"entregue_pelo":"IFOOD"})" << "" << none << true << Failure::None << R"({"ACRESCIMO":"0"})";
        // The share follows the line's part of the subtotal: 30 / 60 * 7.00 = 3.50.
        QTest::newRow("the shop delivers: 30 of 60 with a fee of 7.00")
            << R"({"entregue_pelo":"MERCHANT"})" << "" << none << true << Failure::None << R"({"ACRESCIMO":"3.50"})";
        // 30 / 60 * 6.25 = 3.125, which goes up to 3.13.
        QTest::newRow("the shop delivers: an exact half rounds up")
            << R"({"entregue_pelo":"MERCHANT","vlr_entrega":"6.25"})" << "" << none << true << Failure::None
            << R"({"ACRESCIMO":"3.13"})";
        // An unreadable fee does not stop the ticket; it counts as zero. The text is then "0.00",
        // while an order iFood delivers has a plain "0".
        QTest::newRow("the shop delivers with an unreadable fee: no share")
            << R"({"entregue_pelo":"MERCHANT","vlr_entrega":"grátis"})" << "" << none << true << Failure::None
            << R"({"ACRESCIMO":"0.00"})";
        // VLR_QTDE becomes the weight, 2 * 0.5 = 1.000, and VLR_PRECO the price per kilo, 20.00 /
        // 1.000, not the price of one unit.
        QTest::newRow("weighed: 2 units of 0.5 kg at 10.00")
            << "" << R"({"cod_pdv":"77","vlr_preco_unitario":"10.00","vlr_preco_total":"20.00"})" << std::optional<double>(0.5)
            << true << Failure::None << R"({"COD_PROD":"77","VLR_QTDE":"1.000","VLR_PRECO":"20.00","VLR_TOTAL":"20.00"})";
        // The total is worked out anew as 3 * 7.99 = 23.97, not taken from the line's stored 30.0.
        // Over 3 * 0.3 = 0.900 kg that makes 26.63 per kilo.
        QTest::newRow("weighed: 3 units of 0.3 kg at 7.99")
            << "" << R"({"cod_pdv":"77","quantidade":"3","vlr_preco_unitario":"7.99"})" << std::optional<double>(0.3) << true
            << Failure::None << R"({"VLR_QTDE":"0.900","VLR_PRECO":"26.63","VLR_TOTAL":"23.97"})";
        QTest::newRow("the first local product of a code decides the unit")
            << "" << R"({"cod_pdv":"1020"})" << none << true << Failure::None << R"({"VLR_QTDE":"2"})";
        // The upper case has to reach accented letters too: ç and í become Ç and Í.
        QTest::newRow("weighed without weight names the product in upper case")
            << "" << R"({"cod_pdv":"77","descricao":"Açaí no copo"})" << none << true << Failure::MissingWeight
            << "AÇAÍ NO COPO";
        // Zero counts as no weight at all, since the price per kilo is a division by it.
        QTest::newRow("weighed with weight 0") << "" << R"({"cod_pdv":"77"})" << std::optional<double>(0.0) << true
                                               << Failure::MissingWeight << "X-BURGUER";
        QTest::newRow("no local product with the code")
            << "" << R"({"cod_pdv":"5555"})" << none << true << Failure::Other << "produto local 5555";
        QTest::newRow("a missing quantity") << "" << R"({"quantidade":null})" << none << true << Failure::Other
                                            << "valor ausente: quantidade";
        // The subtotal divides the share, so zero stops the ticket, unlike an unreadable fee.
        QTest::newRow("the shop delivers with a subtotal of 0")
            << R"({"entregue_pelo":"MERCHANT","vlr_subtotal":"0"})" << "" << none << true << Failure::Other << "vlr_subtotal";
        QTest::newRow("the shop delivers with an unreadable line total")
            << R"({"entregue_pelo":"MERCHANT"})" << R"({"vlr_preco_total":"trinta"})" << none << true << Failure::Other
            << "valor inválido em vlr_preco_total";
    }
    void lineCases()
    {
        QFETCH(QString, orderPatch);
        QFETCH(QString, linePatch);
        QFETCH(std::optional<double>, peso);
        QFETCH(bool, showOnKDS);
        QFETCH(Failure, failure);
        QFETCH(QString, expected);
        // peso is set by hand after the patch, since it has its own column in the table.
        OrderItensBase line = fixtureLine(linePatch);
        line.peso = peso;
        QList<OrderItensBase> lines{line};
        const auto built = Functions::buildCmdItem(fixtureOrder(orderPatch), lines, fixtureProducts(), showOnKDS);
        QCOMPARE(built.failure, failure);
        // The meaning of expected depends on the failure: here the product name to show, below the
        // start of the error text, and on success the keys to check.
        if (failure == Failure::MissingWeight) {
            QCOMPARE(built.productName, expected);
            QVERIFY(built.lines.isEmpty());
            return;
        }
        if (failure == Failure::Other) {
            // Only the start is compared, so the message may go on with more detail.
            QVERIFY2(built.error.startsWith(expected), qPrintable(built.error));
            return;
        }
        QCOMPARE(built.lines.size(), 1);
        const auto wanted = nlohmann::ordered_json::parse(expected.toStdString());
        // Only the keys named in the row are checked. An absent key reads as "<missing>", with the
        // quotes jsonText() puts round a string, so a row can ask for absence in the same way as
        // for a value.
        for (const auto &[key, value] : wanted.items()) {
            const QString got = built.lines[0].contains(key) ? jsonText(built.lines[0][key]) : QStringLiteral("\"<missing>\"");
            QCOMPARE(got, jsonText(value));
        }
        // The share is kept in two places, the line object and the line's own valor_acrescimo, and
        // the two must agree.
        if (built.lines[0].contains("ACRESCIMO"))
            QCOMPARE(jsonText(built.lines[0]["ACRESCIMO"]), QStringLiteral("\"") + lines[0].valor_acrescimo + QStringLiteral("\""));
    }

    // Lines before a failure keep their objects; the share goes to every line by its own total.
    void linesBeforeAFailureStay()
    {
        // The third line is weighed goods without a weight, so it fails after two good ones.
        // Shares are 30 / 60 * 7.00 = 3.50 and 6 / 60 * 7.00 = 0.70.
        QList<OrderItensBase> lines{fixtureLine(), fixtureLine(R"({"cod_pdv":"88","vlr_preco_total":"6.0"})"),
                                    fixtureLine(R"({"cod_pdv":"77"})")};
        const auto built = Functions::buildCmdItem(fixtureOrder(R"({"entregue_pelo":"MERCHANT"})"), lines, fixtureProducts(), true);
        QCOMPARE(built.failure, Failure::MissingWeight);
        // A failure does not empty the result, so a caller must look at failure and not at whether
        // there are lines.
        QCOMPARE(built.lines.size(), 2);
        QCOMPARE(lines[0].valor_acrescimo, QStringLiteral("3.50"));
        QCOMPARE(lines[1].valor_acrescimo, QStringLiteral("0.70"));
    }
};

QTEST_GUILESS_MAIN(TicketBuilderTest)
#include "tst_ticketbuilder.moc"
