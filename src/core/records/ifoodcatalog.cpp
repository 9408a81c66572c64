/*
 * Turns iFood menu JSON into records and writes items, groups and categories back out as JSON.
 * Parsing runs top down: a category reads its items, an item its option groups, and a group reads
 * its options as items again, so the nesting ends where an item has no groups. The written form
 * differs from the one read, so toJson is not the inverse of fromJson.
 */
#include "core/records/ifoodcatalog.h"

#include "core/records/jsonfields.h"

namespace zelmo {

using jsonfield::ordered_json;

MarketPlaceCatalog MarketPlaceCatalog::fromJson(const ordered_json &json)
{
    MarketPlaceCatalog catalog;
    catalog.catalogId = jsonfield::optText(jsonfield::asObject(json, "o cardápio"), "catalogId");
    return catalog;
}

// peso and linkStatus are not read here: a freshly parsed item has them unset and empty.
MarketPlaceItem MarketPlaceItem::fromJson(const ordered_json &json)
{
    const ordered_json &source = jsonfield::asObject(json, "o item");
    MarketPlaceItem item;
    item.id = jsonfield::optText(source, "id");
    item.name = jsonfield::optText(source, "name");
    const QString code = jsonfield::text(source, "externalCode");
    item.externalCode = code.isEmpty() ? QStringLiteral("0") : code;
    item.ean = jsonfield::text(source, "ean");
    if (const ordered_json *context = jsonfield::firstObject(source, "contextModifiers"))
        item.itemContextId = jsonfield::text(*context, "itemContextId");
    else
        item.itemContextId = QStringLiteral("");
    const ordered_json *price = jsonfield::object(source, "price");
    // Without a price object an empty one is searched instead, so a missing price takes the same
    // error path as a missing value inside it.
    item.price = jsonfield::requiredRealFromText(price ? *price : ordered_json::object(), "value", "price.value");
    if (const ordered_json *groups = jsonfield::value(source, "optionGroups")) {
        for (const auto &group : jsonfield::asArray(*groups, "optionGroups"))
            item.optionGroups.append(MarketPlaceOptionGroup::fromJson(group));
    }
    return item;
}

ordered_json MarketPlaceItem::toJson() const
{
    ordered_json groups = ordered_json::array();
    for (const auto &group : optionGroups)
        groups.push_back(group.toJson());
    // Two fields change shape: fromJson takes the price from price.value and the context id from
    // contextModifiers, but both go out as plain top-level fields. An item read with {"price":
    // {"value": 12.5}} is written with "price": 12.5.
    return {
        {"id", jsonfield::textOrNull(id)},
        {"name", jsonfield::textOrNull(name)},
        {"externalCode", externalCode.toStdString()},
        {"ean", ean.toStdString()},
        {"itemContextId", itemContextId.toStdString()},
        {"price", price},
        {"optionGroups", groups},
        {"peso", jsonfield::textOrNull(peso)},
        {"linkStatus", linkStatus.toStdString()},
    };
}

// Written out because the option group type is still incomplete where the item is declared. A new
// field must be added here by hand, or items differing only in it compare equal.
bool MarketPlaceItem::operator==(const MarketPlaceItem &other) const
{
    return id == other.id && name == other.name && externalCode == other.externalCode && ean == other.ean
           && itemContextId == other.itemContextId && price == other.price && optionGroups == other.optionGroups
           && peso == other.peso && linkStatus == other.linkStatus;
}

MarketPlaceOptionGroup MarketPlaceOptionGroup::fromJson(const ordered_json &json)
{
    const ordered_json &source = jsonfield::asObject(json, "o grupo de complementos");
    MarketPlaceOptionGroup group;
    group.name = jsonfield::optText(source, "name");
    if (const ordered_json *options = jsonfield::value(source, "options")) {
        for (const auto &option : jsonfield::asArray(*options, "options"))
            group.options.append(MarketPlaceItem::fromJson(option));
    }
    return group;
}

ordered_json MarketPlaceOptionGroup::toJson() const
{
    ordered_json list = ordered_json::array();
    for (const auto &option : options)
        list.push_back(option.toJson());
    // Each inner pair starts with a string, so the JSON library builds an object from these
    // braces, not an array.
    return {{"name", jsonfield::textOrNull(name)}, {"options", list}};
}

MarketPlaceCatagory MarketPlaceCatagory::fromJson(const ordered_json &json)
{
    const ordered_json &source = jsonfield::asObject(json, "a categoria");
    MarketPlaceCatagory category;
    category.id = jsonfield::optText(source, "id");
    category.name = jsonfield::optText(source, "name");
    category.status = jsonfield::optText(source, "status");
    // A category that comes without "items" is shown empty.
    if (const ordered_json *items = jsonfield::value(source, "items")) {
        for (const auto &item : jsonfield::asArray(*items, "items"))
            category.itemsList.append(MarketPlaceItem::fromJson(item));
    }
    return category;
}

// The items go out under "itemsList", not under the "items" key that fromJson reads.
ordered_json MarketPlaceCatagory::toJson() const
{
    ordered_json items = ordered_json::array();
    for (const auto &item : itemsList)
        items.push_back(item.toJson());
    return {
        {"id", jsonfield::textOrNull(id)},
        {"name", jsonfield::textOrNull(name)},
        {"status", jsonfield::textOrNull(status)},
        {"itemsList", items},
    };
}

// Input that is not an object gives a product with an empty weight here, where the other records
// hand it to asObject.
MarketPlaceProducts MarketPlaceProducts::fromJson(const ordered_json &json)
{
    MarketPlaceProducts product;
    if (!json.is_object())
        return product;
    const ordered_json *weight = jsonfield::value(json, "weight");
    // The weight object is copied whole, without checking its quantity or unit; any other type
    // leaves the empty object in place.
    if (weight && weight->is_object())
        product.weight = *weight;
    return product;
}

} // namespace zelmo
