#pragma once
// One iFood order as its details endpoint gives it, kept only for the intake that writes it
// to the local server: the order, its items and the options chosen for an item.
//
// A field holds no value (std::nullopt) where the answer gives none; the blank order (iFood
// did not answer 200) has every field empty. Where a missing value reads as "" or 0 the
// field is set to that.

#include <QList>
#include <QString>
#include <nlohmann/json.hpp>
#include <optional>

namespace zelmo {

struct MarketplaceOrder {
    std::optional<QString> id;
    std::optional<QString> displayId;
    std::optional<QString> name;             // customer.name
    std::optional<QString> documentNumber;   // customer.documentNumber, "" when missing
    std::optional<QString> localizer;        // customer.phone.localizer, "" when missing
    std::optional<QString> createdAt;        // ISO-8601
    std::optional<QString> orderType;        // "DELIVERY", "TAKEOUT", ...
    std::optional<QString> deliveredBy;
    std::optional<QString> postalCode;
    std::optional<QString> streetName;
    std::optional<QString> streetNumber;
    std::optional<QString> neighborhood;
    std::optional<QString> complement;
    std::optional<QString> city;
    std::optional<QString> state;
    std::optional<QString> deliveryDateTime;   // promised delivery time, or pickup time of a takeout
    std::optional<QString> pickupCode;
    std::optional<double> subTotal;
    std::optional<double> deliveryFee;
    std::optional<double> orderAmount;
    std::optional<double> additionalFees;
    std::optional<double> benefits;            // total of all discounts
    QList<nlohmann::ordered_json> sponsorshipValues;   // first discount's {"name", "value"} shares
    std::optional<QString> method;             // first payment method
    std::optional<QString> type;
    std::optional<QString> brand;
    std::optional<double> prepaid;             // already paid online
    std::optional<double> pending;             // still to be collected
    std::optional<double> changeFor;           // cash the customer hands over
    std::optional<QList<nlohmann::ordered_json>> items;   // raw item objects

    // Fills an order from the decoded answer. Throws jsonfield::JsonFieldError when the answer is
    // not an object or a required amount (total.deliveryFee, total.additionalFees,
    // total.benefits) is missing or not a number.
    static MarketplaceOrder fromJson(const nlohmann::ordered_json &json);
    // No field set: what a failed details request gives.
    bool isBlank() const { return *this == MarketplaceOrder{}; }
    bool operator==(const MarketplaceOrder &) const = default;
};

struct MarketPlaceOrderItens {
    QString id;                            // iFood catalog id of the item
    QString uniqueId;                      // this line of the order
    QString name;
    std::optional<QString> externalCode;   // the shop's code stored at iFood
    int quantity = 0;
    double unitPrice = 0;
    QString observations;
    double price = 0;                      // line price without options
    std::optional<QList<nlohmann::ordered_json>> options;   // raw option objects
    QString ean;

    // Throws jsonfield::JsonFieldError when "quantity" or "unitPrice" is missing or not a number.
    static MarketPlaceOrderItens fromJson(const nlohmann::ordered_json &json);
    bool operator==(const MarketPlaceOrderItens &) const = default;
};

struct MarketPlaceItemOptions {
    std::optional<QString> id;
    std::optional<QString> name;
    QString externalCode;
    std::optional<int> quantity;      // per one unit of the parent item
    std::optional<double> unitPrice;
    std::optional<double> price;      // per one unit of the parent item

    static MarketPlaceItemOptions fromJson(const nlohmann::ordered_json &json);
    bool operator==(const MarketPlaceItemOptions &) const = default;
};

} // namespace zelmo
