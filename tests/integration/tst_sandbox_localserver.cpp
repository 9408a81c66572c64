// The sandbox's local server, driven over HTTP as the app drives it: Basic authorization,
// the link methods, reference reads, the order/item/payment upsert, the filter forms and
// their refusals, read-back forms of moments and numbers, login, kitchen tickets, prints
// and the NF-e submission cycle.

#include "sandbox/sandbox.h"
#include "sandbox/sandboxclient.h"
#include "support/sandboxrun.h"

#include <QtTest>

using namespace zelmo;
using namespace zelmo::sandbox;
using zelmo::test::RunningSandbox;
using zelmo::test::startSandbox;

namespace {

// The day that orderRow writes into the data column. The filter rows of filterForms_data spell the
// same date out as text, so changing it here without changing them would leave those reads empty.
const QString day = QStringLiteral("05-03-2025");

// Builds a complete order with money and moments as text, the form the write method takes. The
// amounts add up (52.8 + 5.0 = 57.8) and are chosen to show the read-back forms: "5.0" returns as
// "5", and the dashes in hora_pedido return as slashes.
Json orderRow(const QString &orderId, const QString &status = QStringLiteral("PLC"))
{
    return Json{{"api", "ifood"},
                {"order_id", str(orderId)},
                {"order_status", str(status)},
                {"data", str(day)},
                {"sigla_tipo_pedido", "DLR"},
                {"cliente_nome", "Ana Souza"},
                {"hora_pedido", "05-03-2025 19:07:45"},
                {"num_pedido", "4821"},
                {"data_entrega", "05-03-2025 19:52:45"},
                {"ent_cep", "05435000"},
                {"vlr_taxa", "0.0"},
                {"vlr_subtotal", "52.8"},
                {"vlr_entrega", "5.0"},
                {"vlr_desconto", "0.0"},
                {"vlr_total", "57.8"},
                {"entregue_pelo", "MERCHANT"},
                {"cliente_cpf", ""},
                {"OBS", nullptr},
                {"vlr_desconto_merchant", "0.0"}};
}

// Builds an order line without item_id_principal, so that column reads back as null, and this is
// what sets a line apart from an option. The quantity goes out as a JSON number and is read back
// as the text "2"; 2 x 24.9 gives the 49.8 total.
Json itemRow(const QString &orderId, const QString &itemId, const QString &code = QStringLiteral("1001"))
{
    return Json{{"api", "ifood"},         {"order_id", str(orderId)}, {"item_id", str(itemId)},
                {"cod_pdv", str(code)},   {"descricao", "X-Burguer"}, {"quantidade", 2},
                {"vlr_preco_unitario", "24.9"}, {"vlr_preco_total", "49.8"}, {"item_code", "cat-burguer"}};
}

// Builds an option hanging from the line named by parent. The same optionId may be used under
// several lines, because the parent is part of the row's key. The amounts follow the quantity: 2 x
// 5.0 = 10.0.
Json optionRow(const QString &orderId, const QString &optionId, const QString &parent)
{
    return Json{{"api", "ifood"},        {"order_id", str(orderId)}, {"item_id", str(optionId)},
                {"item_id_principal", str(parent)}, {"cod_pdv", "3001"},  {"descricao", "Bacon extra"},
                {"quantidade", 2},       {"vlr_preco_unitario", "5.0"}, {"vlr_preco_total", "10.0"},
                {"item_code", str(optionId)}};
}

// Tells whether a write was accepted. The status alone can't decide it, since most refusals also
// come with 200 and carry an "Erro: " text in result, so the list must be exactly ["777"]. The
// is_object() check comes before value(), which throws on a list or a bare value.
bool wrote(const HttpAnswer &answer)
{
    const Json json = answerJson(answer);
    return answer.status == 200 && json.is_object() && json.value("result", Json::array()) == Json::array({"777"});
}

// The authorization header a request carries.
enum class Authorization { None, Wrong, Right, RightWithComma };

} // namespace

// QTest stores data columns as QVariant, so the enum must be a known metatype for addColumn and
// QFETCH. The macro specializes a template of Qt's own and therefore stands outside the unnamed
// namespace.
Q_DECLARE_METATYPE(Authorization)

class SandboxLocalServerTest : public QObject {
    Q_OBJECT

    RunningSandbox m_sandbox;

    // Usable only once initTestCase has stored a running sandbox in m_sandbox.
    SandboxClient &client() { return m_sandbox.client(); }

    // Reads a path and parses the answer. A status other than 200 is logged but doesn't fail the
    // test here: QVERIFY would return without a value, which a function returning Json can't do.
    // The caller's own comparison has to fail, and the warning then shows the path and body behind
    // it.
    Json rows(const QString &path)
    {
        const HttpAnswer answer = client().localGet(path);
        if (answer.status != 200)
            qWarning() << path << answer.status << answer.body;
        return answerJson(answer);
    }

    // Writes one default order. A failing QVERIFY returns from this helper only: the calling test
    // is marked as failed but carries on with its next statement.
    void writeOrder(const QString &orderId)
    {
        QVERIFY(wrote(client().localPost(QStringLiteral("/func_PostMarketplacePedidos/T"), Json::array({orderRow(orderId)}))));
    }

private slots:
    // Starts one sandbox that all the tests share. If a check fails here, QTest runs none of them,
    // so they can use client() without testing it again.
    void initTestCase()
    {
        SandboxOptions options;
        options.unregistered = true;
        m_sandbox = startSandbox(options);
        QVERIFY(m_sandbox);
        // The accepted cases of authorization() are built from this value; if it were empty they
        // would send no credentials at all.
        QVERIFY(!client().localAuthorization().isEmpty());
    }

    // QTest calls this before each test function and again before each data row. The exact counts
    // below depend on the reset, and so does nfeCycle, which submits the same cart id in each of
    // its rows and would otherwise be refused as a repeat.
    void init() { QCOMPARE(client().control("POST", QStringLiteral("/reset")).status, 200); }

    void authorization_data()
    {
        QTest::addColumn<Authorization>("kind");
        QTest::addColumn<int>("status");
        QTest::newRow("no header") << Authorization::None << 401;
        QTest::newRow("wrong password") << Authorization::Wrong << 401;
        QTest::newRow("right") << Authorization::Right << 200;
        // The header value with a trailing comma must be accepted just like the plain one.
        QTest::newRow("right, followed by the comma of the order write") << Authorization::RightWithComma << 200;
    }
    void authorization()
    {
        QFETCH(Authorization, kind);
        QFETCH(int, status);
        // The request is built by hand and goes through send(), so that the case decides which
        // authorization header it carries. Authorization::None matches neither branch below and
        // leaves the request without one.
        HttpRequest request =
            HttpRequest::get(client().url(Sandbox::Local, QStringLiteral("/datasnap/rest/TZelmoFood/echostring/online")));
        if (kind == Authorization::Wrong)
            request.header("authorization", basicAuthorization(QStringLiteral("kxserver"), QStringLiteral("errada")));
        else if (kind == Authorization::Right || kind == Authorization::RightWithComma)
            request.header("authorization", client().localAuthorization() + (kind == Authorization::RightWithComma ? "," : ""));
        const HttpAnswer answer = client().send(request);
        QCOMPARE(answer.status, status);
        // Compares raw bytes, so a change in spacing or in the result wrapper fails even if the
        // JSON still means the same.
        if (status == 200)
            QCOMPARE(answer.rawBody, QByteArray(R"({"result":["online"]})"));
    }

    void versionAndRemoteLog()
    {
        QCOMPARE(client().localGet(QStringLiteral("/getserverversion")).rawBody, QByteArray(R"({"result":["2565"]})"));
        QCOMPARE(client().control("PUT", QStringLiteral("/settings"), Json{{"serverVersion", "2.5.6.4"}}).status, 200);
        QCOMPARE(client().localGet(QStringLiteral("/getserverversion")).rawBody, QByteArray(R"({"result":["2564"]})"));

        QVERIFY(wrote(client().localPost(QStringLiteral("/savelogapi"),
                                         Json{{"api", "ZelmoForIfood"}, {"msg", "Buscando config Local - bandeiras"}})));
        // Looks at the sandbox's own state, because the answer to the write only says that it was
        // accepted. Exactly one line is expected, which holds because init() has cleared earlier
        // ones.
        const Json lines = client().state()["local"]["logLines"];
        QCOMPARE(lines.size(), size_t(1));
        QCOMPARE(textAt(lines[0], "msg"), QStringLiteral("Buscando config Local - bandeiras"));
        QCOMPARE(textAt(lines[0], "api"), QStringLiteral("ZelmoForIfood"));
    }

    void referenceReads()
    {
        const Json config = rows(QStringLiteral("/func_GetMarketplaceConfig/T/*/(api='ifood')"));
        QCOMPARE(config, Json::parse(R"([{"api":"ifood","cod_bandeira":"1","flg_tipo_op":"C"}])"));

        // The path names the columns wanted, with spaces after the commas. Comparing the whole
        // first object shows that exactly these four come back and that the price is text.
        const Json products = rows(QStringLiteral("/func_GetProdutos/T/cod_prod, descricao, flg_unidade_venda, vlr_preco/"));
        QVERIFY(products.size() > 10);
        QCOMPARE(products[0], Json::parse(R"({"cod_prod":"1001","descricao":"X-BURGUER","flg_unidade_venda":"UN","vlr_preco":"24.9"})"));
        // The catalogue must hold at least one product sold by weight besides those sold by unit;
        // its position in the list doesn't matter.
        bool weighed = false;
        for (const Json &p : products)
            weighed = weighed || p["flg_unidade_venda"] == "KG";
        QVERIFY(weighed);

        const Json links = rows(QStringLiteral("/func_GetMarketplaceProdutos/T/*"));
        QVERIFY(!links.empty());
        // Only the presence of the keys is checked, not their values. Passing key as the message
        // makes a failure name the missing column.
        for (const char *key : {"id", "api", "id_produto", "descricao", "cod_prod", "id_categoria", "categoria_descricao",
                                "perc_acrescimo", "vlr_preco_market", "peso", "ean"})
            QVERIFY2(links[0].contains(key), key);

        const Json printers = rows(QStringLiteral("/func_GetImpressoras/T"));
        QVERIFY(printers.size() >= 2);
        // These column names are upper case, and JSON keys are case-sensitive, so the spelling is
        // part of the check.
        QVERIFY(printers[0].contains("DESCRICAO") && printers[0].contains("PORTA_IMPRESSAO") && printers[0].contains("COD_IMP"));

        // Each returned brand must be active and the three types must be present. The comparison
        // with the unfiltered read further down then proves that the filter removed something:
        // with no inactive brand in the data, a server that ignored the filter would pass the
        // other checks.
        const Json brands = rows(QStringLiteral("/func_GetTefBandeiras/T/*/(chk_ativo='T')"));
        QStringList types;
        for (const Json &b : brands) {
            QCOMPARE(b["chk_ativo"], Json("T"));
            types << textAt(b, "FLG_TIPO");
        }
        QVERIFY(types.contains("C") && types.contains("D") && types.contains("P"));
        QVERIFY(brands.size() < rows(QStringLiteral("/func_GetTefBandeiras/T/*")).size());

        // The terminal's token is "IFOOD" followed by the shop's cnpj. It is taken from the
        // sandbox state so the test doesn't depend on a fixed number; a token that matches no
        // terminal gives an empty list, not an error.
        const QString cnpj = textAt(client().state()["registry"]["shop"], "cnpj");
        QCOMPARE(rows(QStringLiteral("/func_GetNFeTerminal/T/serie_nf/token='IFOOD") + cnpj + "'"),
                 Json::parse(R"([{"serie_nf":"2"}])"));
        QCOMPARE(client().localGet(QStringLiteral("/func_GetNFeTerminal/T/serie_nf/token='IFOOD00000000000000'")).rawBody,
                 QByteArray("[]"));
    }

    void orderUpsertUpdatesOnlyTheNamedColumns()
    {
        writeOrder(QStringLiteral("ord-1"));
        // A status row names three columns: the rest of the row stays as written.
        QVERIFY(wrote(client().localPost(QStringLiteral("/func_PostMarketplacePedidos/T"),
                                         Json::array({{{"api", "ifood"}, {"order_id", "ord-1"}, {"order_status", "CAN"},
                                                       {"flg_canc_origem", "C"}}}))));
        // Written after the status change, so the read below has two orders to choose from and
        // must return only ord-1. The final count of 2 also shows that the status row updated
        // ord-1 and didn't add a third order.
        writeOrder(QStringLiteral("ord-2"));
        const Json read = rows(QStringLiteral("/func_GetMarketplacePedidos/T/*/(order_Id='ord-1')"));
        QCOMPARE(read.size(), size_t(1));
        const Json row = read[0];
        QCOMPARE(row["order_status"], Json("CAN"));
        QCOMPARE(row["flg_canc_origem"], Json("C"));
        QCOMPARE(row["cliente_nome"], Json("Ana Souza"));
        // orderRow doesn't send flg_status, so this "A" is filled in by the server.
        QCOMPARE(row["flg_status"], Json("A"));
        // Moments come back as dd/MM/yyyy HH:mm:ss, numbers in the server's short form.
        QCOMPARE(row["hora_pedido"], Json("05/03/2025 19:07:45"));
        QCOMPARE(row["data_entrega"], Json("05/03/2025 19:52:45"));
        QCOMPARE(row["vlr_entrega"], Json("5"));
        QCOMPARE(row["vlr_subtotal"], Json("52.8"));
        QCOMPARE(row["vlr_desconto_merchant"], Json("0"));
        // No kitchen ticket has been entered for this order. Inserting one is what gives doc_vinc
        // a value, as kitchenTicketLinksItsDocumentAndPrints shows.
        QVERIFY(row["doc_vinc"].is_null());
        QCOMPARE(client().state()["local"]["counts"]["orders"], Json(2));
    }

    // A row's identity is the order, the item id and the parent together. Seven posts are made
    // here: four create rows, two repeat earlier ones and one corrects a code, so four rows must
    // remain.
    void itemsAndOptionsAreKeyedByOrderLineAndParent()
    {
        writeOrder(QStringLiteral("ord-1"));
        const QString items = QStringLiteral("/func_PostMarketplacePedidosItens/T");
        QVERIFY(wrote(client().localPost(items, Json::array({itemRow("ord-1", "line-a")}))));
        QVERIFY(wrote(client().localPost(items, Json::array({optionRow("ord-1", "opt-bacon", "line-a")}))));
        QVERIFY(wrote(client().localPost(items, Json::array({itemRow("ord-1", "line-b")}))));
        // The same option under another line of the same order is its own row.
        QVERIFY(wrote(client().localPost(items, Json::array({optionRow("ord-1", "opt-bacon", "line-b")}))));
        // Written again (an intake retried after a failure): no new rows.
        QVERIFY(wrote(client().localPost(items, Json::array({itemRow("ord-1", "line-a")}))));
        QVERIFY(wrote(client().localPost(items, Json::array({optionRow("ord-1", "opt-bacon", "line-a")}))));
        // A code correction names the line (and for an option its parent) and changes only the code.
        QVERIFY(wrote(client().localPost(items, Json::array({{{"api", "ifood"}, {"order_id", "ord-1"}, {"item_id", "opt-bacon"},
                                                              {"cod_pdv", "3002"}, {"item_id_principal", "line-b"},
                                                              {"item_code", "opt-bacon"}}}))));

        // Rows without a parent sort first, so the two lines take positions 0 and 1 and the two
        // options follow. The checks by index rely on that order.
        const Json all = rows(QStringLiteral("/func_GetMarketplacePedidosItens/T/*/(api='ifood' and order_id = 'ord-1') order by item_id_principal"));
        QCOMPARE(all.size(), size_t(4));
        QVERIFY(all[0]["item_id_principal"].is_null());
        QVERIFY(all[1]["item_id_principal"].is_null());
        QCOMPARE(all[0]["quantidade"], Json("2"));
        QCOMPARE(all[0]["vlr_preco_total"], Json("49.8"));

        // 'NULL' is ordinary text here, not the null value. The filter still picks out the
        // options, because a column that is null satisfies no comparison, not even <>, and so the
        // two lines drop out.
        const Json options = rows(QStringLiteral(
            "/func_GetMarketplacePedidosItens/T/*/(api='ifood' and order_id = 'ord-1' and item_id_principal <> 'NULL')"));
        QCOMPARE(options.size(), size_t(2));
        // With no "order by", the options come in the order they were written: the one under
        // line-a keeps 3001, and the one under line-b carries the corrected 3002. Its price is
        // still 5, though the correction didn't send one.
        QCOMPARE(options[0]["cod_pdv"], Json("3001"));
        QCOMPARE(options[1]["cod_pdv"], Json("3002"));
        QCOMPARE(options[1]["vlr_preco_unitario"], Json("5"));
        const Json counts = client().state()["local"]["counts"];
        QCOMPARE(counts["itemRows"], Json(2));
        QCOMPARE(counts["optionRows"], Json(2));
    }

    // Posting the same payment twice must leave a single row, so an intake that is retried doesn't
    // double what was paid.
    void paymentUpsert()
    {
        writeOrder(QStringLiteral("ord-1"));
        Json payment = {{"api", "ifood"}, {"order_id", "ord-1"}, {"pgto_id", "1"}, {"metodo", "DINHEIRO"}, {"tipo", "OFFLINE"},
                        {"bandeira", ""}, {"valor_pago", "0.0"}, {"valor_pendente", "42.5"}, {"valor_troco", "7.5"}};
        const QString path = QStringLiteral("/func_PostMarketplacePedidosPgto/T");
        QVERIFY(wrote(client().localPost(path, Json::array({payment}))));
        QVERIFY(wrote(client().localPost(path, Json::array({payment}))));
        const Json read = rows(QStringLiteral("/func_GetMarketplacePedidosPgto/T/*/(api='ifood' and order_id = 'ord-1')"));
        QCOMPARE(read.size(), size_t(1));
        QCOMPARE(read[0]["metodo"], Json("DINHEIRO"));
        QCOMPARE(read[0]["valor_troco"], Json("7.5"));
        QCOMPARE(client().localGet(QStringLiteral("/func_GetMarketplacePedidosPgto/T/*/(api='ifood' and order_id = 'none')")).rawBody,
                 QByteArray("[]"));
    }

    // A body that parses but can't be stored is refused inside a 200 answer; only a body that
    // isn't JSON gives a 500. A caller that checked just the status would take the first kind for
    // a success.
    void writesRefused_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        const QString orders = QStringLiteral("/func_PostMarketplacePedidos/T");
        const QString items = QStringLiteral("/func_PostMarketplacePedidosItens/T");
        QTest::newRow("unknown column") << orders << QByteArray(R"([{"api":"ifood","order_id":"x","cor":"azul"}])") << 200;
        QTest::newRow("moment that is not one") << orders
                                                << QByteArray(R"([{"api":"ifood","order_id":"x","hora_pedido":"2025-03-05T19:07:45Z"}])")
                                                << 200;
        QTest::newRow("text in a number column") << orders << QByteArray(R"([{"api":"ifood","order_id":"x","vlr_total":"dez"}])") << 200;
        QTest::newRow("no order id") << orders << QByteArray(R"([{"api":"ifood","order_status":"PLC"}])") << 200;
        QTest::newRow("an object, not a list") << orders << QByteArray(R"({"api":"ifood","order_id":"x"})") << 200;
        // The order "nope" was never written, so the item has nothing to belong to. The row is
        // otherwise well formed.
        QTest::newRow("item of an unknown order") << items
                                                  << QByteArray(R"([{"api":"ifood","order_id":"nope","item_id":"a","quantidade":1}])")
                                                  << 200;
        QTest::newRow("not JSON") << orders << QByteArray("[{api:") << 500;
    }
    void writesRefused()
    {
        QFETCH(QString, path);
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        // Sent as raw bytes, since the broken body of the last row couldn't be expressed as a Json
        // value.
        const HttpAnswer answer = client().localPostRaw(path, body);
        QCOMPARE(answer.status, status);
        QVERIFY(!wrote(answer));
        if (status == 200)
            QVERIFY2(textOf(answerJson(answer)["result"][0]).startsWith("Erro: "), qPrintable(answer.body));
        // A refusal must leave nothing behind: no order may appear from a rejected order row, nor
        // be created on the side for an item whose order is unknown.
        QCOMPARE(client().state()["local"]["counts"]["orders"], Json(0));
    }

    // Each row runs against the three orders that filterForms writes, all on the same day: o-plc,
    // o-prs and o-can, in that order. Expected ids follow the order of writing unless the filter
    // sorts them.
    void filterForms_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QStringList>("expected");   // order ids, in answer order
        QTest::newRow("day and status list") << QStringLiteral("(data = '05-03-2025' and order_status in ('PLC', 'CFM', 'PRS', 'RTP', 'DSP', 'CON', 'CAN'))")
                                             << QStringList{"o-plc", "o-prs", "o-can"};
        QTest::newRow("another day") << QStringLiteral("(data = '06-03-2025' and order_status in ('PLC'))") << QStringList{};
        QTest::newRow("status subset") << QStringLiteral("(data = '05-03-2025' and order_status in ('PRS', 'CAN'))")
                                       << QStringList{"o-prs", "o-can"};
        QTest::newRow("not equal") << QStringLiteral("(order_status <> 'PLC')") << QStringList{"o-prs", "o-can"};
        QTest::newRow("mixed case column") << QStringLiteral("(order_Id='o-prs')") << QStringList{"o-prs"};
        // The "p." qualifier is accepted and ignored, and the outer parentheses are optional.
        QTest::newRow("no parentheses, qualified") << QStringLiteral("p.order_id = 'o-can' and api = 'ifood'") << QStringList{"o-can"};
        QTest::newRow("nested parentheses") << QStringLiteral("((api='ifood') and (order_status = 'PLC'))") << QStringList{"o-plc"};
        QTest::newRow("day written with slashes") << QStringLiteral("(data = '05/03/2025' and order_id = 'o-plc')")
                                                  << QStringList{"o-plc"};
        // Descending by text: "o-prs" comes before "o-plc" because r sorts after l, and "o-can"
        // comes last.
        QTest::newRow("order by descending") << QStringLiteral("(api='ifood') order by order_id desc")
                                             << QStringList{"o-prs", "o-plc", "o-can"};
        // doc_vinc is null in all three orders, and null is neither equal nor unequal to 'x', so
        // even <> finds nothing.
        QTest::newRow("empty column is never equal") << QStringLiteral("(doc_vinc <> 'x')") << QStringList{};
    }
    void filterForms()
    {
        QFETCH(QString, filter);
        QFETCH(QStringList, expected);
        for (const char *id : {"o-plc", "o-prs", "o-can"}) {
            Json row = orderRow(QString::fromLatin1(id));
            // The status is taken from the id: "o-prs" without its first two characters is "prs",
            // in upper case "PRS". A new id in this list therefore has to end in the status it
            // stands for.
            row["order_status"] = QString::fromLatin1(id).mid(2).toUpper().toStdString();
            QVERIFY(wrote(client().localPost(QStringLiteral("/func_PostMarketplacePedidos/T"), Json::array({row}))));
        }
        const HttpAnswer answer = client().localGet(QStringLiteral("/func_GetMarketplacePedidos/T/*/") + filter);
        QCOMPARE(answer.status, 200);
        // An empty result must be a real empty list. The id loop alone couldn't tell that from
        // another answer that holds no rows.
        if (expected.isEmpty())
            QCOMPARE(answer.rawBody, QByteArray("[]"));
        QStringList got;
        for (const Json &row : answerJson(answer))
            got << textAt(row, "order_id");
        QCOMPARE(got, expected);
    }

    // Accepted filters are comparisons of a known column with a quoted value, joined by "and".
    // Each row here steps outside that form in one way or another and must be refused as a whole,
    // not trimmed to the part that fits.
    void filterValueBreakingOutOfItsQuotesIsRefused_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::newRow("or") << QStringLiteral("(order_id = 'x' or '1'='1')");
        // Both sides use a known column and properly closed values, so "or" is the only thing left
        // to refuse.
        QTest::newRow("or after a closed value") << QStringLiteral("(order_id = 'x' or order_id <> 'x')");
        // Read with SQL's doubled-quote rule this would be one long value, x' or '1'='1. It is
        // refused all the same: a doubled quote isn't taken as an escape.
        QTest::newRow("doubled quote") << QStringLiteral("(order_id = 'x'' or ''1''=''1')");
        QTest::newRow("statement after a semicolon") << QStringLiteral("(order_id = 'x'); delete from pedidos where ('1'='1')");
        QTest::newRow("comment") << QStringLiteral("(order_id = 'x') -- ')");
        QTest::newRow("value on the left") << QStringLiteral("('1' = '1')");
        QTest::newRow("unterminated value") << QStringLiteral("(order_id = 'x)");
        QTest::newRow("union") << QStringLiteral("(order_id = 'x') union select * from funcionarios");
        QTest::newRow("function call") << QStringLiteral("(order_id = lower('X'))");
        QTest::newRow("unknown column") << QStringLiteral("(senha = 'x')");
        QTest::newRow("not") << QStringLiteral("(not order_id = 'x')");
    }
    void filterValueBreakingOutOfItsQuotesIsRefused()
    {
        QFETCH(QString, filter);
        // Gives the filters a row to find or remove. The count of 1 at the end then shows that the
        // order survived, including after the filter that carries a delete statement.
        writeOrder(QStringLiteral("o-1"));
        const HttpAnswer answer = client().localGet(QStringLiteral("/func_GetMarketplacePedidos/T/*/") + filter);
        // A refused read answers 500 with an error text, unlike a refused write, which answers 200
        // with "Erro: " in its result.
        QCOMPARE(answer.status, 500);
        QVERIFY2(textAt(answerJson(answer), "error").startsWith("Filtro inválido"), qPrintable(answer.body));
        QCOMPARE(client().state()["local"]["counts"]["orders"], Json(1));
    }

    // A failed login is a 200 with an empty list, the same for a wrong password as for an unknown
    // operator, so callers must look at the list and not at the status. The bytes are compared
    // whole, which also fixes the upper-case SENHA key in the answer.
    void login_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("right") << QByteArray(R"({"cod_func":"1","senha":"1234"})")
                               << QByteArray(R"([{"cod_func":"1","nome":"Ana Souza","SENHA":"1234"}])");
        QTest::newRow("wrong password") << QByteArray(R"({"cod_func":"1","senha":"9999"})") << QByteArray("[]");
        QTest::newRow("unknown operator") << QByteArray(R"({"cod_func":"77","senha":"1234"})") << QByteArray("[]");
    }
    void login()
    {
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, expected);
        const HttpAnswer answer = client().localPostRaw(QStringLiteral("/func_LoginFunc/T"), body);
        QCOMPARE(answer.status, 200);
        QCOMPARE(answer.rawBody, expected);
    }

    void kitchenTicketLinksItsDocumentAndPrints()
    {
        const QString orderId = QStringLiteral("ord-k");
        writeOrder(orderId);
        const Json header = {{"NUM_COMANDA", "104821"}, {"DATA", "05/03/2025"}, {"HORA", "19:07"},
                             {"OBS", "PEDIDO VIA IFOOD - 4821"}, {"CHK_BAIXA", "F"}, {"COD_LOJA", "1"},
                             {"FLG_TIPO_DOC", "C"}, {"ORDER_ID", str(orderId)}, {"API", "ifood"}, {"CNPJ_CPF", ""}};
        // Builds a ticket line that differs only in its product code; quantity and prices stay at
        // 2 x 24.9 = 49.8 whatever the code is.
        auto line = [](const char *code) {
            return Json{{"NUM_COMANDA", "104821"}, {"DATA", "05/03/2025"}, {"HORA", "19:07"}, {"CHK_BAIXA", "F"},
                        {"COD_LOJA", "1"}, {"COD_PROD", code}, {"CHK_PRECO_COMANDA", "T"}, {"ACRESCIMO", "0"},
                        {"obs", "\n\nDesc. Ifood: X-Burguer\nQtde Ifood: 2"}, {"FLG_STATUS_PREPARO", "F"},
                        {"VLR_QTDE", "2"}, {"VLR_PRECO", "24.9"}, {"VLR_TOTAL", "49.8"}};
        };
        const QString ticketPath = QStringLiteral("/func_InserirComanda/T");
        // The body is a list of two lists, the header first and then the product lines. A line
        // with an unknown product refuses the whole ticket, and the final count of 2 tickets after
        // three posts shows that nothing of it was kept.
        const HttpAnswer unknownProduct =
            client().localPost(ticketPath, Json::array({Json::array({header}), Json::array({line("9999")})}));
        QVERIFY(!wrote(unknownProduct));
        QVERIFY(wrote(client().localPost(ticketPath, Json::array({Json::array({header}), Json::array({line("1001"), line("1301")})}))));

        const Json order = rows(QStringLiteral("/func_GetMarketplacePedidos/T/*/(order_Id='ord-k')"));
        // The write answers only "777", so the new document's number has to be read from the
        // order, where the ticket has put it in doc_vinc.
        const QString document = textAt(order[0], "doc_vinc");
        QVERIFY(!document.isEmpty());
        const QString control = QStringLiteral("/func_GetImpControle/T/COZINHA/") + document + QStringLiteral("/3");
        // The flag is F before printing and T after it. Reading it on both sides shows that the
        // print request is what changes it, not the insertion of the ticket.
        QCOMPARE(rows(control)[0]["FLG_IMPRESSAO"], Json("F"));

        const Json printed = rows(QStringLiteral("/func_imprimirCozinhaDoc/T/0/") + document + QStringLiteral("/1"));
        QCOMPARE(printed.size(), size_t(2));   // kitchen and bar
        QCOMPARE(rows(control)[0]["FLG_IMPRESSAO"], Json("T"));
        // With the document segment left empty the path still reaches the method, which prints
        // nothing and answers an empty list.
        QCOMPARE(client().localGet(QStringLiteral("/func_imprimirCozinhaDoc/T/0//1")).rawBody, QByteArray("[]"));
        QCOMPARE(client().localGet(QStringLiteral("/func_GetImpControle/T/COZINHA/") + document + QStringLiteral("/23")).rawBody,
                 QByteArray("[]"));

        // A second ticket for the same order (a start retried) gets its own document.
        QVERIFY(wrote(client().localPost(ticketPath, Json::array({Json::array({header}), Json::array({line("1001")})}))));
        // The order now points at the newer document, while the count below shows that both
        // tickets are kept.
        const QString second = textAt(rows(QStringLiteral("/func_GetMarketplacePedidos/T/*/(order_Id='ord-k')"))[0], "doc_vinc");
        QVERIFY(second != document);
        QCOMPARE(client().state()["local"]["counts"]["tickets"], Json(2));
    }

    // A print request that can't be met still answers 200; only the empty list tells it from an
    // accepted one.
    void printRequests_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("production order by order id") << QStringLiteral("/func_ImprimeCozinhaMarketplace/T/0/IFOOD/ord-p/1") << true;
        QTest::newRow("production order, unknown order") << QStringLiteral("/func_ImprimeCozinhaMarketplace/T/0/IFOOD/nope/1") << false;
        QTest::newRow("order copy") << QStringLiteral("/func_ImprimePedidoMarketplace/T/USB001/IFOOD/ord-p") << true;
        QTest::newRow("order copy, no printer chosen") << QStringLiteral("/func_ImprimePedidoMarketplace/T//IFOOD/ord-p") << false;
        QTest::newRow("order copy, unknown printer") << QStringLiteral("/func_ImprimePedidoMarketplace/T/LPT9/IFOOD/ord-p") << false;
        QTest::newRow("fiscal document not issued") << QStringLiteral("/func_ImprimeDanfeNfeDocumento/T/USB001/IFOOD/ABC") << false;
    }
    void printRequests()
    {
        QFETCH(QString, path);
        QFETCH(bool, accepted);
        // Each row starts from a reset sandbox, so the order that the accepted paths name has to
        // be written again.
        writeOrder(QStringLiteral("ord-p"));
        const HttpAnswer answer = client().localGet(path);
        QCOMPARE(answer.status, 200);
        QCOMPARE(answer.rawBody != "[]", accepted);
        // The sandbox records one print for an accepted request and none for a refused one, so an
        // answer can't claim a print that didn't happen.
        QCOMPARE(client().state()["local"]["prints"].size(), size_t(accepted ? 1 : 0));
        // A production order requested by order id is tracked under COZINHA_IFOOD with the order
        // id as its key, whereas a ticket is tracked under COZINHA with its document number.
        if (path.startsWith(QLatin1String("/func_ImprimeCozinhaMarketplace")) && accepted)
            QCOMPARE(rows(QStringLiteral("/func_GetImpControle/T/COZINHA_IFOOD/ord-p/23"))[0]["FLG_IMPRESSAO"], Json("T"));
    }

    void nfeCycle_data()
    {
        QTest::addColumn<QString>("outcome");
        QTest::newRow("issued") << QStringLiteral("C");
        QTest::newRow("rejected") << QStringLiteral("R");
        QTest::newRow("failed validation") << QStringLiteral("V");
    }
    void nfeCycle()
    {
        QFETCH(QString, outcome);
        // The outcome is set before the cart is submitted, and the status reads further down wait
        // for it.
        QCOMPARE(client().control("PUT", QStringLiteral("/settings"), Json{{"nfeOutcome", str(outcome)}}).status, 200);
        const QString cnpj = textAt(client().state()["registry"]["shop"], "cnpj");
        const QString cartId = QStringLiteral("A1B2C3D4E5F6G7H8J9K0L1M2N3P4Q5R6");
        const Json cart = {{"pedido", {{"id", str(cartId)}, {"numero", "4821"}, {"total_geral", 53.0}}},
                           {"itens", Json::array({{{"codigo", "1001"}, {"quantidade", "2"}}})},
                           {"forma_pag", Json::array({{{"id_forma", "3"}, {"valor_forma", "53.0"}}})},
                           {"json_config", Json::object()}};
        // Posts the same cart each time, so only the password varies between calls. The request
        // goes through send() with a full URL because the operator and password travel in the
        // query string, not in the body.
        auto submit = [&](const QString &password) {
            // "1234" in Base64 is "MTIzNA==": the "=" signs go percent-encoded.
            const QString query = QStringLiteral("?cod_fun=1&senha=") + formEncode(QString::fromLatin1(password.toUtf8().toBase64()));
            return client().send(HttpRequest::post(client().url(Sandbox::Local, QStringLiteral("/datasnap/rest/TZelmoFood/func_ReceberPedido/C/IFOOD") + cnpj + query))
                                     .header("Content-Type", "application/json")
                                     .header("Accept", "application/json")
                                     .header("authorization", client().localAuthorization())
                                     .json(cart));
        };
        // The order of these three matters. The wrong password comes first and must not use up the
        // cart id, or the next call would be refused as a repeat; the third call is refused for
        // exactly that reason.
        QVERIFY(!wrote(submit(QStringLiteral("0000"))));
        QVERIFY(wrote(submit(QStringLiteral("1234"))));
        QVERIFY(!wrote(submit(QStringLiteral("1234"))));   // the same cart twice

        const QString query = QStringLiteral("/func_ConsultarPedido/C/(id='") + cartId + QStringLiteral("')");
        // Each read moves the cycle forward: the first two report P and the third reports the
        // outcome. Another read of this cart added before this point would shift the sequence and
        // break the checks.
        QCOMPARE(rows(query)[0]["status_envio"], Json("P"));
        QCOMPARE(rows(query)[0]["status_envio"], Json("P"));
        const Json decided = rows(query)[0];
        QCOMPARE(decided["status_envio"], Json(str(outcome)));
        QCOMPARE(decided.size(), size_t(19));
        QVERIFY(!textAt(decided, "txt_resposta").isEmpty());
        const QString fiscalPrint = QStringLiteral("/func_ImprimeDanfeNfeDocumento/T/USB001/IFOOD/") + cartId;
        // Only an issued note has a document number, a 44-digit access key and something to print.
        // The other outcomes still carry a text in txt_resposta, but their document stays empty
        // and the fiscal print answers an empty list.
        if (outcome == QLatin1String("C")) {
            const QString document = textAt(decided, "cod_vnd_nota");
            QVERIFY(!document.isEmpty());
            QCOMPARE(textAt(decided, "nf_chave").size(), 44);
            // The note can also be found by its document number, here with a qualified column and
            // no parentheses.
            const Json byDocument = rows(QStringLiteral("/func_ConsultarPedido/C/nde.cod_vnd_nota = '") + document
                                         + QStringLiteral("' and status_envio = 'C'"));
            QCOMPARE(byDocument.size(), size_t(1));
            QCOMPARE(byDocument[0]["id"], Json(str(cartId)));
            QVERIFY(client().localGet(fiscalPrint).rawBody != "[]");
        } else {
            QVERIFY(textAt(decided, "cod_vnd_nota").isEmpty());
            QCOMPARE(client().localGet(fiscalPrint).rawBody, QByteArray("[]"));
        }
    }

    // With the outcome set to P the note stays pending however often it is asked for. Ten reads go
    // well past the third, at which nfeCycle gets its decision.
    void nfeNeverDecided()
    {
        QCOMPARE(client().control("PUT", QStringLiteral("/settings"), Json{{"nfeOutcome", "P"}}).status, 200);
        const QString cnpj = textAt(client().state()["registry"]["shop"], "cnpj");
        // Here the query is written already encoded: "4321" in Base64 is "NDMyMQ==", and each "="
        // becomes %3D. The cart has no total and no json_config, and it is accepted without them.
        const HttpAnswer sent = client().send(
            HttpRequest::post(client().url(Sandbox::Local, QStringLiteral("/datasnap/rest/TZelmoFood/func_ReceberPedido/C/IFOOD") + cnpj
                                                               + QStringLiteral("?cod_fun=2&senha=NDMyMQ%3D%3D")))
                .header("authorization", client().localAuthorization())
                .json({{"pedido", {{"id", "ZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZ1"}}}, {"itens", Json::array({{{"codigo", "1301"}}})},
                       {"forma_pag", Json::array({{{"id_forma", "4"}}})}}));
        QVERIFY(wrote(sent));
        for (int i = 0; i < 10; ++i)
            QCOMPARE(rows(QStringLiteral("/func_ConsultarPedido/C/(id='ZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZ1')"))[0]["status_envio"], Json("P"));
    }

    // An unknown name, a wrong mode letter and a wrong number of segments all give 404, as if the
    // method didn't exist. A known method called with the wrong HTTP verb gives 405 instead.
    void unknownMethodsAndArguments_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("status");
        QTest::newRow("unknown method") << QStringLiteral("/func_GetNada/T") << 404;
        QTest::newRow("wrong mode letter") << QStringLiteral("/func_GetImpressoras/C") << 404;
        QTest::newRow("read of a write method") << QStringLiteral("/func_PostMarketplacePedidos/T") << 405;
        // The same path with a final "/1" is a valid call in printRequests_data; without that
        // segment no method matches, so the unknown order "x" isn't even looked up.
        QTest::newRow("print with a missing segment") << QStringLiteral("/func_ImprimeCozinhaMarketplace/T/0/IFOOD/x") << 404;
    }
    void unknownMethodsAndArguments()
    {
        QFETCH(QString, path);
        QFETCH(int, status);
        QCOMPARE(client().localGet(path).status, status);
    }
};

// Runs the tests on a QCoreApplication, so no display is needed. The moc file is included below
// because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(SandboxLocalServerTest)
#include "tst_sandbox_localserver.moc"
