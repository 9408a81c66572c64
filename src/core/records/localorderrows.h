#pragma once
// The rows the order intake writes to the local server's order tables, built from an
// iFood order: the order row, its payment row, one row per item and one per option, and
// the status rows of later events. Dates are local wall time, reals go as their shortest
// text ("10.0"), quantities as JSON integers, absent texts as JSON null.

#include "core/records/ifoodorder.h"

#include <QString>
#include <nlohmann/json.hpp>
#include <optional>

namespace zelmo {

namespace LocalOrderRows {

using ordered_json = nlohmann::ordered_json;

// The order row; `code` is the event's code ("PLC" at intake).
ordered_json orderRow(const MarketplaceOrder &order, const QString &code);

// The item row of one order line; its "cod_pdv" is written only for a "PLC" event.
ordered_json itemRow(const QString &code, const QString &orderId, const MarketPlaceOrderItens &item);

// The row of one option of an item: quantity and price are per unit of the item, so both
// are multiplied by the item's quantity.
ordered_json optionRow(const QString &orderId, const MarketPlaceOrderItens &item, const MarketPlaceItemOptions &option);

// The payment row of the order's first payment method.
ordered_json paymentRow(const MarketplaceOrder &order);

// The status row of a later event; a cancellation carries who cancelled ("flg_canc_origem").
ordered_json statusRow(const QString &orderId, const QString &code, const QString &cancelOrigin = {});

// "DINHEIRO", "PIX", "CREDITO", ... for iFood's payment method; "" for one not known.
QString setMethod(const QString &method);
// The card brand as iFood sent it for card and meal-voucher payments, else "".
QString setBrand(const QString &method, const std::optional<QString> &brand);
// "S", "M" or "C" for the cancel origin, nothing for any other.
std::optional<QString> cancelOriginFlag(const QString &cancelOrigin);

// The shop's share of the first discount: the last "MERCHANT" sponsorship value, else 0.
double merchantDiscount(const QList<ordered_json> &sponsorshipValues);

// A real as its shortest text, "null" when absent.
QString realOrNullText(const std::optional<double> &value);

} // namespace LocalOrderRows

} // namespace zelmo
