/*
 * Runs a print request from start to the message the user sees. The kind picks the branch:
 * "COZINHA" goes to the kitchen without looking at the selected printer, while other kinds need
 * one. Both branches end in tell, which shows the outcome and passes the result on.
 */
#include "localserver/printorder.h"

#include "localserver/printfunctions.h"

namespace zelmo::Functions {

namespace {

QCoro::Task<bool> tell(Context &ctx, const QString &message, bool result)
{
    // Without dialogs the result still reaches the caller, just untold.
    if (ctx.dialogs)
        co_await ctx.dialogs->warning(message);
    co_return result;
}

} // namespace

QCoro::Task<bool> printOrder(Context &ctx, OrderBase &order, QString kind)
{
    if (kind == QStringLiteral("COZINHA")) {
        bool sent = false;
        // Operation type "C" prints by the linked document number, the others by the iFood order
        // id.
        if (ctx.state.operationType == QStringLiteral("C"))
            sent = co_await PrintFunctions::getImprimirCozinhaCmdNota(ctx, order.doc_vinc);
        else
            sent = co_await PrintFunctions::getImprimeCozinhaMarketPlace(ctx, order.order_id);
        if (!sent)
            co_return co_await tell(ctx, printKitchenFailedMessage, false);
        // Set before the message is awaited, so the order already counts as printed while the
        // dialog is open.
        order.alreadyPrinted = true;
        co_return co_await tell(ctx, printKitchenSentMessage, true);
    }
    if (ctx.state.selectedPrinterName.value_or(QString()).isEmpty())
        co_return co_await tell(ctx, printNoPrinterMessage, false);
    const QString printerPort = ctx.state.selectedPrinterPort.value_or(QString());
    const bool sent = co_await PrintFunctions::getImprimirPedidoMarketPlace(ctx, printerPort, order.order_id);
    const QString message = sent ? printCopySentMessage : printCopyFailedMessage;
    co_return co_await tell(ctx, message, sent);
}

} // namespace zelmo::Functions
