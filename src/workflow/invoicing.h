#pragma once
// Invoicing an order (operation type "V"): the sale cart is built from the order's linked
// lines, sent to the local server, and its NF-e status asked for until the tax authority
// decided; an issued invoice is linked to the order and its fiscal document printed.

#include "core/context.h"
#include "workflow/cartbuilder.h"

namespace zelmo::Functions {

// Rebuilds PravikData.orderCart for the order: reloads its lines, looks up the iFood
// product of each linked line and builds the cart. false, after the user was told,
// when no whole cart could be built (such a cart is never sent).
QCoro::Task<bool> createCartData(Context &ctx, OrderBase order, RandomSource random = {});

// The whole invoicing run. Sets the order's flg_vinc ("V" issued, "R" rejected) and
// doc_vinc in `order`. Every message is a warning the run waits on. A cart sent before for
// this order whose run had no rejection is asked for first: while the local server may
// hold it, no new cart is sent (one sale per order).
QCoro::Task<void> createNewDocument(Context &ctx, OrderBase &order);

inline constexpr int nfeStatusQueries = 10;
inline constexpr std::chrono::milliseconds nfeStatusInterval{1000};

inline const QString nfeSendFailedMessage = QStringLiteral("Falha ao gerar documento eletrônico, tente novamente");
inline const QString nfeRejectedMessage = QStringLiteral("Status da nota: R - Rejeição no envio da Nota!");
inline const QString nfeInvalidMessage = QStringLiteral("Status da nota: V - Falha na validação dos dados da Nota!");
inline const QString nfeExpiredMessage = QStringLiteral("O tempo de envio da nota foi expirado, tente novamente.");
inline const QString nfePrintFailedMessage = QStringLiteral("Falha ao enviar a impressão do espelho do pedido.");

} // namespace zelmo::Functions
