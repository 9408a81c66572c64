#pragma once
// How the catalog screens tie iFood items to the shop's own products: the link key, the
// list rule (from the product-link records), the details rule (from the local products),
// the link tag, the price difference, the sale-unit words and the weight input rule.

#include "core/records/ifoodcatalog.h"
#include "core/records/localreference.h"

#include <QList>
#include <QString>

namespace zelmo {

struct AppState;

// The id a product link names an item or option by: its itemContextId, or its id when that is empty.
QString linkKey(const MarketPlaceItem &item);

// The first product link, in list order, for the item's itemContextId or id; nullptr when none.
const MarkeplaceProdLocal *findLink(const MarketPlaceItem &item, const QList<MarkeplaceProdLocal> &links);

// The list rule, for each item of a category: externalCode and peso from its product link
// ("0" each without one; a link without a code counts as code "0"), and linkStatus:
// "freelink" for price 0, "unlinked" without a link or with code "0", else "linked".
void updateItemsLinkInfo(QList<MarketPlaceItem> &items, const QList<MarkeplaceProdLocal> &links);

// The details rule, steps 1-5: the item's code against the local products.
struct LocalLink {
    bool linked = false;    // a code other than "0" that local products have
    double localPrice = 0;  // the sum of their prices when linked
    QString saleUnit;       // their sale units joined, when linked
    double difference = 0;  // (price - localPrice) / localPrice * 100; not finite for 0
};
LocalLink localLinkOf(const QString &externalCode, double price, const QList<LocalProducts> &products);

// The details rule, step 6: every option's externalCode and peso from its product link
// ("0" and no weight without one).
void loadOptionLinks(MarketPlaceItem &item, const QList<MarkeplaceProdLocal> &links);

// The product link tag of the details screen.
enum class LinkTag { Linked, Exempt, Unlinked };
LinkTag productLinkTag(bool linked, const QString &ean, double price);

// The difference badge: "12.5 %", "-20.0 %", or "0.0 %" for 0, not a number or infinite;
// its sign (1 up, -1 down, 0 none).
QString percentText(double percent);
int percentSign(double percent);

// "Vendido por Unidade" for "UN", "Vendido por Peso (Kg)" for "KG", the text itself otherwise.
QString saleUnitText(const QString &unit);

// A weight row is shown: no EAN, not sold by unit, and not unlinked with price 0.
bool showsWeight(const MarketPlaceItem &item, const LocalLink &link);
// The weight as shown: the peso and " kg", or "0" without one.
QString weightText(const MarketPlaceItem &item);

// The weight field's rule, on every edit: the digits of the new text read as a whole
// number and shown with three decimals after a comma ("5" -> "0,005", "12345" -> "12,345",
// nothing -> "0,000"). An edit with more digits than a 64-bit number holds keeps the old text.
QString formatWeightEdit(const QString &oldText, const QString &newText);

// A catalog item or option by its place in marketPlaceCategories; the id guards against a
// list that was loaded again meanwhile.
struct ItemRef {
    int category = -1;
    int item = -1;
    int group = -1;    // with option: one option of one of the item's groups
    int option = -1;
    QString id;

    // The category alone (to reach its items).
    static ItemRef toCategory(int category)
    {
        ItemRef ref;
        ref.category = category;
        return ref;
    }
    MarketPlaceItem *resolve(AppState &state) const;
    MarketPlaceCatagory *categoryOf(AppState &state) const;
    bool isOption() const { return group >= 0; }
};

} // namespace zelmo
