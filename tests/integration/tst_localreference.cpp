// The local server's reference data against a recording loopback server: the marketplace
// configuration, the four reference lists, product links, the NF-e series, the operator
// login and the correction of an order line's code.

#include "localserver/loginfunc.h"
#include "localserver/marketplaceconfig.h"
#include "localserver/marketplaceprodutolocal.h"
#include "localserver/referencelists.h"
#include "localserver/serienfe.h"
#include "tst_localharness.h"

using namespace zelmo;
using namespace zelmo::test;

namespace {

// Chooses one of the four lists as a test data column, and serves as key of the request table in
// referenceLists(), where the built-in ordering of an enum is enough for QMap.
enum class List { Products, Links, Printers, Brands };

// A plain function, not a coroutine: it hands back the task of the chosen loader, so h.run()
// drives that loader directly. ctx is passed by reference and must outlive the task.
QCoro::Task<bool> load(Context &ctx, List list)
{
    switch (list) {
    case List::Products: return getLocalProducts(ctx);
    case List::Links: return getMarketplaceProd(ctx);
    case List::Printers: return getPrinters(ctx);
    case List::Brands: return getBrands(ctx);
    }
    // Reached only by a value outside the enumerators. The switch has no default, so a compiler
    // can warn when a new List value gets no case.
    return getLocalProducts(ctx);
}

// The loaded list as short texts, so that every list compares the same way.
QStringList shown(const PravikData &data, List list)
{
    QStringList out;
    switch (list) {
    case List::Products:
        // The two-text arg() fills %1 and %2 in one pass and the price then takes %3, giving for
        // example "1020 UN 24.9".
        for (const auto &p : data.localProducts)
            out << QStringLiteral("%1 %2 %3").arg(p.cod_prod, p.flg_unidade_venda).arg(p.vlr_preco);
        break;
    case List::Links:
        // A missing optional prints as "-", which keeps it apart from an empty text. The seeded
        // link, which has only an id, therefore reads "old -".
        for (const auto &l : data.markeplaceProdLocal)
            out << l.idProduto.value_or("-") + " " + l.codProd.value_or("-");
        break;
    case List::Printers:
        for (const auto &p : data.printers)
            out << p.DESCRICAO.value_or("-") + " " + p.PORTA_IMPRESSAO.value_or("-");
        break;
    case List::Brands:
        for (const auto &b : data.brandsList)
            out << b.COD_BANDEIRAS.value_or("-") + " " + b.BANDEIRA.value_or("-") + " " + b.FLG_TIPO.value_or("-");
        break;
    }
    return out;
}

// Gives all four lists one row whose first printed field is "old". Later checks look only at that
// beginning, so the fields left at their defaults don't matter.
void seedOldLists(PravikData &data)
{
    LocalProducts product;
    product.cod_prod = "old";
    data.localProducts = {product};
    MarkeplaceProdLocal link;
    link.idProduto = "old";
    data.markeplaceProdLocal = {link};
    Printers printer;
    printer.DESCRICAO = "old";
    data.printers = {printer};
    Brands brand;
    brand.COD_BANDEIRAS = "old";
    data.brandsList = {brand};
}

} // namespace

// Lets QFETCH and addColumn carry a List. The macro specialises a Qt template, so it has to stand
// outside any namespace and before the first use of the type in a column.
Q_DECLARE_METATYPE(List)

class LocalReferenceTest : public QObject {
    Q_OBJECT
private slots:
    // The expected type and brand are the state after the call. Failed loads must leave the seeded
    // "V" and "9"; a configuration without a usable type must end as "C" with an empty brand and
    // cause a second request.
    void marketplaceConfig_data()
    {
        QTest::addColumn<Answer>("answer");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("operationType");   // "V"/"9" seeded before the call
        QTest::addColumn<QString>("brandCode");
        QTest::addColumn<bool>("writesDefault");
        QTest::newRow("invoicing with a brand") << Answer::json(200, R"([{"api":"ifood","flg_tipo_op":"V","cod_bandeira":"4"}])") << true << "V" << "4" << false;
        QTest::newRow("invoicing without a brand") << Answer::json(200, R"([{"flg_tipo_op":"V"}])") << true << "V" << ""
                                                   << false;
        // A null brand is not an error: it loads as an empty text, the same as a missing one.
        QTest::newRow("kitchen tickets, null brand") << Answer::json(200, R"([{"flg_tipo_op":"C","cod_bandeira":null}])")
                                                     << true << "C" << "" << false;
        QTest::newRow("another type is kept") << Answer::json(200, R"([{"flg_tipo_op":"X","cod_bandeira":"1"}])") << true
                                              << "X" << "1" << false;
        QTest::newRow("no configuration: C written and used") << Answer::json(200, "[]") << true << "C" << "" << true;
        // Without a type the brand in the answer is dropped too: "4" comes in, yet the expected
        // brand is empty, because the default replaces the whole configuration.
        QTest::newRow("configuration without a type") << Answer::json(200, R"([{"cod_bandeira":"4"}])") << true << "C"
                                                      << "" << true;
        QTest::newRow("type null") << Answer::json(200, R"([{"flg_tipo_op":null,"cod_bandeira":"4"}])") << true << "C"
                                   << "" << true;
        // The blank makes this body differ from "[]" as text, so emptiness has to be judged on the
        // parsed list and not by comparing strings.
        QTest::newRow("empty list written with a blank") << Answer::json(200, "[ ]") << true << "C" << "" << true;
        QTest::newRow("server error") << Answer::json(500, R"({"error":"x"})") << false << "V" << "9" << false;
        // The body is an empty list, which under a 200 would lead to the default. The status must
        // be looked at first, or a 404 would overwrite the settings with "C".
        QTest::newRow("not found") << Answer::json(404, "[]") << false << "V" << "9" << false;
        QTest::newRow("no answer in 10 s") << Answer::late("[]") << false << "V" << "9" << false;
        QTest::newRow("refused") << Answer::refused() << false << "V" << "9" << false;
        QTest::newRow("not JSON") << Answer::json(200, "ok") << false << "V" << "9" << false;
        // A number is treated differently from null: null falls back to the default, while a value
        // of the wrong kind fails the load and writes nothing.
        QTest::newRow("type of the wrong kind") << Answer::json(200, R"([{"flg_tipo_op":1}])") << false << "V" << "9"
                                                << false;
    }
    void marketplaceConfig()
    {
        QFETCH(Answer, answer);
        QFETCH(bool, ok);
        QFETCH(QString, operationType);
        QFETCH(QString, brandCode);
        QFETCH(bool, writesDefault);
        LocalHarness h;
        h.answer(answer);
        // The default's write fails: the app uses "C" all the same.
        h.server.route(localPrefix + "/func_PostMarketplaceConfig", RecordingServer::json(R"({"result":["0"]})", 500));
        // Seeded before the call so that a failed load can be seen to change nothing. In the first
        // row the type is "V" before and after, so there only the brand, "9" to "4", proves the
        // update.
        h.state.operationType = "V";
        h.state.brandCode = "9";

        QCOMPARE(h.run(GetMarketPlaceConfig::getMarketplaceConfig(h.ctx)), ok);
        QCOMPARE(h.state.operationType, operationType);
        QCOMPARE(h.state.brandCode, brandCode);
        // value(0) yields an empty text when nothing was logged, so a missing line shows up as a
        // failed comparison instead of an out-of-range access.
        QCOMPARE(h.remoteLog.lines.value(0), QString("Buscando config Local - MarketplaceConfig"));
        // A refused connection never reaches the recording server, so the test has to stop here:
        // first() below needs at least one recorded request.
        if (answer.kind == Answer::Refused) {
            QCOMPARE(h.requestCount(), 0);
            QVERIFY(h.remoteLog.lines.value(1).startsWith("Error: "));   // the transport error, logged as a 500
            return;
        }
        // Uses the first request, since in the default rows the last one is the POST that follows.
        QVERIFY(isLocalRequest(h.server.requests().first(), "GET", "/func_GetMarketplaceConfig/T/*/(api='ifood')"));
        QVERIFY(anyStartsWith(h.console, "body getMarketplaceConfig: "));
        QCOMPARE(h.requestCount(), writesDefault ? 2 : 1);
        // Traced for the answer "[]": the GET finds nothing, the POST sends type "C" without a
        // brand key, the server answers 500, and the call still returns true with "C" in the
        // state.
        if (writesDefault) {
            QVERIFY(isLocalRequest(h.last(), "POST", "/func_PostMarketplaceConfig/T"));
            QCOMPARE(bodyText(h.last()), QString(R"([{"api":"ifood","flg_tipo_op":"C"}])"));
        }
        if (answer.status == 500)
            QCOMPARE(h.remoteLog.lines.value(1), QString::fromUtf8(answer.body));
    }

    void postConfig_data()
    {
        QTest::addColumn<QString>("brand");   // "-" for not given
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("body");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("ok");
        QTest::newRow("both") << "4" << "V" << R"([{"api":"ifood","cod_bandeira":"4","flg_tipo_op":"V"}])" << 200 << true;
        QTest::newRow("brand only") << "4" << "-" << R"([{"api":"ifood","cod_bandeira":"4"}])" << 200 << true;
        QTest::newRow("type only") << "-" << "C" << R"([{"api":"ifood","flg_tipo_op":"C"}])" << 200 << true;
        QTest::newRow("neither") << "-" << "-" << R"([{"api":"ifood"}])" << 200 << true;
        QTest::newRow("refused write still 200 is true") << "4" << "V" << R"([{"api":"ifood","cod_bandeira":"4","flg_tipo_op":"V"}])"
                                                         << 200 << true;
        QTest::newRow("server error") << "4" << "-" << R"([{"api":"ifood","cod_bandeira":"4"}])" << 500 << false;
    }
    void postConfig()
    {
        QFETCH(QString, brand);
        QFETCH(QString, type);
        QFETCH(QString, body);
        QFETCH(int, status);
        QFETCH(bool, ok);
        LocalHarness h;
        // The result is "0" in all rows, so the expected value hangs on the status alone: 200
        // gives true, 500 gives false.
        h.answer(Answer::json(status, R"({"result":["0"]})"));
        // Turns the table's "-" into an absent optional, while "4" stays "4". An absent value must
        // leave its key out of the body altogether, not send it as null or empty.
        const auto given = [](const QString &v) { return v == "-" ? std::nullopt : std::optional<QString>(v); };
        QCOMPARE(h.run(PostMarktPlaceConfig::postConfig(h.ctx, given(brand), given(type))), ok);
        QVERIFY(isLocalRequest(h.last(), "POST", "/func_PostMarketplaceConfig/T"));
        // Compared as text, so the order of the keys and the lack of blanks count as well as the
        // values.
        QCOMPARE(bodyText(h.last()), body);
        // The body is JSON, but the request is expected to declare it as plain text.
        QCOMPARE(h.last().header("Content-Type"), QByteArray("text/plain; charset=utf-8"));
    }

    // With no answer at all the call must still finish normally and report false, just as it does
    // for a 500.
    void postConfigTransportFailureIsFalse()
    {
        LocalHarness h;
        h.answer(Answer::refused());
        QVERIFY(!h.run(PostMarktPlaceConfig::postConfig(h.ctx, std::nullopt, QStringLiteral("C"))));
    }

    // Crosses the four lists with eight kinds of answer, 32 rows, and adds two rows for bad values
    // inside a list. The rule behind them: a list is replaced only after a 200 whose whole body
    // could be read.
    void referenceLists_data()
    {
        QTest::addColumn<List>("list");
        QTest::addColumn<Answer>("answer");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QStringList>("loaded");   // empty: the old list stays
        struct ListCase {
            List list;
            const char *name;
            const char *fixture;
            QStringList rows;
        };
        // The backslashes are escaped for C++: the printer port reads \\SERVIDOR\EPSON TM-T20 at
        // run time. The link code "0" is kept as a value, not taken as missing.
        const QList<ListCase> listCases = {
            {List::Products, "products", "products.json", {"1020 UN 24.9", "77 KG 59.9"}},
            {List::Links, "links", "links.json", {"cat-item-9 1020", "cat-opt-3 0"}},
            {List::Printers, "printers", "printers.json", {"Caixa COM1", "Cozinha \\\\SERVIDOR\\EPSON TM-T20"}},
            {List::Brands, "brands", "brands.json", {"4 VISA C", "9 PIX P"}},
        };
        // Stands for "the seeded row is still there". An empty expected list means something else:
        // the load succeeded and cleared the list.
        const QStringList old{"<old>"};
        for (const ListCase &s : listCases) {
            // The return type is spelled out because auto deduction would try to copy the
            // QTestData. newRow() copies the name, so the temporary string behind qPrintable may
            // end with the statement.
            const auto row = [&](const char *what) -> QTestData & { return QTest::newRow(qPrintable(QString("%1: %2").arg(s.name, what))); };
            row("rows in answer order") << s.list << Answer::json(200, localFixture(s.fixture)) << true << s.rows;
            // The same body gives opposite results by status: "[]" with 200 clears the list, with
            // 401 further down it leaves the list alone.
            row("no rows empties the list") << s.list << Answer::json(200, "[]") << true << QStringList();
            row("server error keeps the list") << s.list << Answer::json(500, "falhou") << false << old;
            row("other status keeps the list") << s.list << Answer::json(401, "[]") << false << old;
            row("no answer in 10 s") << s.list << Answer::late(localFixture(s.fixture)) << false << old;
            row("connection dropped") << s.list << Answer::dropped() << false << old;
            row("not JSON keeps the list") << s.list << Answer::json(200, "<html>") << false << old;
            // Valid JSON is not enough; the top level has to be an array, even if the object holds
            // one.
            row("an object, not a list") << s.list << Answer::json(200, R"({"rows":[]})") << false << old;
        }
        // One bad row rejects the whole answer: product "1" must not be loaded because "dez" in
        // product "2" cannot be read as a price.
        QTest::newRow("products: a price that is not a number keeps the list")
            << List::Products << Answer::json(200, R"([{"cod_prod":"1","vlr_preco":"1.0"},{"cod_prod":"2","vlr_preco":"dez"}])") << false << old;
        QTest::newRow("brands: a value of the wrong kind keeps the list")
            << List::Brands << Answer::json(200, R"([{"COD_BANDEIRAS":4}])") << false << old;
    }
    void referenceLists()
    {
        QFETCH(List, list);
        QFETCH(Answer, answer);
        QFETCH(bool, ok);
        QFETCH(QStringList, loaded);
        LocalHarness h;
        seedOldLists(h.state.pravikData);
        h.answer(answer);
        QCOMPARE(h.run(load(h.ctx, list)), ok);

        // Pairs each list with its request path, blanks already percent-encoded as they travel,
        // and its announcement in the remote log. The links have a null text because their load
        // announces nothing.
        static const QMap<List, std::pair<QByteArray, QString>> requests = {
            {List::Products, {"/func_GetProdutos/T/cod_prod,%20descricao,%20flg_unidade_venda,%20vlr_preco/",
                              "Buscando config Local - Produtos"}},
            {List::Links, {"/func_GetMarketplaceProdutos/T/*", QString()}},
            {List::Printers, {"/func_GetImpressoras/T", "Buscando config Local - impressoras"}},
            {List::Brands, {"/func_GetTefBandeiras/T/*/(chk_ativo='T')", "Buscando config Local - bandeiras"}},
        };
        // On a const QMap operator[] returns a copy; binding it to a const reference keeps that
        // copy alive for the names path and announce.
        const auto &[path, announce] = requests[list];
        QVERIFY(isLocalRequest(h.server.requests().first(), "GET", path));
        QStringList expectedLog;
        if (!announce.isEmpty())
            expectedLog << announce;
        if (answer.status == 500)
            expectedLog << QString::fromUtf8(answer.body);   // a 500's body goes to the remote log
        if (answer.kind == Answer::Dropped)
            QVERIFY(h.remoteLog.lines.value(expectedLog.size()).startsWith("Error: "));   // the transport error as a 500
        else if (ok || answer.status != 200)
            QCOMPARE(h.remoteLog.lines, expectedLog);

        QStringList got = shown(h.state.pravikData, list);
        // Folds the seeded row into the marker used in the table, for example "old -" into
        // "<old>". A cleared list has no row and so cannot pass for a kept one.
        if (got.size() == 1 && got[0].startsWith("old"))
            got = {"<old>"};
        QCOMPARE(got, loaded);
        // The other lists are never touched.
        for (List other : {List::Products, List::Links, List::Printers, List::Brands})
            if (other != list)
                QVERIFY(shown(h.state.pravikData, other).value(0).startsWith("old"));
    }

    void productLink_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("code");
        QTest::addColumn<double>("price");   // < 0: not given
        QTest::addColumn<QString>("ean");
        QTest::addColumn<QString>("peso");
        QTest::addColumn<QString>("body");
        // The price goes in as a number and is expected as text, 12.9 as "12.9". The key order is
        // part of the check.
        QTest::newRow("every value") << "X-Burguer" << "1020" << 12.9 << "7891000100103" << "0.25"
                                     << R"([{"api":"ifood","id_produto":"cat-1","descricao":"X-Burguer","cod_prod":"1020",)"
                                        R"("vlr_preco_market":"12.9","peso":"0.25","ean":"7891000100103"}])";
        // An empty text drops its key, but "0" is a code like any other and must be sent. A whole
        // price keeps one decimal.
        QTest::newRow("no name, no ean; code 0 is sent; 10 as 10.0")
            << "" << "0" << 10.0 << "" << "" << R"([{"api":"ifood","id_produto":"cat-1","cod_prod":"0","vlr_preco_market":"10.0"}])";
        QTest::newRow("only the id") << "" << "" << -1.0 << "" << "" << R"([{"api":"ifood","id_produto":"cat-1"}])";
    }
    void productLink()
    {
        QFETCH(QString, name);
        QFETCH(QString, code);
        QFETCH(double, price);
        QFETCH(QString, ean);
        QFETCH(QString, peso);
        QFETCH(QString, body);
        LocalHarness h;
        h.answer(Answer::json(200, R"({"result":["777"]})"));
        // A QTest column holds a plain double, so -1.0 in the table becomes an absent price here
        // and its key is left out.
        const std::optional<double> given = price < 0 ? std::nullopt : std::optional<double>(price);
        QVERIFY(h.run(postMarketplaceProdutoLocal(h.ctx, "cat-1", name, code, given, ean, peso)));
        QVERIFY(isLocalRequest(h.last(), "POST", "/func_PostMarketplaceProdutos/T"));
        QCOMPARE(bodyText(h.last()), body);
        QVERIFY(h.console.contains(body));
        QVERIFY(h.console.contains("PRODUTO GRAVADO COM SUCESSO"));
        QVERIFY(h.remoteLog.lines.isEmpty());
    }

    void productLinkAnswers_data()
    {
        QTest::addColumn<Answer>("answer");
        QTest::addColumn<QString>("logLine");   // "" when written
        QTest::newRow("written") << Answer::json(200, R"({"result":["777"]})") << "";
        // Here a 200 alone is not success, unlike in postConfig: the content of result decides,
        // and "erro" makes the call return false and log the answer.
        QTest::newRow("not written") << Answer::json(200, R"({"result":["erro"]})")
                                     << R"((postMarketplaceProduct) StatusCode: 200. body: {"result":["erro"]})";
        QTest::newRow("server error") << Answer::json(500, "falhou")
                                      << "(postMarketplaceProduct) StatusCode: 500. body: falhou";
        // The timeout is reported as if the server had answered 408 with the body "timeout"; the
        // late body itself must not appear.
        QTest::newRow("no answer in 10 s") << Answer::late(R"({"result":["777"]})")
                                           << "(postMarketplaceProduct) StatusCode: 408. body: timeout";
        // The bare number is the id that counts as written in the first row, but outside a result
        // list it must not be accepted.
        QTest::newRow("not JSON") << Answer::json(200, "777")
                                  << "(postMarketplaceProduct) StatusCode: 200. body: 777";
    }
    void productLinkAnswers()
    {
        QFETCH(Answer, answer);
        QFETCH(QString, logLine);
        LocalHarness h;
        h.answer(answer);
        // An empty logLine stands for two expectations at once: the call returns true and the
        // remote log stays empty.
        QCOMPARE(h.run(postMarketplaceProdutoLocal(h.ctx, "cat-1", "X", "1", 1.0)), logLine.isEmpty());
        QCOMPARE(h.remoteLog.lines, logLine.isEmpty() ? QStringList() : QStringList{logLine});
        // Status and body are printed to the console on success as well as on failure, for example
        // "500 falhou", or "408 timeout" for the late answer.
        QVERIFY(h.console.contains(QStringLiteral("%1 %2").arg(answer.kind == Answer::Late ? 408 : answer.status)
                                       .arg(answer.kind == Answer::Late ? QString("timeout") : QString::fromUtf8(answer.body))));
    }

    void serieNFE_data()
    {
        QTest::addColumn<QString>("cnpj");
        QTest::addColumn<Answer>("answer");
        QTest::addColumn<QString>("serie");   // "7" seeded before the call
        QTest::addColumn<bool>("sent");
        const QString cnpj = "12345678000195";
        QTest::newRow("series of the terminal") << cnpj << Answer::json(200, R"([{"serie_nf":"2"}])") << "2" << true;
        // A good answer without a series clears the old one, while the failures below keep "7".
        // Both this row and the null row must end with an empty text.
        QTest::newRow("no terminal") << cnpj << Answer::json(200, "[]") << "" << true;
        QTest::newRow("series null") << cnpj << Answer::json(200, R"([{"serie_nf":null}])") << "" << true;
        QTest::newRow("server error keeps it") << cnpj << Answer::json(500, "x") << "7" << true;
        QTest::newRow("no answer in 10 s keeps it") << cnpj << Answer::late(R"([{"serie_nf":"2"}])") << "7"
                                                    << true;
        QTest::newRow("not JSON keeps it") << cnpj << Answer::json(200, "2") << "7" << true;
        // The CNPJ is placed inside a quoted condition in the path, where a quote would end the
        // text early. Such a value stops the call before anything is sent, and the series stays
        // "7".
        QTest::newRow("a quote in the CNPJ: nothing sent") << "123'--" << Answer::json(200, R"([{"serie_nf":"2"}])") << "7" << false;
    }
    void serieNFE()
    {
        QFETCH(QString, cnpj);
        QFETCH(Answer, answer);
        QFETCH(QString, serie);
        QFETCH(bool, sent);
        LocalHarness h;
        h.state.clienteCNPJ = cnpj;
        h.state.serieNFE = "7";
        h.answer(answer);
        // The outcome is read from the state alone: a new series, an empty one, or the seeded "7"
        // after a failure.
        h.run(getSerieNFE(h.ctx));
        QCOMPARE(h.state.serieNFE, serie);
        QCOMPARE(h.requestCount(), sent ? 1 : 0);
        if (sent) {
            // "IFOOD" and the CNPJ with nothing between them.
            QVERIFY(isLocalRequest(h.last(), "GET", "/func_GetNFeTerminal/T/serie_nf/token='IFOOD12345678000195'"));
            QVERIFY(anyStartsWith(h.console, "http://127.0.0.1:"));
        }
        QVERIFY(h.remoteLog.lines.isEmpty());
    }

    void login_data()
    {
        QTest::addColumn<Answer>("answer");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("warning");
        // Only an empty list from the server means wrong credentials. The other failures share the
        // general message, so the operator isn't told the password is wrong when the server is the
        // problem.
        const QString wrong = loginWrongCredentialsMessage;
        const QString general = loginFailedMessage;
        QTest::newRow("operator found") << Answer::json(200, R"([{"cod_func":"7","nome":"Marta Souza","SENHA":"Op3r@dor"}])") << true << "";
        QTest::newRow("wrong code or password") << Answer::json(200, "[]") << false << wrong;
        QTest::newRow("server error") << Answer::json(500, "x") << false << general;
        QTest::newRow("no answer in 15 s") << Answer::late("[]") << false << general;
        QTest::newRow("refused") << Answer::refused() << false << general;
        QTest::newRow("not JSON") << Answer::json(200, "ok") << false << general;
        // Code and name are readable here, but the password is a number. The login must fail as a
        // whole and leave all three operator fields as they were.
        QTest::newRow("password of the wrong kind")
            << Answer::json(200, R"([{"cod_func":"7","nome":"Marta","SENHA":1234}])") << false << general;
    }
    void login()
    {
        QFETCH(Answer, answer);
        QFETCH(bool, ok);
        QFETCH(QString, warning);
        LocalHarness h;
        h.state.operatorCode = "1";
        h.state.operatorName = "Antes";
        h.state.operatorPassword = "antiga";
        h.answer(answer);
        QCOMPARE(h.run(postLoginFunc(h.ctx, "7", "digitada-123")), ok);
        // A refused connection records no request, so last() may only be used for the other
        // answers.
        if (answer.kind != Answer::Refused) {
            QVERIFY(isLocalRequest(h.last(), "POST", "/func_LoginFunc/T"));
            QCOMPARE(bodyText(h.last()), QString(R"({"cod_func":"7","senha":"digitada-123"})"));   // an object, not a list
        }
        QCOMPARE(h.dialogs.warnings, warning.isEmpty() ? QStringList() : QStringList{warning});
        // The password kept in the state is the one from the answer, not the one typed; the two
        // differ in this test so that a mix-up shows.
        if (ok) {
            QCOMPARE(h.state.operatorCode, QString("7"));
            QCOMPARE(h.state.operatorName, QString("Marta Souza"));
            QCOMPARE(h.state.operatorPassword, QString("Op3r@dor"));
        } else {
            QCOMPARE(h.state.operatorCode, QString("1"));
            QCOMPARE(h.state.operatorName, QString("Antes"));
            QCOMPARE(h.state.operatorPassword, QString("antiga"));
        }
        // The status is printed; neither password, nor the answer that carries one.
        QVERIFY(anyStartsWith(h.console, "postLoginFunc status: "));
        // Runs for the failed logins too, where the typed password could still end up in a
        // message. The operator's name is searched for because finding it would mean the answer
        // had been printed.
        for (const QString &line : h.console) {
            QVERIFY2(!line.contains("digitada-123") && !line.contains("Op3r@dor") && !line.contains("Marta"), qPrintable(line));
        }
        QVERIFY(h.remoteLog.lines.isEmpty());
    }

    void updateCodPdv_data()
    {
        QTest::addColumn<QString>("parent");   // "-" for an item
        QTest::addColumn<QString>("body");
        QTest::newRow("item") << "-"
                              << R"([{"api":"ifood","order_id":"o-1","item_id":"line-1","cod_pdv":"1020","item_code":"cat-item-9"}])";
        // For an option the parent id is written between cod_pdv and item_code. For an item the
        // key is missing altogether.
        QTest::newRow("option names its item") << "line-1"
                                               << R"([{"api":"ifood","order_id":"o-1","item_id":"line-1","cod_pdv":"1020",)"
                                                  R"("item_id_principal":"line-1","item_code":"cat-item-9"}])";
    }
    void updateCodPdv()
    {
        QFETCH(QString, parent);
        QFETCH(QString, body);
        LocalHarness h;
        h.answer(Answer::json(500, R"({"result":["0"]})"));   // the answer is not looked at
        const std::optional<QString> parentId = parent == "-" ? std::nullopt : std::optional<QString>(parent);
        h.run(postUpdateCodPdv(h.ctx, "o-1", "line-1", "1020", parentId, "cat-item-9"));
        QVERIFY(isLocalRequest(h.last(), "POST", "/func_PostMarketplacePedidosItens/T"));
        QCOMPARE(bodyText(h.last()), body);
        // The announcement is the only remote line although the server answered 500; unlike the
        // list loads, this call doesn't pass the error body on.
        QCOMPARE(h.remoteLog.lines, QStringList{"-Atualizando código na base de dados local."});
    }

    // The correction has no result to report a failure with, so a refused connection must end
    // normally and leave its trace on the console.
    void updateCodPdvTransportFailure()
    {
        LocalHarness h;
        h.answer(Answer::refused());
        h.run(postUpdateCodPdv(h.ctx, "o-1", "line-1", "1020", std::nullopt, "cat-item-9"));
        QVERIFY(anyStartsWith(h.console, "--Error: "));
    }
};

// Runs the tests under a QCoreApplication, so no display is needed; the warnings are read from the
// harness instead of a window. The .moc include below is required because the Q_OBJECT class is
// defined in a .cpp.
QTEST_GUILESS_MAIN(LocalReferenceTest)
#include "tst_localreference.moc"
