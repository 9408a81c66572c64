/*
 * Finishes or invoices an order from the preparing tab, working on its own copy of the order.
 * Finishing asks iFood first and touches the local lists only after that succeeded; invoicing
 * writes the copy back into preparingOrders once the document run has ended. Both hold a
 * CountdownPause while they wait.
 */
#include "workflow/preparingflow.h"

#include "ifood/orderactions.h"
#include "workflow/flowsupport.h"
#include "workflow/invoicing.h"

// Coroutines here await only named values (g++ 12 destroys temporaries of a co_await
// expression twice).

namespace zelmo {

QCoro::Task<void> concluirPreparo(Context &ctx, OrderBase order, TabHooks hooks)
{
    CountdownPause pause(hooks);
    const QString number = order.num_pedido;
    const bool takeOut = order.sigla_tipo_pedido == QStringLiteral("TKO");
    const QString step = takeOut ? QStringLiteral("INICIADO DISPONIBILIDADE PARA RETIRADA DO PEDIDO ")
                                 : QStringLiteral("INICIADO DESPACHO DO PEDIDO ");
    const QString announce = step + number + QStringLiteral(" NA BASE DE DADOS DO IFOOD");
    const QString failure = announce + QLatin1Char('.');
    const QString message = takeOut ? readyFailedMessage : dispatchFailedMessage;
    const QString orderId = order.order_id;
    // A plain lambda that hands back the callee's task, not a coroutine itself, so no coroutine
    // frame depends on its captures.
    const std::function<QCoro::Task<bool>()> action = [&ctx, orderId, takeOut] {
        if (takeOut)
            return readyToPickupAction(ctx, orderId);
        return dispatchedAction(ctx, orderId);
    };
    const bool done = co_await stepAtIfood(ctx, announce, action, failure, message);
    if (!done)
        co_return;
    // Set on the copy before it is appended, so the delivered list receives the order already as
    // RTP or DSP.
    order.order_status = takeOut ? QStringLiteral("RTP") : QStringLiteral("DSP");
    MarketPlaceData &lists = ctx.state.marketPlaceData;
    QList<OrderBase> delivered = lists.deliveredOrders;
    delivered.append(order);
    lists.deliveredOrders = std::move(delivered);
    lists.preparingOrders = withoutOrder(lists.preparingOrders, order.order_id);
    pause.start();
    if (hooks.changePage)
        hooks.changePage(OrderTab::Delivered);
}

QCoro::Task<void> gerarNFEDoc(Context &ctx, OrderBase order, TabHooks hooks)
{
    CountdownPause pause(hooks);
    OverlayGuard overlay(ctx.dialogs, Dialogs::Overlay::Loading);
    co_await Functions::createNewDocument(ctx, order);
    replaceOrder(ctx.state.marketPlaceData.preparingOrders, order);
    pause.start();
    overlay.close();
}

} // namespace zelmo
