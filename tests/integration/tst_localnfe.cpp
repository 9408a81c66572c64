// Electronic invoices through the local server against a recording loopback server: the
// submission with the operator in its query, the submission record, the record of a sale
// document and the link of the document to its order.

#include "localserver/documentoeletronico.h"
#include "tst_localharness.h"

using namespace zelmo;
using namespace zelmo::test;
using nlohmann::ordered_json;

namespace {

// Written without spaces and in a fixed key order because the sent body is compared with it byte
// for byte. The text goes through ordered_json, which keeps the order of the keys; a plain json
// object would sort them.
const QByteArray cartText =
    R"({"itens":[{"cod_prod":"1020","qtde":2,"vlr_unit":"24.9"}],"forma_pag":[{"cod_bandeira":"4","valor":"49.8"}],)"
    R"("pedido":{"id":"9b1e7c0d2f4a4b6c8d0e1f2a3b4c5d6e","cod_fun":"7"},"json_config":{"serie":"2"}})";

// The positions of these header keys in the request, in order.
QList<qsizetype> headerPositions(const ServerRequest &request, const QList<QByteArray> &keys)
{
    QList<qsizetype> positions;
    for (const QByteArray &key : keys) {
        // Stays -1 when the key is missing or written in another case, as the comparison is exact.
        // The loop does not stop at a match, so the last of several equal keys counts.
        qsizetype at = -1;
        for (qsizetype i = 0; i < request.headers.size(); ++i)
            if (request.headers[i].first == key)
                at = i;
        positions << at;
    }
    return positions;
}

// True when no header is missing and the positions never go back: 0, 1, 4 passes, while 0, 4, 1
// and 0, -1, 4 fail.
bool inOrder(const QList<qsizetype> &positions)
{
    for (qsizetype i = 0; i < positions.size(); ++i)
        if (positions[i] < 0 || (i > 0 && positions[i] < positions[i - 1]))
            return false;
    return true;
}

} // namespace

// Each test sets one canned answer, runs one call and then looks at its result, the recorded
// request and the log lines. Rows with a refused connection skip the request checks because
// nothing reached the server.
class LocalNfeTest : public QObject {
    Q_OBJECT
private slots:
    void submission_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QByteArray>("query");
        QTest::addColumn<Answer>("answer");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("failure");   // the remote-log line of a failure
        // The senha value is the Base64 form of the password, then percent-encoded: Op3r@dor gives
        // T3AzckBkb3I=, and its equals sign becomes %3D.
        const QByteArray query = "cod_fun=7&senha=T3AzckBkb3I%3D";
        QTest::newRow("accepted") << "Op3r@dor" << query << Answer::json(200, R"({"result":["777"]})") << true << "";
        QTest::newRow("777 as a number is accepted too") << "Op3r@dor" << query << Answer::json(200, R"({"result":[777]})") << true << "";
        // Four bytes leave one over after the first group of three, hence two equals signs:
        // YWJjZA== is sent as YWJjZA%3D%3D.
        QTest::newRow("two padding signs, both encoded") << "abcd" << QByteArray("cod_fun=7&senha=YWJjZA%3D%3D") << Answer::json(200, R"({"result":["777"]})") << true << "";
        // These seven bytes give czNuaEA/Pg==, so the slash has to become %2F and the two equals
        // signs %3D.
        QTest::newRow("slash and plus of Base64 encoded") << "s3nh@?>" << QByteArray("cod_fun=7&senha=czNuaEA%2FPg%3D%3D")
                                                          << Answer::json(200, R"({"result":["777"]})") << true
                                                          << "";
        // Status 200 is not enough: the first result must be 777, and any other text counts as a
        // failure that is logged with the whole body.
        QTest::newRow("refused") << "Op3r@dor" << query << Answer::json(200, R"({"result":["Operador sem acesso"]})") << false
                                 << R"(Falha ao gravar documento eletrônico - STATUSCODE: 200 -  BODY: {"result":["Operador sem acesso"]})";
        QTest::newRow("server error") << "Op3r@dor" << query << Answer::json(500, R"({"result":["777"]})") << false
                                      << R"(Falha ao gravar documento eletrônico - STATUSCODE: 500 -  BODY: {"result":["777"]})";
        QTest::newRow("no answer in 15 s") << "Op3r@dor" << query << Answer::late(R"({"result":["777"]})")
                                           << false << "Falha ao gravar documento eletrônico - STATUSCODE: 408 -  BODY: TimeOut!";
        QTest::newRow("refused connection") << "Op3r@dor" << query << Answer::refused() << false
                                            << "Falha ao gravar documento eletrônico - STATUSCODE: 500 -  BODY: Error: ";
        // A bare 777 is not accepted; the code has to be inside a result list.
        QTest::newRow("not JSON") << "Op3r@dor" << query << Answer::json(200, "777") << false
                                  << "Falha ao gravar documento eletrônico - STATUSCODE: 200 -  BODY: 777";
    }
    void submission()
    {
        QFETCH(QString, password);
        QFETCH(QByteArray, query);
        QFETCH(Answer, answer);
        QFETCH(bool, ok);
        QFETCH(QString, failure);
        LocalHarness h;
        h.state.clienteCNPJ = "12345678000195";
        // The code and password of the operator go into the query as cod_fun and senha, while the
        // CNPJ ends the path after IFOOD.
        h.state.operatorCode = "7";
        h.state.operatorPassword = password;
        h.state.pravikData.orderCart = ordered_json::parse(cartText.toStdString());
        h.answer(answer);

        QCOMPARE(h.run(DocumentoEletronico::enviarNFE(h.ctx)), ok);
        // value() returns an empty string when the line is missing, so a short log fails the
        // comparison instead of reading past the end of the list.
        QCOMPARE(h.remoteLog.lines.value(0), QString("Gerando Documento Eletrônico - 9b1e7c0d2f4a4b6c8d0e1f2a3b4c5d6e"));
        QCOMPARE(h.remoteLog.lines.value(1), "SEND BODY - " + QString::fromUtf8(cartText));
        // Success leaves the two lines above and nothing more; a failure adds exactly one.
        QCOMPARE(h.remoteLog.lines.size(), failure.isEmpty() ? 2 : 3);
        if (!failure.isEmpty())
            QVERIFY2(h.remoteLog.lines[2].startsWith(failure), qPrintable(h.remoteLog.lines[2]));
        // Neither the password nor its Base64 form anywhere in what was logged.
        const QString encoded = QString::fromLatin1(password.toUtf8().toBase64());
        // The search for "senha=" is needed as well: in a logged URL the padding would read %3D,
        // and the plain Base64 text would not match it.
        for (const QString &line : h.console + h.remoteLog.lines)
            QVERIFY2(!line.contains(password) && !line.contains(encoded) && !line.contains("senha="), qPrintable(line));
        if (answer.kind == Answer::Refused)
            return;
        const ServerRequest request = h.last();
        QVERIFY(isLocalRequest(request, "POST", "/func_ReceberPedido/C/IFOOD12345678000195"));
        // Compares the raw query, which proves the percent-encoding; the next check reads the
        // decoded value and must get the plain Base64 text back.
        QCOMPARE(request.query, query);
        QCOMPARE(request.queryValue("senha"), encoded);
        QCOMPARE(request.body, cartText);
        QCOMPARE(request.header("Content-Type"), QByteArray("application/json"));
        QCOMPARE(request.header("Accept"), QByteArray("application/json"));
        // The order of the headers matters here, not just their presence.
        QVERIFY(inOrder(headerPositions(request, {"Content-Type", "Accept", "authorization"})));
    }

    void submissionRecord_data()
    {
        QTest::addColumn<QString>("cartId");
        QTest::addColumn<Answer>("answer");
        // The status, a space and the sale number. A record without a number therefore ends in a
        // space, as in "P ".
        QTest::addColumn<QString>("state");   // "<none>" for no record
        QTest::newRow("issued") << "9b1e" << Answer::json(200, "[" + localFixture("nfe_record.json") + "]") << "C 100233";
        QTest::newRow("undecided") << "9b1e" << Answer::json(200, R"([{"id":"9b1e","status_envio":"P"}])") << "P ";
        // The first record wins, even though the second one is already concluded and has a number.
        QTest::newRow("first of several") << "9b1e" << Answer::json(200, R"([{"status_envio":"R"},{"status_envio":"C","cod_vnd_nota":"1"}])")
                                          << "R ";
        QTest::newRow("no record yet") << "9b1e" << Answer::json(200, "[]") << "<none>";
        QTest::newRow("server error") << "9b1e" << Answer::json(500, R"([{"status_envio":"C"}])") << "<none>";
        QTest::newRow("refused") << "9b1e" << Answer::refused() << "<none>";
        QTest::newRow("not JSON") << "9b1e" << Answer::json(200, "C") << "<none>";
        // The id goes between single quotes in the filter, so 9b'1e would give (id='9b'1e') and
        // end the text too early. The canned answer is a good one, so the missing record can only
        // come from the id being turned down.
        QTest::newRow("quote in the cart id: nothing sent") << "9b'1e" << Answer::json(200, R"([{"status_envio":"C"}])") << "<none>";
    }
    void submissionRecord()
    {
        QFETCH(QString, cartId);
        QFETCH(Answer, answer);
        QFETCH(QString, state);
        LocalHarness h;
        h.answer(answer);
        const auto record = h.run(DocumentoEletronico::consultaNFE(h.ctx, cartId));
        QCOMPARE(record ? record->status_envio + " " + record->cod_vnd_nota : QString("<none>"), state);
        if (cartId.contains('\'')) {
            QCOMPARE(h.requestCount(), 0);
            return;
        }
        if (answer.kind == Answer::Refused)
            return;
        // The id can be written out because each row that gets this far uses 9b1e. Quotes,
        // parentheses and the equals sign travel unencoded.
        QVERIFY(isLocalRequest(h.last(), "GET", "/func_ConsultarPedido/C/(id='9b1e')"));
        QVERIFY(inOrder(headerPositions(h.last(), {"Content-Type", "Accept", "authorization"})));
        // The status and raw body are printed for failed answers too, such as the 500 row.
        QVERIFY(h.console.contains(QStringLiteral("%1 %2").arg(answer.status).arg(QString::fromUtf8(answer.body))));
    }

    void documentRecord_data()
    {
        QTest::addColumn<Answer>("answer");
        QTest::addColumn<QString>("id");   // "<blank>" for a record without id
        // Here the last record is taken, unlike consultaNFE, which takes the first.
        QTest::newRow("the later of two concluded records")
            << Answer::json(200, R"([{"id":"first","status_envio":"C"},{"id":"second","status_envio":"C"}])")
            << "second";
        QTest::newRow("none") << Answer::json(200, "[]") << "<blank>";
        QTest::newRow("server error") << Answer::json(500, R"([{"id":"x"}])") << "<blank>";
        QTest::newRow("refused") << Answer::refused() << "<blank>";
        QTest::newRow("not JSON") << Answer::json(200, "x") << "<blank>";
        // A number where text is expected gives a blank record, and no exception reaches the
        // caller.
        QTest::newRow("a record of the wrong kind") << Answer::json(200, R"([{"id":3}])") << "<blank>";
    }
    void documentRecord()
    {
        QFETCH(Answer, answer);
        QFETCH(QString, id);
        LocalHarness h;
        h.answer(answer);
        const CarrinhoNFE record = h.run(getNFEFromDoc(h.ctx, "100233"));
        QCOMPARE(record.id.value_or("<blank>"), id);
        // A failure must return a wholly default record, not one that is partly filled in.
        if (id == "<blank>")
            QCOMPARE(record, CarrinhoNFE{});
        // In this filter the spaces are sent as %20, while the quotes and equals signs stay as
        // they are.
        if (answer.kind != Answer::Refused)
            QVERIFY(isLocalRequest(h.last(), "GET", "/func_ConsultarPedido/C/nde.cod_vnd_nota%20=%20'100233'%20and%20status_envio%20=%20'C'"));
    }

    void orderLink_data()
    {
        QTest::addColumn<QString>("flag");
        QTest::addColumn<QString>("document");   // "-" for none
        QTest::addColumn<Answer>("answer");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("logLine");
        QTest::newRow("issued: linked to the sale") << "V" << "100233" << Answer::json(200, R"({"result":["777"]})")
                                                    << R"([{"api":"ifood","order_id":"o-1","flg_vinc":"V","doc_vinc":"100233"}])" << "";
        // Without a document the key is still sent, with a JSON null instead of an empty string or
        // a left-out field.
        QTest::newRow("rejected: document null") << "R" << "-" << Answer::json(200, R"({"result":["777"]})")
                                                 << R"([{"api":"ifood","order_id":"o-1","flg_vinc":"R","doc_vinc":null}])" << "";
        // A line is logged only when the server answers 200 with a result other than 777; the 500
        // in the next row leaves the log empty.
        QTest::newRow("refused write is logged") << "V" << "1" << Answer::json(200, R"({"result":["0"]})")
                                                 << R"([{"api":"ifood","order_id":"o-1","flg_vinc":"V","doc_vinc":"1"}])"
                                                 << "Erro ao atualizar o documento do Pedido\nSTATUS CODE  = 200\nRESPONSE BODY = "
                                                    R"({"result":["0"]})";
        QTest::newRow("server error is not") << "V" << "1" << Answer::json(500, "x")
                                             << R"([{"api":"ifood","order_id":"o-1","flg_vinc":"V","doc_vinc":"1"}])" << "";
    }
    void orderLink()
    {
        QFETCH(QString, flag);
        QFETCH(QString, document);
        QFETCH(Answer, answer);
        QFETCH(QString, body);
        QFETCH(QString, logLine);
        LocalHarness h;
        h.answer(answer);
        const std::optional<QString> doc = document == "-" ? std::nullopt : std::optional<QString>(document);
        h.run(postUpdateOrderDoc(h.ctx, "o-1", flag, doc));
        QVERIFY(isLocalRequest(h.last(), "POST", "/func_PostMarketplacePedidos/T"));
        QCOMPARE(bodyText(h.last()), body);
        // Compares the whole list, so an extra line fails the test just as a missing one does.
        QCOMPARE(h.remoteLog.lines, logLine.isEmpty() ? QStringList() : QStringList{logLine});
    }

    // Covers a text id, a cart without pedido, which gives an empty string and no error, and a
    // numeric id, which is turned into text: 42 becomes "42".
    void cartIdOfTheCart()
    {
        QCOMPARE(cartId(ordered_json::parse(cartText.toStdString())), QString("9b1e7c0d2f4a4b6c8d0e1f2a3b4c5d6e"));
        QCOMPARE(cartId(ordered_json::object()), QString());
        QCOMPARE(cartId(ordered_json::parse(R"({"pedido":{"id":42}})")), QString("42"));
    }
};

// The .moc include that follows is needed because the Q_OBJECT class is defined in this source
// file and not in a header.
QTEST_GUILESS_MAIN(LocalNfeTest)
#include "tst_localnfe.moc"
