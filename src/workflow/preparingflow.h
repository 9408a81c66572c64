#pragma once
// The preparing tab's two actions: finishing the preparation (ready for pickup for a
// take-out order, dispatch for any other) and invoicing (operation type "V"). Both pause
// the polling countdown and start it again on every way out. The order is a copy: changes
// are written into MarketPlaceData's preparingOrders / deliveredOrders.

#include "core/context.h"
#include "workflow/tabhooks.h"

namespace zelmo {

// "Pedido Pronto" ("TKO": readyToPickup, status "RTP") or "Despachar Pedido" (any other:
// dispatch, "DSP"); on success the order moves to the delivered tab, which is selected.
QCoro::Task<void> concluirPreparo(Context &ctx, OrderBase order, TabHooks hooks);

// "Faturar": the invoicing run under the loading overlay, closed on every way out. The
// order stays on the preparing tab with its new flg_vinc / doc_vinc.
QCoro::Task<void> gerarNFEDoc(Context &ctx, OrderBase order, TabHooks hooks);

inline const QString readyFailedMessage = QStringLiteral(
    "Falha ao tentar disponibilizar a retirada do pedido na base de dados do iFood. Por favor, tente novamente.");
inline const QString dispatchFailedMessage =
    QStringLiteral("Falha ao tentar despachar o pedido na base de dados do iFood. Por favor, tente novamente.");

} // namespace zelmo
