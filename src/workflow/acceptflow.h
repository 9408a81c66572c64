#pragma once
// Accepting an order and starting its preparation (the accept tab's two actions). Each
// flow pauses the polling countdown first and starts it again on every way out; the user
// hears of a failure only through awaited warnings. The order is a copy: changes are
// written into the order lists of MarketPlaceData (acceptedOrders, preparingOrders).

#include "core/context.h"
#include "workflow/tabhooks.h"

namespace zelmo {

class CountdownPause;

// "Aceitar Pedido": checks the product links of the order's lines, confirms the order at
// iFood (status "CFM" in memory) and, with startPreparationOnAccept, starts preparation.
QCoro::Task<void> acceptOrder(Context &ctx, OrderBase order, TabHooks hooks);

// "Iniciar Preparo" for a confirmed order: the same checks, then preparation starts and
// the local server is told "PRS".
QCoro::Task<void> startPreparation(Context &ctx, OrderBase order, TabHooks hooks);

// Reads the order's lines into MarketPlaceData.orderItems; false (after a warning) when
// they cannot be read.
QCoro::Task<bool> fetchOrderItens(Context &ctx, OrderBase order);

// Gives every line its product link (code, market price, weight); false (after a warning)
// when a line is half linked or no line at all is linked.
QCoro::Task<bool> updateAndValidateProductsLink(Context &ctx, OrderBase order);

// Gives one line its link; false (after a warning) when it has a price without a code or
// a code without a price. kind: "PRINCIPAL" for an item, "COMPLEMENTAR" for an option.
// `line` must outlive the awaited task.
QCoro::Task<bool> _updateItemLink(Context &ctx, OrderItensBase &line, QString kind);

// Kitchen ticket (operation type "C"), start at iFood, "PRS" at the local server when
// postStatus, the move to the preparing tab and the automatic prints.
QCoro::Task<void> _runStartPreparationFlow(Context &ctx, OrderBase order, TabHooks hooks, bool postStatus);

inline const QString itemsReadFailedMessage = QStringLiteral("Falha ao buscar os items do pedido. Tente novamente!");
inline const QString noLinkedLineMessage =
    QStringLiteral("Para gerar a comanda, é preciso ao menos um produto vinculado. Verifique o pedido.");
inline const QString confirmFailedMessage =
    QStringLiteral("Falha ao confirmar o pedido na base de dados do iFood. Por favor, tente novamente.");
inline const QString startFailedMessage =
    QStringLiteral("Falha ao tentar iniciar o preparo do pedido na base de dados do iFood. Por favor, tente novamente.");
inline const QString autoCopyFailedMessage = QStringLiteral("Falha ao enviar a impressão.");
inline const QString autoKitchenFailedMessage = QStringLiteral("Falha ao enviar ordem de impressão.");
inline const QString ticketLookupFailedMessage = QStringLiteral("Falha ao consultar a comanda do pedido. Tente novamente!");

} // namespace zelmo
