#include "sandbox/localserver.h"

#include "sandbox/filterexpression.h"

#include <QDateTime>

namespace zelmo::sandbox {

using net::ServerRequest;
using net::ServerResponse;

ServerResponse writeDone()
{
    return jsonAnswer(Json{{"result", Json::array({"777"})}});
}

ServerResponse writeRefused(const QString &reason)
{
    return jsonAnswer(Json{{"result", Json::array({str(QStringLiteral("Erro: ") + reason)})}});
}

ServerResponse serverFailure(int status, const QString &reason)
{
    return jsonAnswer(Json{{"error", str(reason)}}, status);
}

LocalServer::LocalServer(LocalStore &store)
    : m_store(store)
{
}

QStringList LocalServer::splitSegments(const QString &path)
{
    QStringList segments;
    QString current;
    bool quoted = false;
    for (const QChar c : path) {
        if (c == u'\'')
            quoted = !quoted;
        if (c == u'/' && !quoted) {
            segments << current;
            current.clear();
        } else {
            current += c;
        }
    }
    segments << current;
    return segments;
}

bool LocalServer::authorized(const ServerRequest &request) const
{
    if (!request.hasHeader("authorization"))
        return false;
    const QByteArray expected =
        "Basic " + (m_store.username + QLatin1Char(':') + m_store.password).toUtf8().toBase64();
    QByteArray given = request.header("authorization").trimmed();
    // The order write sends the value followed by one comma; the server takes it.
    if (given.endsWith(','))
        given.chop(1);
    return given == expected;
}

ServerResponse LocalServer::handle(const ServerRequest &request)
{
    const QString base = QStringLiteral("/datasnap/rest/") + serverClass + QLatin1Char('/');
    const QString path = request.decodedPath();
    if (!path.startsWith(base))
        return serverFailure(404, QStringLiteral("Classe ou caminho não encontrado: %1").arg(path));
    if (!authorized(request))
        return serverFailure(401, QStringLiteral("Usuário ou senha inválidos"));
    const QStringList segments = splitSegments(path.mid(base.size()));
    const QString name = segments.value(0);

    if (name == QLatin1String("echostring") && request.method == "GET")
        return jsonAnswer(Json{{"result", Json::array({str(segments.value(1))})}});
    if (name == QLatin1String("getserverversion") && request.method == "GET")
        return jsonAnswer(Json{{"result", Json::array({str(m_store.serverVersion)})}});
    if (name == QLatin1String("savelogapi") && request.method == "POST")
        return saveLog(request.body);
    if (name.startsWith(QLatin1String("func_")))
        return function(request.method, name, segments.mid(1), request);
    return serverFailure(404, QStringLiteral("Método não encontrado: %1").arg(name));
}

ServerResponse LocalServer::function(const QByteArray &httpMethod, const QString &name, const QStringList &args,
                                     const ServerRequest &request)
{
    struct Read {
        const char *name;
        LocalTable LocalStore::*table;
    };
    static const Read reads[] = {
        {"func_GetMarketplaceConfig", &LocalStore::config},  {"func_GetProdutos", &LocalStore::products},
        {"func_GetMarketplaceProdutos", &LocalStore::links}, {"func_GetImpressoras", &LocalStore::printers},
        {"func_GetTefBandeiras", &LocalStore::brands},       {"func_GetNFeTerminal", &LocalStore::nfeTerminals},
        {"func_GetMarketplacePedidos", &LocalStore::orders}, {"func_GetMarketplacePedidosItens", &LocalStore::items},
        {"func_GetMarketplacePedidosPgto", &LocalStore::payments},
    };
    struct Write {
        const char *name;
        LocalTable LocalStore::*table;
    };
    static const Write writes[] = {
        {"func_PostMarketplaceConfig", &LocalStore::config},
        {"func_PostMarketplaceProdutos", &LocalStore::links},
        {"func_PostMarketplacePedidos", &LocalStore::orders},
        {"func_PostMarketplacePedidosItens", &LocalStore::items},
        {"func_PostMarketplacePedidosPgto", &LocalStore::payments},
    };
    const QString mode = args.value(0);
    const QStringList rest = args.mid(1);
    auto wrongMethod = [&] {
        return serverFailure(405, QStringLiteral("Método HTTP não aceito para %1").arg(name));
    };
    auto wrongArgs = [&] {
        return serverFailure(404, QStringLiteral("Parâmetros inválidos para %1").arg(name));
    };

    for (const Read &r : reads) {
        if (name != QLatin1String(r.name))
            continue;
        if (httpMethod != "GET")
            return wrongMethod();
        if (mode != QLatin1String("T") || rest.size() > 2)
            return wrongArgs();
        return read(m_store.*(r.table), rest.value(0), rest.value(1));
    }
    for (const Write &w : writes) {
        if (name != QLatin1String(w.name))
            continue;
        if (httpMethod != "POST")
            return wrongMethod();
        if (mode != QLatin1String("T") || !rest.isEmpty())
            return wrongArgs();
        return write(m_store.*(w.table), request.body);
    }
    if (name == QLatin1String("func_LoginFunc")) {
        if (httpMethod != "POST")
            return wrongMethod();
        return mode == QLatin1String("T") && rest.isEmpty() ? login(request.body) : wrongArgs();
    }
    if (name == QLatin1String("func_InserirComanda")) {
        if (httpMethod != "POST")
            return wrongMethod();
        return mode == QLatin1String("T") && rest.isEmpty() ? kitchenTicket(request.body) : wrongArgs();
    }
    if (name == QLatin1String("func_ReceberPedido")) {
        if (httpMethod != "POST")
            return wrongMethod();
        return mode == QLatin1String("C") && rest.size() == 1 ? receiveCart(rest.value(0), request) : wrongArgs();
    }
    if (name == QLatin1String("func_ConsultarPedido")) {
        if (httpMethod != "GET")
            return wrongMethod();
        return mode == QLatin1String("C") && rest.size() == 1 ? queryNfe(rest.value(0)) : wrongArgs();
    }
    if (httpMethod != "GET")
        return serverFailure(404, QStringLiteral("Método não encontrado: %1").arg(name));
    // Prints: ".../T/0/IFOOD/<order>/1", ".../T/0/<document>/1", ".../T/<port>/IFOOD/<order>",
    // ".../T/<port>/IFOOD/<record>", print control ".../T/<kind>/<key>/<code>".
    if (mode != QLatin1String("T"))
        return wrongArgs();
    if (name == QLatin1String("func_ImprimeCozinhaMarketplace"))
        return rest.size() == 4 && rest[0] == QLatin1String("0") && rest[1] == QLatin1String("IFOOD")
                       && rest[3] == QLatin1String("1")
                   ? printKitchenOrder(rest[2])
                   : wrongArgs();
    if (name == QLatin1String("func_imprimirCozinhaDoc"))
        return rest.size() == 3 && rest[0] == QLatin1String("0") && rest[2] == QLatin1String("1")
                   ? printKitchenDocument(rest[1])
                   : wrongArgs();
    if (name == QLatin1String("func_ImprimePedidoMarketplace"))
        return rest.size() == 3 && rest[1] == QLatin1String("IFOOD") ? printOrderCopy(rest[0], rest[2]) : wrongArgs();
    if (name == QLatin1String("func_ImprimeDanfeNfeDocumento"))
        return rest.size() == 3 && rest[1] == QLatin1String("IFOOD") ? printFiscalDocument(rest[0], rest[2])
                                                                     : wrongArgs();
    if (name == QLatin1String("func_GetImpControle"))
        return rest.size() == 3 ? printControl(rest[0], rest[1], rest[2]) : wrongArgs();
    return serverFailure(404, QStringLiteral("Método não encontrado: %1").arg(name));
}

ServerResponse LocalServer::read(LocalTable &table, const QString &columns, const QString &filter)
{
    const ColumnListParse columnList = parseColumnList(columns);
    if (!columnList.ok())
        return serverFailure(500, columnList.error);
    const FilterParse parsed = parseFilter(filter);
    if (!parsed.ok())
        return serverFailure(500, QStringLiteral("Filtro inválido: %1").arg(parsed.error));
    const TableSelect selected = table.select(columnList.columns, parsed.filter);
    if (!selected.ok())
        return serverFailure(500, QStringLiteral("Filtro inválido: %1").arg(selected.error));
    return jsonAnswer(selected.rows);
}

QString LocalServer::checkParent(const Json &row, const LocalTable &table) const
{
    if (&table != &m_store.items && &table != &m_store.payments)
        return QString();
    QString api, orderId, parent;
    for (const auto &[key, value] : row.items()) {
        const QString k = qstr(key).toLower();
        if (k == QLatin1String("api"))
            api = textOf(value);
        else if (k == QLatin1String("order_id"))
            orderId = textOf(value);
        else if (k == QLatin1String("item_id_principal"))
            parent = textOf(value);
    }
    bool orderFound = false;
    for (const Json &o : m_store.orders.rows())
        orderFound = orderFound || (o["api"] == str(api) && o["order_id"] == str(orderId));
    if (!orderFound)
        return QStringLiteral("pedido %1 não encontrado").arg(orderId);
    if (&table == &m_store.items && !parent.isEmpty()) {
        for (const Json &i : m_store.items.rows())
            if (i["api"] == str(api) && i["order_id"] == str(orderId) && i["item_id"] == str(parent)
                && i["item_id_principal"].is_null())
                return QString();
        return QStringLiteral("item principal %1 não encontrado no pedido %2").arg(parent, orderId);
    }
    return QString();
}

ServerResponse LocalServer::write(LocalTable &table, const QByteArray &body)
{
    const std::optional<Json> rows = parseJson(body);
    if (!rows)
        return serverFailure(500, QStringLiteral("Corpo da requisição não é um JSON válido"));
    if (!rows->is_array() || rows->empty())
        return writeRefused(QStringLiteral("o corpo deve ser uma lista de registros"));
    for (const Json &row : *rows) {
        QString reason = table.check(row);
        if (reason.isEmpty())
            reason = checkParent(row, table);
        if (!reason.isEmpty())
            return writeRefused(reason);
    }
    for (const Json &row : *rows) {
        table.upsert(row, [&](Json &fresh) {
            if (&table == &m_store.orders) {
                fresh["flg_status"] = "A";
                setPrintControl(QStringLiteral("COZINHA_IFOOD"), textOf(fresh["order_id"]), QStringLiteral("23"), false);
            }
        });
    }
    return writeDone();
}

ServerResponse LocalServer::login(const QByteArray &body)
{
    const std::optional<Json> json = parseJson(body);
    if (!json || !json->is_object())
        return serverFailure(500, QStringLiteral("Corpo da requisição não é um objeto JSON"));
    const QString code = textAt(*json, "cod_func");
    const QString password = textAt(*json, "senha");
    for (const Json &o : m_store.operators.rows())
        if (textOf(o["cod_func"]) == code && textOf(o["SENHA"]) == password && !code.isEmpty())
            return jsonAnswer(Json::array({m_store.operators.render(o)}));
    return jsonAnswer(Json::array());
}

ServerResponse LocalServer::saveLog(const QByteArray &body)
{
    const std::optional<Json> json = parseJson(body);
    if (!json || !json->is_object() || !(*json).contains("msg"))
        return writeRefused(QStringLiteral("registro de log inválido"));
    m_store.logLines.push_back({{"at", str(QDateTime::currentDateTime().toString(Qt::ISODateWithMs))},
                                {"api", str(textAt(*json, "api"))},
                                {"msg", str(textAt(*json, "msg"))}});
    return writeDone();
}

} // namespace zelmo::sandbox
