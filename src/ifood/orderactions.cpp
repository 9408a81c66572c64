/*
 * Four public actions share one coroutine that posts to iFood and reduces the answer to true or
 * false. Each wrapper supplies just the last path segment and the log text for its step. A
 * transport failure is reported here, while a refusal by status is left to the caller, who sees
 * the same false in both cases.
 */
#include "ifood/orderactions.h"

#include "core/log.h"
#include "ifood/ifoodrequest.h"

namespace zelmo {

namespace {

// POST ".../orders/<id>/<action>" with no body; 202 is the only success. A transport
// failure is written to the console and, behind the action's own prefix, to the remote log.
QCoro::Task<bool> orderAction(Context &ctx, QString orderId, QString action, QString logPrefix)
{
    // For the order 123 and "confirm" the path is "/order/v1.0/orders/123/confirm". The action is
    // appended as it stands, so it must be a plain path word.
    const QString path = QStringLiteral("/order/v1.0/orders/") + encodePathSegment(orderId) + QLatin1Char('/') + action;
    auto request = HttpRequest::post(ifood::url(ctx.state, path))
                       .header("Content-Type", "application/json")
                       .header("Authorization", ifood::bearer(ctx.state));
    const HttpAnswer answer = co_await ctx.http.send(std::move(request));
    if (ifood::transportFailed(answer)) {
        const QString error = ifood::transportError(answer);
        consoleLine(error);
        co_await ctx.log(logPrefix + orderId + QStringLiteral(" no ifood: ") + error + QLatin1Char('.'));
        co_return false;
    }
    // A 200 gives false as well, and nothing is logged for a status that is not 202.
    co_return answer.status == 202;
}

} // namespace

QCoro::Task<bool> confirmOrderAction(Context &ctx, QString orderId)
{
    // This wrapper is not a coroutine itself: it hands on the task of orderAction, which keeps its
    // own copies of the strings while it is suspended. ctx is held by reference and must outlive
    // the task.
    return orderAction(ctx, std::move(orderId), QStringLiteral("confirm"), QStringLiteral("Erro ao confirmar o PEDIDO "));
}

QCoro::Task<bool> startPreparationAction(Context &ctx, QString orderId)
{
    return orderAction(ctx, std::move(orderId), QStringLiteral("startPreparation"),
                       QStringLiteral("Erro ao iniciar o preparo do PEDIDO "));
}

QCoro::Task<bool> readyToPickupAction(Context &ctx, QString orderId)
{
    return orderAction(ctx, std::move(orderId), QStringLiteral("readyToPickup"),
                       QStringLiteral("Erro ao disponibilizar a retirda do PEDIDO "));
}

QCoro::Task<bool> dispatchedAction(Context &ctx, QString orderId)
{
    return orderAction(ctx, std::move(orderId), QStringLiteral("dispatch"),
                       QStringLiteral("Erro ao realizar o despacho do PEDIDO "));
}

} // namespace zelmo
