// The local server's kitchen tickets and print requests.

#include "sandbox/localserver.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

namespace zelmo::sandbox {

using net::ServerResponse;

namespace {

const char *headerKeys[] = {"NUM_COMANDA", "DATA", "HORA", "OBS", "CHK_BAIXA", "COD_LOJA",
                            "FLG_TIPO_DOC", "ORDER_ID", "API", "CNPJ_CPF"};
const char *lineKeys[] = {"NUM_COMANDA", "DATA", "HORA", "CHK_BAIXA", "COD_LOJA", "COD_PROD",
                          "CHK_PRECO_COMANDA", "ACRESCIMO", "obs", "VLR_QTDE", "VLR_PRECO", "VLR_TOTAL"};

QString missingKey(const Json &object, const char *const *keys, size_t count)
{
    for (size_t i = 0; i < count; ++i)
        if (!object.contains(keys[i]) || !object[keys[i]].is_string())
            return QString::fromLatin1(keys[i]);
    return QString();
}

// The kitchen sector of a product: drinks go to the bar, the rest to the kitchen.
QString sectorOf(const QString &code)
{
    return code.startsWith(QLatin1String("13")) ? QStringLiteral("BAR") : QStringLiteral("COZINHA");
}

} // namespace

bool LocalServer::knownPort(const QString &port) const
{
    for (const Json &p : m_store.printers.rows())
        if (!port.isEmpty() && textOf(p["PORTA_IMPRESSAO"]) == port)
            return true;
    return false;
}

void LocalServer::recordPrint(const QString &kind, const QString &port, const QString &key)
{
    m_store.prints.push_back({{"at", str(QDateTime::currentDateTime().toString(Qt::ISODateWithMs))},
                              {"kind", str(kind)},
                              {"port", str(port)},
                              {"key", str(key)}});
}

void LocalServer::setPrintControl(const QString &kind, const QString &key, const QString &code, bool printed)
{
    for (Json &row : m_store.printControl.rows()) {
        if (row["TIPO"] == str(kind) && row["CHAVE"] == str(key) && row["CODIGO"] == str(code)) {
            if (printed) {
                row["FLG_IMPRESSAO"] = "T";
                row["DATA_IMPRESSAO"] = str(QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")));
            }
            return;
        }
    }
    m_store.printControl.insert(
        {{"TIPO", str(kind)},
         {"CHAVE", str(key)},
         {"CODIGO", str(code)},
         {"FLG_IMPRESSAO", printed ? "T" : "F"},
         {"DATA_IMPRESSAO",
          printed ? Json(str(QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")))) : Json()}});
}

ServerResponse LocalServer::kitchenTicket(const QByteArray &body)
{
    const std::optional<Json> json = parseJson(body);
    if (!json)
        return serverFailure(500, QStringLiteral("Corpo da requisição não é um JSON válido"));
    if (!json->is_array() || json->size() != 2 || !(*json)[0].is_array() || !(*json)[1].is_array()
        || (*json)[0].size() != 1 || !(*json)[0][0].is_object())
        return writeRefused(QStringLiteral("a comanda deve ser uma lista com o cabeçalho e a lista de itens"));
    const Json &header = (*json)[0][0];
    const Json &lines = (*json)[1];
    if (const QString key = missingKey(header, headerKeys, std::size(headerKeys)); !key.isEmpty())
        return writeRefused(QStringLiteral("campo %1 ausente no cabeçalho da comanda").arg(key));
    if (!QDate::fromString(textAt(header, "DATA"), QStringLiteral("dd/MM/yyyy")).isValid()
        || !QTime::fromString(textAt(header, "HORA"), QStringLiteral("HH:mm")).isValid())
        return writeRefused(QStringLiteral("data ou hora inválida na comanda"));
    bool numberOk = false;
    textAt(header, "NUM_COMANDA").toLongLong(&numberOk);
    if (!numberOk)
        return writeRefused(QStringLiteral("número de comanda inválido"));
    if (lines.empty())
        return writeRefused(QStringLiteral("comanda sem itens"));
    for (const Json &line : lines) {
        if (!line.is_object())
            return writeRefused(QStringLiteral("item da comanda não é um objeto"));
        if (const QString key = missingKey(line, lineKeys, std::size(lineKeys)); !key.isEmpty())
            return writeRefused(QStringLiteral("campo %1 ausente em um item da comanda").arg(key));
        for (const char *key : {"VLR_QTDE", "VLR_PRECO", "VLR_TOTAL", "ACRESCIMO"})
            if (canonicalNumber(textAt(line, key)).isEmpty())
                return writeRefused(QStringLiteral("valor inválido em %1: \"%2\"").arg(QLatin1String(key), textAt(line, key)));
        const QString code = textAt(line, "COD_PROD");
        bool known = false;
        for (const Json &p : m_store.products.rows())
            known = known || textOf(p["cod_prod"]) == code;
        if (!known)
            return writeRefused(QStringLiteral("produto %1 não cadastrado").arg(code));
    }
    const QString orderId = textAt(header, "ORDER_ID");
    Json *order = m_store.order(orderId);
    if (!order)
        return writeRefused(QStringLiteral("pedido %1 não encontrado").arg(orderId));

    const QString document = QString::number(m_store.nextDocument++);
    m_store.tickets.push_back({{"documento", str(document)},
                               {"NUM_COMANDA", header["NUM_COMANDA"]},
                               {"ORDER_ID", str(orderId)},
                               {"receivedAt", str(QDateTime::currentDateTime().toString(Qt::ISODateWithMs))},
                               {"header", header},
                               {"lines", lines}});
    (*order)["doc_vinc"] = str(document);
    setPrintControl(QStringLiteral("COZINHA"), document, QStringLiteral("3"), false);
    return writeDone();
}

ServerResponse LocalServer::printKitchenOrder(const QString &orderId)
{
    if (orderId.isEmpty() || !m_store.order(orderId))
        return jsonAnswer(Json::array());
    QStringList sectors;
    for (const Json &row : m_store.items.rows())
        if (row["order_id"] == str(orderId) && !sectors.contains(sectorOf(textOf(row["cod_pdv"]))))
            sectors << sectorOf(textOf(row["cod_pdv"]));
    if (sectors.isEmpty())
        sectors << QStringLiteral("COZINHA");
    recordPrint(QStringLiteral("ORDEM_PRODUCAO_IFOOD"), QString(), orderId);
    setPrintControl(QStringLiteral("COZINHA_IFOOD"), orderId, QStringLiteral("23"), true);
    Json answer = Json::array();
    for (const QString &sector : sectors)
        answer.push_back({{"setor", str(sector)}, {"status", "OK"}, {"mensagem", "Ordem de produção enviada"}});
    return jsonAnswer(answer);
}

ServerResponse LocalServer::printKitchenDocument(const QString &document)
{
    const Json *ticket = nullptr;
    for (const Json &t : m_store.tickets)
        if (!document.isEmpty() && t["documento"] == str(document))
            ticket = &t;
    if (!ticket)
        return jsonAnswer(Json::array());
    QStringList sectors;
    for (const Json &line : (*ticket)["lines"])
        if (!sectors.contains(sectorOf(textAt(line, "COD_PROD"))))
            sectors << sectorOf(textAt(line, "COD_PROD"));
    recordPrint(QStringLiteral("ORDEM_PRODUCAO_COMANDA"), QString(), document);
    setPrintControl(QStringLiteral("COZINHA"), document, QStringLiteral("3"), true);
    Json answer = Json::array();
    for (const QString &sector : sectors)
        answer.push_back({{"setor", str(sector)}, {"status", "OK"}, {"mensagem", "Ordem de produção enviada"}});
    return jsonAnswer(answer);
}

ServerResponse LocalServer::printOrderCopy(const QString &port, const QString &orderId)
{
    if (!knownPort(port) || orderId.isEmpty() || !m_store.order(orderId))
        return jsonAnswer(Json::array());
    recordPrint(QStringLiteral("ESPELHO"), port, orderId);
    return jsonAnswer(Json::array({{{"porta", str(port)}, {"status", "OK"}, {"mensagem", "Espelho do pedido enviado"}}}));
}

ServerResponse LocalServer::printFiscalDocument(const QString &port, const QString &recordId)
{
    if (!knownPort(port) || recordId.isEmpty())
        return jsonAnswer(Json::array());
    for (const Json &record : m_store.nfeRecords.rows()) {
        if (record["id"] == str(recordId) && record["status_envio"] == "C") {
            recordPrint(QStringLiteral("DANFE"), port, recordId);
            return jsonAnswer(Json::array({{{"porta", str(port)}, {"status", "OK"}, {"mensagem", "DANFE enviada"}}}));
        }
    }
    return jsonAnswer(Json::array());
}

ServerResponse LocalServer::printControl(const QString &kind, const QString &key, const QString &code)
{
    Json rows = Json::array();
    for (const Json &row : m_store.printControl.rows())
        if (row["TIPO"] == str(kind) && row["CHAVE"] == str(key) && row["CODIGO"] == str(code))
            rows.push_back(m_store.printControl.render(row));
    return jsonAnswer(rows);
}

} // namespace zelmo::sandbox
