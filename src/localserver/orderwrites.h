#pragma once
// Writing iFood orders to the local server's order tables: the order row, its payment row,
// one row per item and per option at intake, and the status of every later event or of a
// step the staff took. func_PostMarketplacePedidos is an upsert keyed by api + order_id.

#include "core/context.h"
#include "core/records/ifoodevents.h"
#include "core/records/ifoodorder.h"

namespace zelmo {

// The order row of a new order. An order without createdAt (the blank order of a failed
// details request) is not written.
QCoro::Task<bool> postMarketplacePedidos(Context &ctx, MarketPlaceEvents event, MarketplaceOrder order);

// The payment row. A request that fails on the way is told to the user in a warning.
QCoro::Task<bool> postOrderPgto(Context &ctx, MarketplaceOrder order);

// One item row / one option row of an order.
QCoro::Task<bool> postMarketplacePedidosItens(Context &ctx, MarketPlaceEvents event, QString orderId,
                                              MarketPlaceOrderItens item);
QCoro::Task<bool> postMarketplaceOptionItens(Context &ctx, QString orderId, MarketPlaceOrderItens item,
                                             MarketPlaceItemOptions option);

// The status of a later event ("flg_canc_origem" for a cancellation). A request that fails
// on the way is told to the user in a warning.
QCoro::Task<bool> updateMarketplacePedidos(Context &ctx, MarketPlaceEvents event);

// The status the staff moved an order to ("PRS" when preparation starts).
QCoro::Task<bool> postUpdateOrderStatus(Context &ctx, QString orderId, QString status);

inline const QString paymentWriteFailedMessage = QStringLiteral("falha ao GRAVAR dados de pagamento do pedido\n Erro: ");
inline const QString statusWriteFailedMessage = QStringLiteral("falha ao ATUALIZAR pedido\n Erro: ");

} // namespace zelmo
