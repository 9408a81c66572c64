#pragma once
// Builds realistic Brazilian iFood orders from the shop's menu: delivery and takeout,
// immediate and scheduled, customers with and without CPF, every payment method (cash
// with change, card brands, meal vouchers, Pix, digital wallets, paid online), items with
// options and notes, discounts split between iFood and the shop, small-order fees.

#include "sandbox/ifoodstore.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>

namespace zelmo::sandbox {

struct OrderRecipe {
    QString type;          // "DELIVERY" or "TAKEOUT"; "" picks one
    int items = 0;         // number of order lines; 0 picks 1 to 4
    QString payment;       // CASH, CREDIT, DEBIT, MEAL_VOUCHER, PIX, DIGITAL_WALLET, ONLINE; "" picks one
    bool scheduled = false;
    std::optional<bool> cpf;        // customer gave a CPF; unset picks
    std::optional<bool> discount;   // order has a discount; unset picks
    QString deliveredBy;            // "IFOOD" or "MERCHANT" (delivery only); "" picks
    int options = -1;               // options chosen on every line (its item offers that many); -1 picks
    std::optional<QDateTime> placedAt;   // when the order and its PLC event were made; unset: now

    static QStringList paymentKinds();
    // Reads {"type", "items", "payment", "scheduled", "cpf", "discount", "deliveredBy",
    // "options", "placedAt" (ISO-8601)};
    // names the first wrong value in `error`.
    static OrderRecipe fromJson(const Json &body, QString *error);
};

// A new order of the store's merchant, with a display id not used before.
Json buildOrder(const OrderRecipe &recipe, const IfoodStore &store, const QDateTime &now);

// A valid CPF (11 digits).
QString randomCpf();

} // namespace zelmo::sandbox
