/*
 * Presents one menu item, found by category index, item index and id, next to the local products
 * it is linked to. Getters that need the record look it up again on each read, so no pointer is
 * kept that a reload could leave dangling, and they give empty or neutral values when it no longer
 * resolves. The item's link values are cached in m_link, and loadProductData() must run again to
 * refresh them. The editors start from a checked ItemRef, wait for a result, and then either
 * reload the links or just redraw.
 */
#include "ui/productdetailscontroller.h"

#include "core/context.h"
#include "core/pagenames.h"
#include "core/textforms.h"

namespace zelmo {

void ProductDetailsController::started()
{
    loadProductData();
}

MarketPlaceItem *ProductDetailsController::record() const
{
    // The two -1 values address the item itself, not an option. Null means there is no UI, an
    // index is out of range, or the item found there has another id.
    return ui() ? ItemRef{m_category, m_item, -1, -1, m_itemId}.resolve(state()) : nullptr;
}

ItemRef ProductDetailsController::refTo(int group, int option) const
{
    const MarketPlaceItem *item = record();
    if (!item)
        return {};
    // With a negative group the option number is ignored and the reference is to the item.
    if (group < 0)
        return {m_category, m_item, -1, -1, m_itemId};
    if (group >= item->optionGroups.size() || option < 0 || option >= item->optionGroups.at(group).options.size())
        return {};
    // A missing id becomes an empty string, as in ItemRef::resolve(), so an option without one can
    // still be matched.
    return {m_category, m_item, group, option, item->optionGroups.at(group).options.at(option).id.value_or(QString())};
}

void ProductDetailsController::loadProductData()
{
    MarketPlaceItem *item = record();
    if (item) {
        // The item's code is read as it stands, while the options' codes and weights are written
        // into the app state's own record, where groups() then reads them.
        m_link = localLinkOf(item->externalCode, item->price, state().pravikData.localProducts);
        loadOptionLinks(*item, state().pravikData.markeplaceProdLocal);
    }
    // Emitted even without a record, so that found() is read again.
    emit changed();
}

bool ProductDetailsController::found() const
{
    return record() != nullptr;
}

QString ProductDetailsController::name() const
{
    const MarketPlaceItem *item = record();
    return item ? item->name.value_or(QString()) : QString();
}

QString ProductDetailsController::categoryName() const
{
    // Only the category index is checked here, so the name can still show when the item itself no
    // longer resolves.
    const MarketPlaceCatagory *category = ui() ? ItemRef::toCategory(m_category).categoryOf(state()) : nullptr;
    return category ? category->name.value_or(QString()) : QString();
}

bool ProductDetailsController::resale() const
{
    const MarketPlaceItem *item = record();
    return item && !item->ean.isEmpty();
}

QString ProductDetailsController::unitText() const
{
    return m_link.saleUnit.isEmpty() ? QString() : saleUnitText(m_link.saleUnit);
}

QString ProductDetailsController::externalCode() const
{
    const MarketPlaceItem *item = record();
    return item ? item->externalCode : QString();
}

ProductDetailsController::Tag ProductDetailsController::linkTag() const
{
    const MarketPlaceItem *item = record();
    return item ? Tag(productLinkTag(m_link.linked, item->ean, item->price)) : Unlinked;
}

bool ProductDetailsController::weightCard() const
{
    const MarketPlaceItem *item = record();
    // Any unit but "UN" gives a card, an empty one included.
    return item && item->ean.isEmpty() && m_link.saleUnit != QLatin1String("UN");
}

bool ProductDetailsController::weightCardEmpty() const
{
    const MarketPlaceItem *item = record();
    return item && !m_link.linked && item->price == 0;
}

QString ProductDetailsController::weightText() const
{
    const MarketPlaceItem *item = record();
    return item ? zelmo::weightText(*item) : QString();
}

QString ProductDetailsController::localPrice() const
{
    return moneyText(m_link.localPrice);
}

QString ProductDetailsController::ifoodPrice() const
{
    const MarketPlaceItem *item = record();
    return moneyText(item ? item->price : 0);
}

QString ProductDetailsController::percentText() const
{
    return zelmo::percentText(m_link.difference);
}

int ProductDetailsController::percentSign() const
{
    return zelmo::percentSign(m_link.difference);
}

QVariantList ProductDetailsController::groups() const
{
    QVariantList out;
    const MarketPlaceItem *item = record();
    if (!item)
        return out;
    const QList<LocalProducts> &products = state().pravikData.localProducts;
    for (const MarketPlaceOptionGroup &group : item->optionGroups) {
        QVariantList options;
        for (const MarketPlaceItem &option : group.options) {
            // Computed each time the tile is drawn: the option's own code and price.
            const LocalLink link = localLinkOf(option.externalCode, option.price, products);
            const QString unit = link.linked && !link.saleUnit.isEmpty() ? saleUnitText(link.saleUnit) : QString();
            options << QVariantMap{
                {QStringLiteral("name"), option.name.value_or(QString())},
                {QStringLiteral("code"), option.externalCode},
                {QStringLiteral("resale"), !option.ean.isEmpty()},
                {QStringLiteral("unitText"), unit},
                {QStringLiteral("linkTag"), int(productLinkTag(link.linked, option.ean, option.price))},
                {QStringLiteral("showWeight"), showsWeight(option, link)},
                {QStringLiteral("weightLocked"), !link.linked},
                {QStringLiteral("weightText"), zelmo::weightText(option)},
                {QStringLiteral("localPrice"), moneyText(link.localPrice)},
                {QStringLiteral("ifoodPrice"), moneyText(option.price)},
                {QStringLiteral("percentText"), zelmo::percentText(link.difference)},
                {QStringLiteral("percentSign"), zelmo::percentSign(link.difference)},
            };
        }
        const qsizetype count = group.options.size();
        out << QVariantMap{{QStringLiteral("name"), group.name.value_or(QString())},
                           {QStringLiteral("countText"), QStringLiteral("%1 %2").arg(count).arg(count == 1 ? QStringLiteral("opção") : QStringLiteral("opções"))},
                           {QStringLiteral("options"), options}};
    }
    return out;
}

void ProductDetailsController::back()
{
    if (ui() && context().navigator)
        context().navigator->pop();
}

void ProductDetailsController::changeCode(int group, int option)
{
    const ItemRef ref = refTo(group, option);
    // A reference that refTo() built from a record also proves that ui() is set, so context() may
    // be called.
    if (ref.item >= 0 && context().navigator)
        openEditor(this, context(), Editor::Code, ref);
}

void ProductDetailsController::changeWeight(int group, int option)
{
    const ItemRef ref = refTo(group, option);
    MarketPlaceItem *target = ref.item >= 0 ? ref.resolve(state()) : nullptr;
    if (!target || !context().navigator)
        return;
    // A weight belongs to a linked product only: the locked card takes no taps.
    const LocalLink link = group < 0 ? m_link : localLinkOf(target->externalCode, target->price, state().pravikData.localProducts);
    // The item is judged by the cached m_link, an option by a link worked out anew from its own
    // code, because m_link describes the item alone.
    if (link.linked)
        openEditor(this, context(), Editor::Weight, ref);
}

// Static, with self and the reference passed by value: the editor may stay open longer than this
// controller lives, so the coroutine must not rely on `this`.
QCoro::Task<void> ProductDetailsController::openEditor(QPointer<ProductDetailsController> self, Context &ctx, Editor editor, ItemRef ref)
{
    const QVariantMap properties{{QStringLiteral("category"), ref.category}, {QStringLiteral("item"), ref.item},
                                 {QStringLiteral("group"), ref.group},       {QStringLiteral("option"), ref.option},
                                 {QStringLiteral("itemId"), ref.id}};
    const Page page{editor == Editor::Code ? pages::changeCodPdv : pages::changeWeight, properties};
    const QVariant result = co_await ctx.navigator->pushForResult(page);
    // A result without a value changes nothing here, and a controller destroyed meanwhile must not
    // be touched.
    if (!self || !result.isValid() || result.isNull())
        co_return;
    // A new code changes which local products match, so m_link must be rebuilt; a weight is read
    // from the record on each draw, so a redraw is enough.
    if (editor == Editor::Code)
        self->loadProductData();
    else
        emit self->changed();
}

} // namespace zelmo
