/*
 * Ties menu items to the shop's products in two steps and turns the outcome into tags and texts.
 * First a link, found by context id or id, gives the item its code and weight; then localLinkOf()
 * matches that code against the local products for price, unit and difference. Code "0" stands for
 * unlinked, so codes must be filled in before localLinkOf() is asked. ItemRef finds a record again
 * from its indexes and id.
 */
#include "ui/productlinks.h"

#include "core/appstate.h"

#include <QHash>
#include <algorithm>
#include <cmath>
#include <limits>

namespace zelmo {

QString linkKey(const MarketPlaceItem &item)
{
    return item.itemContextId.isEmpty() ? item.id.value_or(QString()) : item.itemContextId;
}

const MarkeplaceProdLocal *findLink(const MarketPlaceItem &item, const QList<MarkeplaceProdLocal> &links)
{
    for (const MarkeplaceProdLocal &link : links) {
        if (!link.idProduto)
            continue;
        // The emptiness test keeps an item with no context id from matching a link whose id is
        // empty. The second comparison is between optionals: idProduto is set here, so an item
        // with no id cannot match.
        if ((!item.itemContextId.isEmpty() && *link.idProduto == item.itemContextId) || link.idProduto == item.id)
            return &link;
    }
    return nullptr;
}

void updateItemsLinkInfo(QList<MarketPlaceItem> &items, const QList<MarkeplaceProdLocal> &links)
{
    // The first link of each product id, so that a menu of a thousand items is linked at
    // once instead of searching the whole link list per item.
    QHash<QString, qsizetype> firstOf;
    firstOf.reserve(links.size());
    // Storing the smaller of the known and current index keeps the first link: for an id at 2 and
    // 5, the later pass stores min(5, 2) = 2.
    for (qsizetype i = 0; i < links.size(); ++i)
        if (links.at(i).idProduto)
            firstOf.insert(*links.at(i).idProduto, std::min(i, firstOf.value(*links.at(i).idProduto, i)));
    const auto indexOf = [&firstOf](const QString &id) { return id.isEmpty() ? -1 : firstOf.value(id, -1); };
    for (MarketPlaceItem &item : items) {
        const qsizetype byContext = indexOf(item.itemContextId);
        const qsizetype byId = item.id ? indexOf(*item.id) : -1;
        // The earlier link wins, as in findLink(): context id at 5 and id at 2 takes link 2. If
        // one side is -1, the other is used.
        const qsizetype first = byContext < 0 ? byId : byId < 0 ? byContext : std::min(byContext, byId);
        const MarkeplaceProdLocal *link = first < 0 ? nullptr : &links.at(first);
        if (link) {
            // A link that names no code ties the item to nothing: shown as code 0, unlinked.
            item.externalCode = link->codProd.value_or(QStringLiteral("0"));
            item.peso = link->peso;
        } else {
            item.externalCode = QStringLiteral("0");
            item.peso = QStringLiteral("0");
        }
        // Price 0 is tested first, so such an item is "freelink" even when a link was found.
        if (item.price == 0)
            item.linkStatus = QStringLiteral("freelink");
        else if (!link || item.externalCode == QLatin1String("0"))
            item.linkStatus = QStringLiteral("unlinked");
        else
            item.linkStatus = QStringLiteral("linked");
    }
}

LocalLink localLinkOf(const QString &externalCode, double price, const QList<LocalProducts> &products)
{
    LocalLink out;
    bool any = false;
    double sum = 0;
    QString units;
    for (const LocalProducts &product : products) {
        if (product.cod_prod != externalCode)
            continue;
        any = true;
        // Products that share the code add up: prices 10 and 5 give a local price of 15, and an
        // item price of 18 then gives a difference of 20.
        sum += product.vlr_preco;
        units += product.flg_unidade_venda;
    }
    out.linked = externalCode != QLatin1String("0") && any;
    if (out.linked) {
        out.localPrice = sum;
        out.saleUnit = units;
    }
    // NaN marks that there is no local price to compare with; percentSign() and percentText() show
    // it as 0.
    out.difference = out.localPrice == 0 ? std::numeric_limits<double>::quiet_NaN()
                                         : (price - out.localPrice) / out.localPrice * 100.0;
    return out;
}

void loadOptionLinks(MarketPlaceItem &item, const QList<MarkeplaceProdLocal> &links)
{
    for (MarketPlaceOptionGroup &group : item.optionGroups) {
        for (MarketPlaceItem &option : group.options) {
            const MarkeplaceProdLocal *link = findLink(option, links);
            option.externalCode = link ? link->codProd.value_or(QStringLiteral("0")) : QStringLiteral("0");
            option.peso = link ? link->peso : std::nullopt;
        }
    }
}

LinkTag productLinkTag(bool linked, const QString &ean, double price)
{
    // The link is tested first: a linked product with price 0 is Linked, not Exempt.
    if (linked)
        return LinkTag::Linked;
    if (!ean.isEmpty() || price == 0)
        return LinkTag::Exempt;
    return LinkTag::Unlinked;
}

int percentSign(double percent)
{
    if (!std::isfinite(percent) || percent == 0)
        return 0;
    return percent > 0 ? 1 : -1;
}

QString percentText(double percent)
{
    if (percentSign(percent) == 0)
        return QStringLiteral("0.0 %");
    return QString::number(percent, 'f', 1) + QStringLiteral(" %");
}

QString saleUnitText(const QString &unit)
{
    if (unit == QLatin1String("UN"))
        return QStringLiteral("Vendido por Unidade");
    if (unit == QLatin1String("KG"))
        return QStringLiteral("Vendido por Peso (Kg)");
    return unit;
}

bool showsWeight(const MarketPlaceItem &item, const LocalLink &link)
{
    // An unlinked product with a price still passes, which is why groups() also reports whether
    // the weight is locked.
    return item.ean.isEmpty() && link.saleUnit != QLatin1String("UN") && !(!link.linked && item.price == 0);
}

QString weightText(const MarketPlaceItem &item)
{
    return item.peso && !item.peso->isEmpty() ? *item.peso + QStringLiteral(" kg") : QStringLiteral("0");
}

QString formatWeightEdit(const QString &oldText, const QString &newText)
{
    QString digits;
    for (const QChar c : newText)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digits += c;
    if (digits.isEmpty())
        return QStringLiteral("0,000");
    bool ok = false;
    const qint64 value = digits.toLongLong(&ok);
    // The digits do not fit in 64 bits: the edit is refused.
    if (!ok)
        return oldText;
    // Digits shift in from the right as thousandths: typing 5 after 0,001 gives 0,0015, whose
    // digits read as 15, pad to 0015 and become 0,015. Padding to four leaves at least one digit
    // before the comma.
    QString text = QString::number(value).rightJustified(4, QLatin1Char('0'));
    text.insert(text.size() - 3, QLatin1Char(','));
    return text;
}

MarketPlaceCatagory *ItemRef::categoryOf(AppState &state) const
{
    QList<MarketPlaceCatagory> &categories = state.marketPlaceData.marketPlaceCategories;
    return category >= 0 && category < categories.size() ? &categories[category] : nullptr;
}

MarketPlaceItem *ItemRef::resolve(AppState &state) const
{
    MarketPlaceCatagory *c = categoryOf(state);
    if (!c || item < 0 || item >= c->itemsList.size())
        return nullptr;
    MarketPlaceItem *found = &c->itemsList[item];
    if (isOption()) {
        if (group >= found->optionGroups.size() || option < 0 || option >= found->optionGroups[group].options.size())
            return nullptr;
        found = &found->optionGroups[group].options[option];
    }
    // After a reload the indexes may point at another record, so the id decides. The pointer leads
    // into the app state and must not be kept once its lists change.
    return found->id.value_or(QString()) == id ? found : nullptr;
}

} // namespace zelmo
