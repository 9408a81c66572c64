/*
 * Posts two kinds of iFood row to the local server: the link between an iFood product and a local
 * product code, and a corrected code for an order line already stored. Each function has a helper
 * that builds its body as an array holding one row, then sends it through the shared HTTP client.
 * The product write reports its outcome to the caller, while the order line correction returns
 * nothing.
 */
#include "localserver/marketplaceprodutolocal.h"

#include "core/log.h"
#include "core/textforms.h"
#include "localserver/localserverlink.h"

namespace zelmo {

using nlohmann::ordered_json;

namespace {

// Optional keys are left out rather than sent empty. The price is tested for presence, not for
// value, so a price of 0 is still sent, and it travels as text, not as a JSON number.
ordered_json productLinkRows(const QString &id, const QString &name, const QString &code, const std::optional<double> &price,
                             const QString &ean, const QString &itemPeso)
{
    ordered_json row = ordered_json::object();
    row["api"] = "ifood";
    row["id_produto"] = id.toStdString();
    if (!name.isEmpty())
        row["descricao"] = name.toStdString();
    if (!code.isEmpty())
        row["cod_prod"] = code.toStdString();
    if (price)
        row["vlr_preco_market"] = realText(*price).toStdString();
    if (!itemPeso.isEmpty())
        row["peso"] = itemPeso.toStdString();
    if (!ean.isEmpty())
        row["ean"] = ean.toStdString();
    return ordered_json::array({row});
}

// The parent's id is what marks the row as an option; without it the key is absent and the row
// stands for an item. The other keys are sent even when their text is empty.
ordered_json codPdvRows(const QString &orderId, const QString &lineId, const QString &code,
                        const std::optional<QString> &parentLineId, const QString &itemCode)
{
    ordered_json row = ordered_json::object();
    row["api"] = "ifood";
    row["order_id"] = orderId.toStdString();
    row["item_id"] = lineId.toStdString();
    row["cod_pdv"] = code.toStdString();
    if (parentLineId)
        row["item_id_principal"] = parentLineId->toStdString();
    row["item_code"] = itemCode.toStdString();
    return ordered_json::array({row});
}

} // namespace

QCoro::Task<bool> postMarketplaceProdutoLocal(Context &ctx, QString id, QString name, QString code,
                                              std::optional<double> price, QString ean, QString itemPeso)
{
    // Kept in a variable because the same body is used twice, for the request and for the console
    // line after the answer.
    const ordered_json body = productLinkRows(id, name, code, price, ean, itemPeso);
    HttpRequest request = localserver::post(ctx.state, QStringLiteral("/func_PostMarketplaceProdutos/T"));
    request.json(body).withTimeout(timeouts::medium10s, QStringLiteral("timeout"));
    const HttpAnswer answer = co_await ctx.http.send(std::move(request));
    consoleLine(localserver::jsonText(body));
    consoleLine(QStringLiteral("%1 %2").arg(answer.status).arg(answer.body));
    if (localserver::written(answer)) {
        consoleLine(QStringLiteral("PRODUTO GRAVADO COM SUCESSO"));
        co_return true;
    }
    // The body is appended after arg() has run, so a "%1" inside the server's text is not taken
    // for a placeholder.
    const QString line = QStringLiteral("(postMarketplaceProduct) StatusCode: %1. body: ").arg(answer.status) + answer.body;
    co_await ctx.log(line);
    co_return false;
}

QCoro::Task<void> postUpdateCodPdv(Context &ctx, QString orderId, QString lineId, QString code,
                                   std::optional<QString> parentLineId, QString itemCode)
{
    const QString announce = QStringLiteral("-Atualizando código na base de dados local.");
    co_await ctx.log(announce);
    HttpRequest request = localserver::post(ctx.state, QStringLiteral("/func_PostMarketplacePedidosItens/T"));
    request.json(codPdvRows(orderId, lineId, code, parentLineId, itemCode));
    const HttpAnswer answer = co_await ctx.http.send(std::move(request));
    // A substitute answer carries the transport error in its body. It goes to the console, and the
    // caller gets no result to act on.
    if (answer.substitute)
        consoleLine(QStringLiteral("--Error: ") + answer.body);
}

} // namespace zelmo
