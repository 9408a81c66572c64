#include "core/records/ifoodorder.h"

#include "core/records/ifoodfields.h"

namespace zelmo {

using fields::ordered_json;

namespace {

// The elements of a list kept undecoded: nothing when missing or null.
std::optional<QList<ordered_json>> rawList(const ordered_json &parent, const char *key)
{
    const ordered_json *list = fields::value(parent, key);
    if (!list)
        return std::nullopt;
    QList<ordered_json> elements;
    for (const auto &element : fields::asArray(*list, key))
        elements.append(element);
    return elements;
}

} // namespace

MarketplaceOrder MarketplaceOrder::fromJson(const ordered_json &json)
{
    const ordered_json &order = fields::asObject(json, "o pedido");
    const QString empty = QStringLiteral("");
    MarketplaceOrder o;
    o.id = fields::optText(order, "id");
    o.displayId = fields::optText(order, "displayId");

    // An order without a customer or a phone still comes in, with those fields empty.
    const ordered_json *customer = fields::object(order, "customer");
    const ordered_json *phone = customer ? fields::object(*customer, "phone") : nullptr;
    o.name = customer ? fields::optText(*customer, "name") : std::nullopt;
    o.documentNumber = customer ? fields::text(*customer, "documentNumber", empty) : empty;
    o.localizer = phone ? fields::text(*phone, "localizer", empty) : empty;

    o.createdAt = fields::optText(order, "createdAt");
    o.orderType = fields::optText(order, "orderType");

    // A takeout order has no "delivery": its delivery fields are empty texts.
    const ordered_json *delivery = fields::object(order, "delivery");
    const ordered_json *address = delivery ? fields::object(*delivery, "deliveryAddress") : nullptr;
    const auto fromDelivery = [&](const char *key) {
        return delivery ? fields::optText(*delivery, key) : std::optional<QString>(empty);
    };
    const auto fromAddress = [&](const char *key) {
        return address ? fields::optText(*address, key) : std::optional<QString>(empty);
    };
    o.deliveredBy = fromDelivery("deliveredBy");
    o.postalCode = address ? fields::text(*address, "postalCode", empty) : empty;
    o.streetName = fromAddress("streetName");
    o.streetNumber = fromAddress("streetNumber");
    o.neighborhood = fromAddress("neighborhood");
    o.complement = fromAddress("complement");
    o.city = fromAddress("city");
    o.state = fromAddress("state");
    if (delivery) {
        o.deliveryDateTime = fields::optText(*delivery, "deliveryDateTime");
    } else if (const ordered_json *takeout = fields::object(order, "takeout")) {
        o.deliveryDateTime = fields::optText(*takeout, "takeoutDateTime");
    } else {
        o.deliveryDateTime = empty;
    }
    o.pickupCode = fromDelivery("pickupCode");

    const ordered_json *total = fields::object(order, "total");
    const ordered_json &totals = total ? *total : ordered_json::object();
    o.subTotal = fields::optNumber(totals, "subTotal");
    o.deliveryFee = fields::requiredRealFromText(totals, "deliveryFee", "total.deliveryFee");
    o.orderAmount = fields::optNumber(totals, "orderAmount");
    o.additionalFees = fields::requiredRealFromText(totals, "additionalFees", "total.additionalFees");
    o.benefits = fields::requiredRealFromText(totals, "benefits", "total.benefits");

    // Only the first discount's split between its sponsors is kept.
    if (const ordered_json *discount = fields::firstObject(order, "benefits")) {
        if (const ordered_json *shares = fields::value(*discount, "sponsorshipValues")) {
            for (const auto &share : fields::asArray(*shares, "sponsorshipValues"))
                o.sponsorshipValues.append(share);
        }
    }

    // Only the first payment method is kept; an order without payments reads as "" / 0.
    const ordered_json *payments = fields::object(order, "payments");
    const ordered_json *method = payments ? fields::firstObject(*payments, "methods") : nullptr;
    o.method = method ? fields::text(*method, "method", empty) : empty;
    o.type = method ? fields::text(*method, "type", empty) : empty;
    const ordered_json *card = method ? fields::object(*method, "card") : nullptr;
    o.brand = card ? fields::optText(*card, "brand") : std::optional<QString>(empty);
    o.prepaid = payments ? fields::realFromText(fields::value(*payments, "prepaid")).value_or(0.0) : 0.0;
    o.pending = payments ? fields::realFromText(fields::value(*payments, "pending")).value_or(0.0) : 0.0;
    const ordered_json *cash = method ? fields::object(*method, "cash") : nullptr;
    o.changeFor = cash ? fields::realFromText(fields::value(*cash, "changeFor")) : std::optional<double>(0.0);

    o.items = rawList(order, "items");
    return o;
}

MarketPlaceOrderItens MarketPlaceOrderItens::fromJson(const ordered_json &json)
{
    const ordered_json &item = fields::asObject(json, "o item");
    MarketPlaceOrderItens i;
    i.id = fields::text(item, "id");
    i.uniqueId = fields::text(item, "uniqueId");
    i.name = fields::text(item, "name");
    i.externalCode = fields::optText(item, "externalCode");
    i.quantity = fields::requiredInteger(item, "quantity", "quantity");
    i.unitPrice = fields::requiredNumber(item, "unitPrice", "unitPrice");
    i.observations = fields::text(item, "observations");
    i.price = fields::optNumber(item, "price").value_or(0.0);
    i.options = rawList(item, "options");
    i.ean = fields::text(item, "ean");
    return i;
}

MarketPlaceItemOptions MarketPlaceItemOptions::fromJson(const ordered_json &json)
{
    const ordered_json &option = fields::asObject(json, "o complemento");
    MarketPlaceItemOptions o;
    o.id = fields::optText(option, "id");
    o.name = fields::optText(option, "name");
    o.externalCode = fields::text(option, "externalCode");
    o.quantity = fields::optInteger(option, "quantity");
    o.unitPrice = fields::optNumber(option, "unitPrice");
    o.price = fields::optNumber(option, "price");
    return o;
}

} // namespace zelmo
