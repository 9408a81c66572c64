#pragma once
// The shop's iFood menu: catalogs, categories with their items, the option groups of an
// item (whose options are read as items), and a product as the product endpoint gives it.

#include <QList>
#include <QString>
#include <nlohmann/json.hpp>
#include <optional>

namespace zelmo {

struct MarketPlaceOptionGroup;

struct MarketPlaceCatalog {
    std::optional<QString> catalogId;

    static MarketPlaceCatalog fromJson(const nlohmann::ordered_json &json);
    bool operator==(const MarketPlaceCatalog &) const = default;
};

// One menu item, or one option inside an option group.
struct MarketPlaceItem {
    std::optional<QString> id;
    std::optional<QString> name;
    QString externalCode = QStringLiteral("0");   // "0" when iFood has none
    QString ean;
    QString itemContextId;                         // id in the catalog context, "" when none
    double price = 0;                              // selling price at iFood, in reais
    QList<MarketPlaceOptionGroup> optionGroups;
    std::optional<QString> peso;                   // weight of the linked local product
    QString linkStatus;                            // "freelink", "unlinked" or "linked"

    // Throws jsonfield::JsonFieldError when "price" has no readable "value" or a field has the
    // wrong type.
    static MarketPlaceItem fromJson(const nlohmann::ordered_json &json);
    nlohmann::ordered_json toJson() const;
    bool operator==(const MarketPlaceItem &) const;
};

struct MarketPlaceOptionGroup {
    std::optional<QString> name;
    QList<MarketPlaceItem> options;

    static MarketPlaceOptionGroup fromJson(const nlohmann::ordered_json &json);
    nlohmann::ordered_json toJson() const;
    bool operator==(const MarketPlaceOptionGroup &) const = default;
};

struct MarketPlaceCatagory {
    std::optional<QString> id;
    std::optional<QString> name;
    std::optional<QString> status;
    QList<MarketPlaceItem> itemsList;

    static MarketPlaceCatagory fromJson(const nlohmann::ordered_json &json);
    // {"id", "name", "status", "itemsList"} with the items as they stand.
    nlohmann::ordered_json toJson() const;
    bool operator==(const MarketPlaceCatagory &) const = default;
};

struct MarketPlaceProducts {
    // "quantity" (a number) and "unit" ("g" or "Kg"); an empty object when iFood gives none.
    nlohmann::ordered_json weight = nlohmann::ordered_json::object();

    static MarketPlaceProducts fromJson(const nlohmann::ordered_json &json);
    bool operator==(const MarketPlaceProducts &) const = default;
};

} // namespace zelmo
