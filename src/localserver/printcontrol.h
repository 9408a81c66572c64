#pragma once
// What goes with the prints: storing a kitchen ticket, asking whether an order's
// production order was printed, and the document the local server linked to an order.

#include "core/context.h"

#include <optional>

namespace zelmo {

// Stores the kitchen ticket (the list of its item list and note list).
QCoro::Task<bool> postGravaComanda(Context &ctx, nlohmann::ordered_json ticket);

// true when the local server's print control says the print was done ("FLG_IMPRESSAO"
// "T"). The caller passes the iFood order id with "COZINHA_IFOOD" in automatic invoicing,
// else the order's "doc_vinc" with "COZINHA".
QCoro::Task<bool> checkPrintStatus(Context &ctx, QString key, QString kind);

// The "doc_vinc" of the order with this iFood id, or "".
QCoro::Task<QString> getOrderDoc(Context &ctx, QString orderId);

// The same, telling a failed or unreadable answer (none) apart from an order without a
// linked document ("").
QCoro::Task<std::optional<QString>> lookUpOrderDoc(Context &ctx, QString orderId);

} // namespace zelmo
