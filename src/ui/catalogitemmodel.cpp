/*
 * Serves one menu category as list rows. reload() fixes the row count by taking one lower-case
 * name per item, while data() reads the other roles live from the shared records. The two can
 * drift apart when the menu is replaced, so data() checks both sizes, and reload() must run again
 * to bring them together.
 */
#include "ui/catalogitemmodel.h"

#include "core/appstate.h"
#include "core/textforms.h"

namespace zelmo {

void CatalogItemModel::reload(int category)
{
    beginResetModel();
    m_category = category;
    m_keys.clear();
    // Without a state the empty list stands in; the reference keeps the temporary alive until the
    // function ends.
    const QList<MarketPlaceCatagory> &categories = m_state ? m_state->marketPlaceData.marketPlaceCategories
                                                            : QList<MarketPlaceCatagory>();
    if (category >= 0 && category < categories.size()) {
        const QList<MarketPlaceItem> &items = categories.at(category).itemsList;
        m_keys.reserve(items.size());
        for (const MarketPlaceItem &item : items)
            m_keys << item.name.value_or(QString()).toLower();
    }
    endResetModel();
}

int CatalogItemModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_keys.size());
}

QVariant CatalogItemModel::data(const QModelIndex &index, int role) const
{
    // Also covers category -1: it leaves m_keys empty, so no row gets as far as categories.at(-1).
    if (!m_state || !index.isValid() || index.row() >= m_keys.size())
        return {};
    if (role == SearchKeyRole)
        return m_keys.at(index.row());
    const QList<MarketPlaceCatagory> &categories = m_state->marketPlaceData.marketPlaceCategories;
    // With 5 keys and a menu since cut to 3 items, rows 3 and 4 give an empty value here.
    if (m_category >= categories.size() || index.row() >= categories.at(m_category).itemsList.size())
        return {};
    const MarketPlaceItem &item = categories.at(m_category).itemsList.at(index.row());
    switch (role) {
    case NameRole:
        return item.name.value_or(QString());
    case CodeRole:
        return item.externalCode;
    case LinkStatusRole:
        return item.linkStatus == QLatin1String("linked")     ? Linked
               : item.linkStatus == QLatin1String("freelink") ? FreeLink
                                                              : Unlinked;
    case ResaleRole:
        return !item.ean.isEmpty();
    case PriceRole:
        return moneyText(item.price);
    default:
        return {};
    }
}

// SearchKeyRole has no name here, so the filter has to ask for it by its role number.
QHash<int, QByteArray> CatalogItemModel::roleNames() const
{
    return {{NameRole, "name"}, {CodeRole, "code"}, {LinkStatusRole, "linkStatus"}, {ResaleRole, "resale"}, {PriceRole, "price"}};
}

} // namespace zelmo
