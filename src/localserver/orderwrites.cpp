/*
 * Writes iFood orders to the local server: the order row, the payment row, item and option rows,
 * and later status changes. The LocalOrderRows builders turn an order or event into JSON, the
 * helpers here wrap that in a one-element array and post it, and localserver::written decides the
 * returned bool. How a failure is reported differs by function: some write to the remote log, the
 * payment write warns the user, and updateMarketplacePedidos does both when the request fails on
 * the way.
 */
#include "localserver/orderwrites.h"

#include "core/records/localorderrows.h"
#include "localserver/localserverlink.h"

// Coroutines here await only named values: temporaries inside a co_await expression are
// destroyed twice by this compiler (g++ 12).

namespace zelmo {

using nlohmann::ordered_json;

namespace {

// Shared by the intake row and the later status rows, which therefore reach the same server
// function.
const QString ordersPath = QStringLiteral("/func_PostMarketplacePedidos/T");
const QString itemsPath = QStringLiteral("/func_PostMarketplacePedidosItens/T");

// Sets neither a time limit nor an error prefix; a caller that wants them adds them to the
// returned request, as postLine does.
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
    // Built from the plain HttpRequest::post, not localserver::post, because the authorization
    // header is set by hand here.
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
    // Checked first because the body of a substitute answer is the transport error, not something
    // the server said.
    if (answer.substitute)
        return answer.body;
    if (answer.status == 200 && localserver::writeOutcome(answer) == localserver::WriteOutcome::Unreadable)
        return QStringLiteral("resposta ilegível: ") + answer.body;
    // Also reached by a status other than 200 and by a refused write, so an empty text does not
    // mean success. Callers still have to ask localserver::written.
    return QString();
}

// The remote-log line for the answer to one item or option row.
QString lineOutcome(const HttpAnswer &answer, const QString &kind, const QString &lineId)
{
    if (answer.status != 200)
        return QStringLiteral("StatusCode: %1. Resposta do Servidor: ").arg(answer.status) + answer.body;
    // Only a 200 answer is searched for a write outcome. Kind "ITEM" with id "7" and outcome
    // Written gives a line starting ITEM "7" GRAVADO COM SUCESSO; Unreadable leaves the switch for
    // the failure line below.
    switch (localserver::writeOutcome(answer)) {
    case localserver::WriteOutcome::Written:
        return kind + QStringLiteral(" \"") + lineId + QStringLiteral("\" GRAVADO COM SUCESSO. Resposta do Servidor: ") + answer.body;
    case localserver::WriteOutcome::Refused:
        return QStringLiteral("Resposta do Servidor: ") + answer.body;
    case localserver::WriteOutcome::Unreadable:
        break;
    }
    return QStringLiteral("FALHA AO GRAVAR ") + kind + QStringLiteral(": \"") + lineId
           + QStringLiteral("\". ERROR: resposta ilegível: ") + answer.body;
}

// The arguments are taken by value so that they live in the coroutine frame. The item and option
// functions return this task without awaiting it, and their own parameters are gone while it may
// still be waiting for the server.
QCoro::Task<bool> postLine(Context &ctx, QString lineId, QString kind, ordered_json row)
{
    HttpRequest request = postRow(ctx.state, itemsPath, row);
    request.withTimeout(timeouts::medium10s, QStringLiteral("timeout"));
    const HttpAnswer answer = co_await ctx.http.send(request);
    const QString line = lineOutcome(answer, kind, lineId);
    co_await ctx.log(line);
    co_return localserver::written(answer);
}

QCoro::Task<void> warn(Context &ctx, QString message)
{
    // Without a dialogs object the message is dropped and the caller simply goes on.
    if (ctx.dialogs)
        co_await ctx.dialogs->warning(message);
}

} // namespace

QCoro::Task<bool> postMarketplacePedidos(Context &ctx, MarketPlaceEvents event, MarketplaceOrder order)
{
    const QString announce = QStringLiteral("Gravando pedido de NUMERO ") + order.displayId.value_or(QString())
                             + QStringLiteral(" / ID ") + order.id.value_or(QString());
    co_await ctx.log(announce);
    // A missing date and an empty one are treated alike. The announcement above is logged first,
    // so a rejected order still leaves its number and id in the log.
    if (!order.createdAt || order.createdAt->isEmpty()) {
        const QString line = QStringLiteral("Falha ao gravar pedido. ERROR: pedido sem data de criação");
        co_await ctx.log(line);
        co_return false;
    }
    const HttpRequest request = orderRowRequest(ctx.state, LocalOrderRows::orderRow(order, event.code.value_or(QString())));
    const HttpAnswer answer = co_await ctx.http.send(request);
    const bool written = localserver::written(answer);
    const QString line = written ? QStringLiteral("Gravado com sucesso.") : QStringLiteral("Falha ao gravar pedido. ERROR: ") + answer.body;
    co_await ctx.log(line);
    co_return written;
}

QCoro::Task<bool> postOrderPgto(Context &ctx, MarketplaceOrder order)
{
    const HttpRequest request = postRow(ctx.state, QStringLiteral("/func_PostMarketplacePedidosPgto/T"), LocalOrderRows::paymentRow(order));
    const HttpAnswer answer = co_await ctx.http.send(request);
    const QString error = failureOnTheWay(answer);
    if (!error.isEmpty()) {
        const QString message = paymentWriteFailedMessage + error;
        co_await warn(ctx, message);
        co_return false;
    }
    // Reached when the request got through; a write the server refused gives false here without a
    // warning.
    co_return localserver::written(answer);
}

QCoro::Task<bool> postMarketplacePedidosItens(Context &ctx, MarketPlaceEvents event, QString orderId,
                                              MarketPlaceOrderItens item)
{
    // Not a coroutine: the row is built from the parameters before the return, so the task depends
    // on nothing in this function except ctx, which the caller must keep alive.
    return postLine(ctx, item.uniqueId, QStringLiteral("ITEM"),
                    LocalOrderRows::itemRow(event.code.value_or(QString()), orderId, item));
}

QCoro::Task<bool> postMarketplaceOptionItens(Context &ctx, QString orderId, MarketPlaceOrderItens item,
                                             MarketPlaceItemOptions option)
{
    // The item is passed along with the option so that the row can be built from both. An option
    // without an id is logged with an empty one.
    return postLine(ctx, option.id.value_or(QString()), QStringLiteral("OPTION ITEM"),
                    LocalOrderRows::optionRow(orderId, item, option));
}

QCoro::Task<bool> updateMarketplacePedidos(Context &ctx, MarketPlaceEvents event)
{
    const QString orderId = event.orderId.value_or(QString());
    const QString code = event.code.value_or(QString());
    const QString announce = QStringLiteral("Atualizando status do pedido ") + orderId + QStringLiteral(" para ") + code;
    co_await ctx.log(announce);
    const HttpRequest request = postRow(ctx.state, ordersPath, LocalOrderRows::statusRow(orderId, code, event.cancelOrigin));
    const HttpAnswer answer = co_await ctx.http.send(request);
    const QString error = failureOnTheWay(answer);
    if (!error.isEmpty()) {
        // Logged before the warning, so the failure is on record while the dialog waits for the
        // user.
        const QString line = QStringLiteral("Falha ao atualizar pedido. ERROR: ") + error;
        co_await ctx.log(line);
        const QString message = statusWriteFailedMessage + error;
        co_await warn(ctx, message);
        co_return false;
    }
    if (!localserver::written(answer))
        co_return false;
    const QString line = QStringLiteral("Atualizando com sucesso");
    co_await ctx.log(line);
    co_return true;
}

QCoro::Task<bool> postUpdateOrderStatus(Context &ctx, QString orderId, QString status)
{
    // Leaves out the cancel origin that updateMarketplacePedidos passes, and reports failures to
    // the log without a dialog.
    const HttpRequest request = postRow(ctx.state, ordersPath, LocalOrderRows::statusRow(orderId, status));
    const HttpAnswer answer = co_await ctx.http.send(request);
    if (localserver::written(answer))
        co_return true;
    // A refusal with status 200 is logged by its body alone. Other statuses are named, as in
    // "Error - statusCode: 500, body: ...".
    const QString line = answer.status == 200
                             ? QStringLiteral("Error - body: ") + answer.body
                             : QStringLiteral("Error - statusCode: %1, body: ").arg(answer.status) + answer.body;
    co_await ctx.log(line);
    co_return false;
}

} // namespace zelmo
