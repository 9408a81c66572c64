#include "localserver/orderwrites.h"

#include "core/records/localorderrows.h"
#include "localserver/localserverlink.h"

namespace zelmo {

using nlohmann::ordered_json;

namespace {

const QString ordersPath = QStringLiteral("/func_PostMarketplacePedidos/T");
const QString itemsPath = QStringLiteral("/func_PostMarketplacePedidosItens/T");

HttpRequest postRow(const AppState &state, const QString &path, const ordered_json &row)
{
    HttpRequest request = localserver::post(state, path);
    request.json(ordered_json::array({row}));
    return request;
}

// The order row's write: its authorization value ends in a comma, as the local server
// has always been sent it on this function.
HttpRequest orderRowRequest(const AppState &state, const ordered_json &row)
{
    HttpRequest request = HttpRequest::post(localserver::url(state, ordersPath));
    request.header("authorization", localserver::authorizationValue(state) + ',')
        .json(ordered_json::array({row}))
        .withTimeout(timeouts::medium10s, QStringLiteral("Timeout"))
        .onTransportError(QStringLiteral("Erro: "));
    return request;
}

// What went wrong on the way: the transport error of a substitute answer, or a 200 answer
// that is not an object with a "result" list. Empty when the answer was read.
QString failureOnTheWay(const HttpAnswer &answer)
{
    if (answer.substitute)
        return answer.body;
    if (answer.status == 200 && localserver::writeOutcome(answer) == localserver::WriteOutcome::Unreadable)
        return QStringLiteral("resposta ilegível: ") + answer.body;
    return QString();
}

QCoro::Task<bool> postLine(Context &ctx, QString lineId, bool option, ordered_json row)
{
    const QString kind = option ? QStringLiteral("OPTION ITEM") : QStringLiteral("ITEM");
    const HttpAnswer answer = co_await ctx.http.send(
        postRow(ctx.state, itemsPath, row).withTimeout(timeouts::medium10s, QStringLiteral("timeout")));
    if (answer.status != 200) {
        const QString line = QStringLiteral("StatusCode: %1. Resposta do Servidor: ").arg(answer.status) + answer.body;
        co_await ctx.log(line);
        co_return false;
    }
    switch (localserver::writeOutcome(answer)) {
    case localserver::WriteOutcome::Written:
        co_await ctx.log(kind + QStringLiteral(" \"") + lineId + QStringLiteral("\" GRAVADO COM SUCESSO. Resposta do Servidor: ")
                         + answer.body);
        co_return true;
    case localserver::WriteOutcome::Refused:
        co_await ctx.log(QStringLiteral("Resposta do Servidor: ") + answer.body);
        co_return false;
    case localserver::WriteOutcome::Unreadable:
        break;
    }
    co_await ctx.log(QStringLiteral("FALHA AO GRAVAR ") + kind + QStringLiteral(": \"") + lineId
                     + QStringLiteral("\". ERROR: resposta ilegível: ") + answer.body);
    co_return false;
}

} // namespace

QCoro::Task<bool> postMarketplacePedidos(Context &ctx, MarketPlaceEvents event, MarketplaceOrder order)
{
    co_await ctx.log(QStringLiteral("Gravando pedido de NUMERO ") + order.displayId.value_or(QString()) + QStringLiteral(" / ID ")
                     + order.id.value_or(QString()));
    if (!order.createdAt || order.createdAt->isEmpty()) {
        co_await ctx.log(QStringLiteral("Falha ao gravar pedido. ERROR: pedido sem data de criação"));
        co_return false;
    }
    const ordered_json row = LocalOrderRows::orderRow(order, event.code.value_or(QString()));
    const HttpAnswer answer = co_await ctx.http.send(orderRowRequest(ctx.state, row));
    if (localserver::written(answer)) {
        co_await ctx.log(QStringLiteral("Gravado com sucesso."));
        co_return true;
    }
    co_await ctx.log(QStringLiteral("Falha ao gravar pedido. ERROR: ") + answer.body);
    co_return false;
}

QCoro::Task<bool> postOrderPgto(Context &ctx, MarketplaceOrder order)
{
    const HttpAnswer answer = co_await ctx.http.send(
        postRow(ctx.state, QStringLiteral("/func_PostMarketplacePedidosPgto/T"), LocalOrderRows::paymentRow(order)));
    const QString error = failureOnTheWay(answer);
    if (!error.isEmpty()) {
        if (ctx.dialogs)
            co_await ctx.dialogs->warning(paymentWriteFailedMessage + error);
        co_return false;
    }
    co_return localserver::written(answer);
}

QCoro::Task<bool> postMarketplacePedidosItens(Context &ctx, MarketPlaceEvents event, QString orderId,
                                              MarketPlaceOrderItens item)
{
    return postLine(ctx, item.uniqueId, false, LocalOrderRows::itemRow(event.code.value_or(QString()), orderId, item));
}

QCoro::Task<bool> postMarketplaceOptionItens(Context &ctx, QString orderId, MarketPlaceOrderItens item,
                                             MarketPlaceItemOptions option)
{
    return postLine(ctx, option.id.value_or(QString()), true, LocalOrderRows::optionRow(orderId, item, option));
}

QCoro::Task<bool> updateMarketplacePedidos(Context &ctx, MarketPlaceEvents event)
{
    const QString orderId = event.orderId.value_or(QString());
    const QString code = event.code.value_or(QString());
    co_await ctx.log(QStringLiteral("Atualizando status do pedido ") + orderId + QStringLiteral(" para ") + code);
    const HttpAnswer answer = co_await ctx.http.send(
        postRow(ctx.state, ordersPath, LocalOrderRows::statusRow(orderId, code, event.cancelOrigin)));
    const QString error = failureOnTheWay(answer);
    if (!error.isEmpty()) {
        co_await ctx.log(QStringLiteral("Falha ao atualizar pedido. ERROR: ") + error);
        if (ctx.dialogs)
            co_await ctx.dialogs->warning(statusWriteFailedMessage + error);
        co_return false;
    }
    if (!localserver::written(answer))
        co_return false;
    co_await ctx.log(QStringLiteral("Atualizando com sucesso"));
    co_return true;
}

QCoro::Task<bool> postUpdateOrderStatus(Context &ctx, QString orderId, QString status)
{
    const HttpAnswer answer = co_await ctx.http.send(postRow(ctx.state, ordersPath, LocalOrderRows::statusRow(orderId, status)));
    if (answer.status == 200) {
        if (localserver::writeOutcome(answer) == localserver::WriteOutcome::Written)
            co_return true;
        co_await ctx.log(QStringLiteral("Error - body: ") + answer.body);
        co_return false;
    }
    const QString line = QStringLiteral("Error - statusCode: %1, body: ").arg(answer.status) + answer.body;
    co_await ctx.log(line);
    co_return false;
}

} // namespace zelmo
