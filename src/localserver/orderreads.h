#pragma once
// Reading the local server's order tables: the day's four order lists, one order's items
// with their options, and one order's payment row.

#include "core/context.h"

#include <optional>

namespace zelmo {

namespace GetOrders {
// Reloads acceptedOrders ("PLC", "CFM"), preparingOrders ("PRS"), deliveredOrders ("RTP",
// "DSP") and finishedOrders ("CON", "CAN") with the orders of searchDate, and clears the
// four loading flags. On failure the lists and flags stay as they were. With `alsoDay` (a
// shop open past midnight: the day after searchDate), the orders of both days are listed.
QCoro::Task<bool> getOrdersFromLocalBase(Context &ctx, std::optional<QDate> alsoDay = std::nullopt);

// The status of one order's row at the local server: "" when it holds no row for the
// order, nothing when the read failed (or the id cannot be put in a filter).
QCoro::Task<std::optional<QString>> getOrderStatus(Context &ctx, QString orderId);
} // namespace GetOrders

// The day the order lists show, "dd-MM-yyyy": fixed at its first use for the whole run.
QString searchDateText(AppState &state);

namespace GetOrderItems {
// Replaces orderItems with the order's item rows (options not yet attached). An order
// without rows empties orderItems and answers false.
QCoro::Task<bool> getOrdersItems(Context &ctx, OrderBase order);
// Attaches the order's option rows to their items in orderItems; an option whose item is
// not there is dropped.
QCoro::Task<void> getOrdersItemsOptions(Context &ctx, OrderBase order);
} // namespace GetOrderItems

namespace GetOrderPgto {
// The order's payment row, or none.
QCoro::Task<std::optional<OrderPgtoBase>> getOrderPgto(Context &ctx, OrderBase order);
} // namespace GetOrderPgto

} // namespace zelmo
