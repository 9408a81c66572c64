/*
 * Drives the catalog screen over two stacked models: m_items holds one category's items, and
 * m_filter narrows them by the search text. Loading waits for the product links, then for the
 * first catalog's categories, and ends by showing category 0. Both coroutines are static and hold
 * the controller through a QPointer, since it can be destroyed while they wait; they test it
 * before touching a member again.
 */
#include "ui/productscontroller.h"

#include "core/context.h"
#include "core/pagenames.h"
#include "ifood/catalogrequests.h"
#include "localserver/referencelists.h"
#include "ui/productlinks.h"

namespace zelmo {

ProductsController::ProductsController(QObject *parent)
    : PageController(parent), m_filter(CatalogItemModel::SearchKeyRole)
{
    m_filter.setSourceModel(&m_items);
}

void ProductsController::started()
{
    m_items.attach(&state());
    getData(this, context());
}

QCoro::Task<void> ProductsController::getData(QPointer<ProductsController> self, Context &ctx)
{
    const bool links = co_await getMarketplaceProd(ctx);
    Q_UNUSED(links);   // without a new list the links loaded before still hold
    if (!self)
        co_return;
    // Copied, so that nothing here points into the shared state during the next wait.
    const QList<MarketPlaceCatalog> catalogs = ctx.state.marketPlaceData.marketPlaceCatalogs;
    if (!catalogs.isEmpty()) {
        const MarketPlaceCatalog first = catalogs.first();
        co_await getCategories(ctx, first);
        if (!self)
            co_return;
    }
    for (const MarketPlaceCatagory &category : ctx.state.marketPlaceData.marketPlaceCategories)
        self->m_categories << category.name.value_or(QString());
    // Cleared before showCategory(), whose changed() signal also publishes the end of loading and
    // the new tab names.
    self->m_loading = false;
    self->showCategory(self->m_categories.isEmpty() ? -1 : 0);
}

void ProductsController::showCategory(int index)
{
    // The list rule writes into the state's own items, so it runs before the model is reloaded; an
    // index without a category reloads with -1.
    MarketPlaceCatagory *category = ItemRef::toCategory(index).categoryOf(state());
    if (category)
        updateItemsLinkInfo(category->itemsList, state().pravikData.markeplaceProdLocal);
    m_items.reload(category ? index : -1);
    emit changed();
}

void ProductsController::selectCategory(int index)
{
    if (!ui() || m_loading)
        return;
    // The field is emptied; the search flag (and so the cross) stays as it was.
    m_filter.setText({});
    emit searchReset();
    showCategory(index);
}

void ProductsController::search(const QString &text)
{
    m_searching = !text.isEmpty();
    m_filter.setText(text);
    emit changed();
}

void ProductsController::clearSearch()
{
    m_searching = false;
    m_filter.setText({});
    emit searchReset();
    emit changed();
}

void ProductsController::back()
{
    if (ui() && context().navigator)
        context().navigator->pop();
}

void ProductsController::toProduct(int row)
{
    // The view counts filtered rows: with a search active, its row 0 may be item 7 of the
    // category.
    const int item = m_filter.sourceRow(row);
    if (!ui() || item < 0 || !context().navigator)
        return;
    openDetails(this, context(), m_items.category(), item);
}

QCoro::Task<void> ProductsController::openDetails(QPointer<ProductsController> self, Context &ctx, int category, int item)
{
    const MarketPlaceCatagory *shown = ItemRef::toCategory(category).categoryOf(ctx.state);
    if (!shown || item >= shown->itemsList.size())
        co_return;
    // Built before the wait, because `shown` points into a list that may be replaced while the
    // details are open.
    const QVariantMap properties{{QStringLiteral("category"), category},
                                 {QStringLiteral("item"), item},
                                 {QStringLiteral("itemId"), shown->itemsList.at(item).id.value_or(QString())}};
    const Page details{pages::productDetails, properties};
    const QVariant closed = co_await ctx.navigator->pushForResult(details);
    Q_UNUSED(closed);
    if (self)
        self->showCategory(self->m_items.category());
}

} // namespace zelmo
