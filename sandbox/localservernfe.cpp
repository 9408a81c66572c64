// The local server's NF-e side: it receives a sale cart, keeps a submission record and
// moves it from undecided ("P") to the authority's answer after a few status queries.

#include "sandbox/localserver.h"

#include <QDateTime>
#include <QRegularExpression>

namespace zelmo::sandbox {

using net::ServerRequest;
using net::ServerResponse;

namespace {

// The 44-digit access key of an NF-e: state, year and month, CNPJ, model, series,
// number, emission type, a code and the modulo-11 check digit.
QString accessKey(const QString &cnpj, const QString &series, const QString &number)
{
    QString key = QStringLiteral("35") + QDateTime::currentDateTime().toString(QStringLiteral("yyMM"))
                  + cnpj.rightJustified(14, u'0').left(14) + QStringLiteral("55")
                  + series.rightJustified(3, u'0').left(3) + number.rightJustified(9, u'0').left(9)
                  + QStringLiteral("1") + randomDigits(8);
    int sum = 0, weight = 2;
    for (qsizetype i = key.size() - 1; i >= 0; --i) {
        sum += key.at(i).digitValue() * weight;
        weight = weight == 9 ? 2 : weight + 1;
    }
    const int rest = sum % 11;
    return key + QString::number(rest < 2 ? 0 : 11 - rest);
}

} // namespace

ServerResponse LocalServer::receiveCart(const QString &terminal, const ServerRequest &request)
{
    const Json *terminalRow = nullptr;
    for (const Json &t : m_store.nfeTerminals.rows())
        if (t["token"] == str(terminal))
            terminalRow = &t;
    if (!terminalRow)
        return writeRefused(QStringLiteral("terminal %1 não cadastrado").arg(terminal));

    const QString operatorCode = request.queryValue(QStringLiteral("cod_fun"));
    const QString password = QString::fromUtf8(QByteArray::fromBase64(request.queryValue(QStringLiteral("senha")).toLatin1(),
                                                                      QByteArray::AbortOnBase64DecodingErrors));
    bool operatorOk = false;
    for (const Json &o : m_store.operators.rows())
        operatorOk = operatorOk || (!operatorCode.isEmpty() && textOf(o["cod_func"]) == operatorCode
                                    && !password.isEmpty() && textOf(o["SENHA"]) == password);
    if (!operatorOk)
        return writeRefused(QStringLiteral("operador ou senha inválidos"));

    const std::optional<Json> cart = parseJson(request.body);
    if (!cart)
        return serverFailure(500, QStringLiteral("Corpo da requisição não é um JSON válido"));
    if (!cart->is_object() || !(*cart).contains("pedido") || !(*cart)["pedido"].is_object())
        return writeRefused(QStringLiteral("carrinho sem \"pedido\""));
    const Json &order = (*cart)["pedido"];
    const QString cartId = textAt(order, "id");
    if (!QRegularExpression(QStringLiteral("^[A-Z0-9]{32}$")).match(cartId).hasMatch())
        return writeRefused(QStringLiteral("id do carrinho inválido: \"%1\"").arg(cartId));
    if (!(*cart).contains("itens") || !(*cart)["itens"].is_array() || (*cart)["itens"].empty())
        return writeRefused(QStringLiteral("carrinho sem itens"));
    if (!(*cart).contains("forma_pag") || !(*cart)["forma_pag"].is_array() || (*cart)["forma_pag"].empty())
        return writeRefused(QStringLiteral("carrinho sem forma de pagamento"));
    for (const Json &item : (*cart)["itens"]) {
        const QString code = textAt(item, "codigo");
        bool known = false;
        for (const Json &p : m_store.products.rows())
            known = known || textOf(p["cod_prod"]) == code;
        if (!known)
            return writeRefused(QStringLiteral("produto %1 não cadastrado").arg(code));
    }
    for (const Json &r : m_store.nfeRecords.rows())
        if (r["id"] == str(cartId))
            return writeRefused(QStringLiteral("pedido %1 já recebido").arg(cartId));

    m_store.nfeRecords.insert({{"id", str(cartId)},
                               {"cod_vnd_nota", ""},
                               {"flg_tipo_documento", "NFE"},
                               {"cod_fun", str(operatorCode)},
                               {"seq_cxa", "1"},
                               {"data_emissao", str(QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")))},
                               {"data_resposta", ""},
                               {"nf_modelo", "55"},
                               {"nf_serie", (*terminalRow)["serie_nf"]},
                               {"nf_numero", ""},
                               {"nf_chave", ""},
                               {"status_envio", "P"},
                               {"txt_resposta", "Aguardando retorno da SEFAZ"},
                               {"flg_gerar_venda", "T"},
                               {"msg_interativa", ""},
                               {"chk_assinar", "T"},
                               {"chk_finalizado", "F"},
                               {"vlr_total", str(textAt(order, "total_geral"))}});
    m_store.nfeQueries[str(cartId)] = 0;
    m_store.carts.push_back(*cart);
    return writeDone();
}

void LocalServer::decide(Json &record)
{
    const QString outcome = m_store.nfeOutcome;
    if (outcome != QLatin1String("C") && outcome != QLatin1String("R") && outcome != QLatin1String("V"))
        return;   // the authority keeps it undecided
    record["status_envio"] = str(outcome);
    record["data_resposta"] = str(QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")));
    record["chk_finalizado"] = "T";
    if (outcome == QLatin1String("C")) {
        const QString number = QString::number(m_store.nextInvoice++);
        record["cod_vnd_nota"] = str(QString::number(m_store.nextSale++));
        record["nf_numero"] = str(number);
        QString cnpj = textOf(m_store.nfeTerminals.rows().empty() ? Json() : m_store.nfeTerminals.rows()[0]["token"]);
        cnpj.remove(QStringLiteral("IFOOD"));
        record["nf_chave"] = str(accessKey(cnpj, textOf(record["nf_serie"]), number));
        record["txt_resposta"] = "100 - Autorizado o uso da NF-e";
    } else if (outcome == QLatin1String("R")) {
        record["txt_resposta"] = "539 - Rejeição: Duplicidade de NF-e com diferença na Chave de Acesso";
    } else {
        record["txt_resposta"] = "225 - Rejeição: Falha no Schema XML do lote de NF-e";
    }
}

ServerResponse LocalServer::queryNfe(const QString &filter)
{
    const FilterParse parsed = parseFilter(filter);
    if (!parsed.ok())
        return serverFailure(500, QStringLiteral("Filtro inválido: %1").arg(parsed.error));
    QString error;
    const QList<qsizetype> hits = m_store.nfeRecords.matching(parsed.filter, &error);
    if (!error.isEmpty())
        return serverFailure(500, QStringLiteral("Filtro inválido: %1").arg(error));
    Json rows = Json::array();
    for (qsizetype i : hits) {
        Json &record = m_store.nfeRecords.rows()[i];
        if (record["status_envio"] == "P") {
            const std::string id = record["id"].get<std::string>();
            const int asked = m_store.nfeQueries.value(id, 0) + 1;
            m_store.nfeQueries[id] = asked;
            if (asked >= m_store.nfeQueriesBeforeDecision)
                decide(record);
        }
        rows.push_back(m_store.nfeRecords.render(record));
    }
    return jsonAnswer(rows);
}

} // namespace zelmo::sandbox
