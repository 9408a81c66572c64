#pragma once
// "CARDÁPIO": the shop's iFood menu one category at a time, each item with its local
// code, link state and iFood price, searchable by name within the category.
//
// On opening it reloads the product links (getMarketplaceProd) and the categories of the
// first catalog (getCategories); the list rule runs on each category shown and again
// after each return from an item's details.

#include "ui/catalogitemmodel.h"
#include "ui/namefiltermodel.h"
#include "ui/pagecontroller.h"

#include <QCoro/QCoroTask>
#include <QStringList>

namespace zelmo {

class ProductsController : public zelmo::PageController {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(bool noMenu READ noMenu NOTIFY changed)
    Q_PROPERTY(QStringList categories READ categories NOTIFY changed)
    Q_PROPERTY(int currentCategory READ currentCategory NOTIFY changed)
    Q_PROPERTY(bool searching READ searching NOTIFY changed)
    Q_PROPERTY(int count READ count NOTIFY changed)
    Q_PROPERTY(QAbstractItemModel *model READ model CONSTANT)

public:
    explicit ProductsController(QObject *parent = nullptr);

    bool loading() const { return m_loading; }
    // Loading ended without a category to show (no catalog, or it could not be read).
    bool noMenu() const { return !m_loading && m_categories.isEmpty(); }
    QStringList categories() const { return m_categories; }
    int currentCategory() const { return m_items.category(); }
    bool searching() const { return m_searching; }
    int count() const { return m_filter.rowCount(); }
    QAbstractItemModel *model() { return &m_filter; }

    // A category tab: its items, the search field emptied and unfocused.
    Q_INVOKABLE void selectCategory(int index);
    Q_INVOKABLE void search(const QString &text);
    Q_INVOKABLE void clearSearch();
    // The item shown at this row: its details, then the list rule again.
    Q_INVOKABLE void toProduct(int row);
    Q_INVOKABLE void back();

signals:
    void searchReset();

protected:
    void started() override;

private:
    static QCoro::Task<void> getData(QPointer<ProductsController> self, Context &ctx);
    static QCoro::Task<void> openDetails(QPointer<ProductsController> self, Context &ctx, int category, int item);
    // Runs the list rule over the current category's items and shows them.
    void showCategory(int index);

    CatalogItemModel m_items;
    NameFilterModel m_filter;
    QStringList m_categories;
    bool m_loading = true;
    bool m_searching = false;
};

} // namespace zelmo
