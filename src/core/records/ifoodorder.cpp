/*
 * Turns decoded iFood order JSON into flat records. MarketplaceOrder::fromJson walks the nested
 * objects of an order and fills in "" or 0 for many fields whose enclosing object is absent. Items
 * and options stay raw JSON there: MarketPlaceOrderItens::fromJson reads one element of items, and
 * MarketPlaceItemOptions::fromJson one element of an item's options. A field that cannot be
 * accepted leaves by exception, so a caller gets a whole record or none.
 */
#include "core/records/ifoodorder.h"

#include "core/records/jsonfields.h"

namespace zelmo {

using jsonfield::ordered_json;

namespace {

// The elements of a list kept undecoded: nothing when missing or null.
std::optional<QList<ordered_json>> rawList(const ordered_json &parent, const char *key)
{
    // A missing list gives no value but an empty one gives an empty list, so the two stay apart.
    const ordered_json *list = jsonfield::value(parent, key);
    if (!list)
        return std::nullopt;
    QList<ordered_json> elements;
    // Each element is copied, so the result does not depend on the document's lifetime. The
    // element's own type is not checked here; that happens when a fromJson reads it.
    for (const auto &element : jsonfield::asArray(*list, key))
        elements.append(element);
    return elements;
}

} // namespace

MarketplaceOrder MarketplaceOrder::fromJson(const ordered_json &json)
{
    const ordered_json &order = jsonfield::asObject(json, "o pedido");
    // An empty text that counts as a value: a field set to it differs from one left as
    // std::nullopt.
    const QString empty = QStringLiteral("");
    MarketplaceOrder o;
    o.id = jsonfield::optText(order, "id");
    o.displayId = jsonfield::optText(order, "displayId");

    // An order without a customer or a phone still comes in, with those fields empty.
    const ordered_json *customer = jsonfield::object(order, "customer");
    const ordered_json *phone = customer ? jsonfield::object(*customer, "phone") : nullptr;
    o.name = customer ? jsonfield::optText(*customer, "name") : std::nullopt;
    // documentNumber and localizer get a text in every case, so an order read here is never
    // isBlank().
    o.documentNumber = customer ? jsonfield::text(*customer, "documentNumber", empty) : empty;
    o.localizer = phone ? jsonfield::text(*phone, "localizer", empty) : empty;

    o.createdAt = jsonfield::optText(order, "createdAt");
    o.orderType = jsonfield::optText(order, "orderType");

    // A takeout order has no "delivery": its delivery fields are empty texts.
    const ordered_json *delivery = jsonfield::object(order, "delivery");
    const ordered_json *address = delivery ? jsonfield::object(*delivery, "deliveryAddress") : nullptr;
    // Two kinds of missing: with no delivery object the field is "", but a delivery that lacks the
    // key gives no value.
    const auto fromDelivery = [&](const char *key) {
        return delivery ? jsonfield::optText(*delivery, key) : std::optional<QString>(empty);
    };
    const auto fromAddress = [&](const char *key) {
        return address ? jsonfield::optText(*address, key) : std::optional<QString>(empty);
    };
    o.deliveredBy = fromDelivery("deliveredBy");
    // Unlike the other address fields, a postal code missing from a present address also reads as
    // "".
    o.postalCode = address ? jsonfield::text(*address, "postalCode", empty) : empty;
    o.streetName = fromAddress("streetName");
    o.streetNumber = fromAddress("streetNumber");
    o.neighborhood = fromAddress("neighborhood");
    o.complement = fromAddress("complement");
    o.city = fromAddress("city");
    o.state = fromAddress("state");
    // A present delivery decides alone: if it has no deliveryDateTime the field stays without a
    // value, and takeout is not tried.
    if (delivery) {
        o.deliveryDateTime = jsonfield::optText(*delivery, "deliveryDateTime");
    } else if (const ordered_json *takeout = jsonfield::object(order, "takeout")) {
        o.deliveryDateTime = jsonfield::optText(*takeout, "takeoutDateTime");
    } else {
        o.deliveryDateTime = empty;
    }
    o.pickupCode = fromDelivery("pickupCode");

    const ordered_json *total = jsonfield::object(order, "total");
    // The conditional yields a temporary, a copy of total or an empty object, which the const
    // reference keeps alive to the end of the function. With the empty object the first required
    // amount below throws, so an order without a total is refused.
    const ordered_json &totals = total ? *total : ordered_json::object();
    o.subTotal = jsonfield::optNumber(totals, "subTotal");
    // The three required amounts may come as a number or as text, 7.5 or "7.50", while subTotal
    // and orderAmount must be JSON numbers if present.
    o.deliveryFee = jsonfield::requiredRealFromText(totals, "deliveryFee", "total.deliveryFee");
    o.orderAmount = jsonfield::optNumber(totals, "orderAmount");
    o.additionalFees = jsonfield::requiredRealFromText(totals, "additionalFees", "total.additionalFees");
    o.benefits = jsonfield::requiredRealFromText(totals, "benefits", "total.benefits");

    // Only the first discount's split between its sponsors is kept.
    if (const ordered_json *discount = jsonfield::firstObject(order, "benefits")) {
        if (const ordered_json *shares = jsonfield::value(*discount, "sponsorshipValues")) {
            for (const auto &share : jsonfield::asArray(*shares, "sponsorshipValues"))
                o.sponsorshipValues.append(share);
        }
    }

    // Only the first payment method is kept; an order without payments reads as "" / 0.
    const ordered_json *payments = jsonfield::object(order, "payments");
    const ordered_json *method = payments ? jsonfield::firstObject(*payments, "methods") : nullptr;
    o.method = method ? jsonfield::text(*method, "method", empty) : empty;
    o.type = method ? jsonfield::text(*method, "type", empty) : empty;
    const ordered_json *card = method ? jsonfield::object(*method, "card") : nullptr;
    o.brand = card ? jsonfield::optText(*card, "brand") : std::optional<QString>(empty);
    // A missing or unreadable amount counts as 0 here instead of failing the order, unlike the
    // required totals.
    o.prepaid = payments ? jsonfield::realFromText(jsonfield::value(*payments, "prepaid")).value_or(0.0) : 0.0;
    o.pending = payments ? jsonfield::realFromText(jsonfield::value(*payments, "pending")).value_or(0.0) : 0.0;
    const ordered_json *cash = method ? jsonfield::object(*method, "cash") : nullptr;
    // Without cash the value is 0, but a cash object whose changeFor is missing or unreadable
    // gives no value.
    o.changeFor = cash ? jsonfield::realFromText(jsonfield::value(*cash, "changeFor")) : std::optional<double>(0.0);

    o.items = rawList(order, "items");
    return o;
}

MarketPlaceOrderItens MarketPlaceOrderItens::fromJson(const ordered_json &json)
{
    const ordered_json &item = jsonfield::asObject(json, "o item");
    MarketPlaceOrderItens i;
    i.id = jsonfield::text(item, "id");
    i.uniqueId = jsonfield::text(item, "uniqueId");
    i.name = jsonfield::text(item, "name");
    i.externalCode = jsonfield::optText(item, "externalCode");
    // Quantity and unit price have no default, so a missing one throws. A quantity of 2.0 is taken
    // as 2, and 2.5 is refused.
    i.quantity = jsonfield::requiredInteger(item, "quantity", "quantity");
    i.unitPrice = jsonfield::requiredNumber(item, "unitPrice", "unitPrice");
    i.observations = jsonfield::text(item, "observations");
    // A missing price reads as 0, so a 0 here does not tell the two cases apart.
    i.price = jsonfield::optNumber(item, "price").value_or(0.0);
    i.options = rawList(item, "options");
    i.ean = jsonfield::text(item, "ean");
    return i;
}

MarketPlaceItemOptions MarketPlaceItemOptions::fromJson(const ordered_json &json)
{
    const ordered_json &option = jsonfield::asObject(json, "o complemento");
    MarketPlaceItemOptions o;
    o.id = jsonfield::optText(option, "id");
    o.name = jsonfield::optText(option, "name");
    o.externalCode = jsonfield::text(option, "externalCode");
    // Options are read more loosely than items: a missing quantity or price leaves no value,
    // though a wrong type still throws.
    o.quantity = jsonfield::optInteger(option, "quantity");
    o.unitPrice = jsonfield::optNumber(option, "unitPrice");
    o.price = jsonfield::optNumber(option, "price");
    return o;
}

} // namespace zelmo
