/*
 * Edits one value of a menu item's product link, its code or its weight, on a page of its own.
 * submit() starts submitting(), which waits for the field to lose focus, then runs save(); a
 * returned value closes the page with it, an empty result leaves the page open for another try.
 * Both saves go through writeLink() and then update the shared menu record. The menu can be
 * replaced during any await, so the item is looked up again through its ItemRef rather than held
 * by pointer.
 */
#include "ui/linkeditorcontroller.h"

#include "core/context.h"
#include "localserver/marketplaceprodutolocal.h"
#include "localserver/referencelists.h"
#include "workflow/flowsupport.h"

#include <QCoro/QCoroTimer>
#include <algorithm>

namespace zelmo {

void LinkEditorController::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    emit changed();
}

QString LinkEditorController::name() const
{
    // Looked up on each read; before the page has its UI, or once the item is gone, the text is
    // empty.
    const MarketPlaceItem *item = ui() ? ref().resolve(state()) : nullptr;
    return item ? item->name.value_or(QString()) : QString();
}

QString LinkEditorController::externalCode() const
{
    const MarketPlaceItem *item = ui() ? ref().resolve(state()) : nullptr;
    return item ? item->externalCode : QString();
}

void LinkEditorController::pop(bool fieldHadFocus)
{
    if (!ui() || !context().navigator || m_busy)
        return;
    if (!fieldHadFocus) {
        context().navigator->pop();
        return;
    }
    // Blocks a second pop during the pause, which would close the page below as well.
    m_busy = true;
    popping(this, context());
}

QCoro::Task<void> LinkEditorController::popping(QPointer<LinkEditorController> self, Context &ctx)
{
    co_await QCoro::sleepFor(scaled(ctx, focusPause));
    if (self)
        ctx.navigator->pop();
}

void LinkEditorController::submit()
{
    if (!ui() || !submitEnabled())
        return;
    m_busy = true;
    emit changed();
    submitting(this, context());
}

QCoro::Task<void> LinkEditorController::submitting(QPointer<LinkEditorController> self, Context &ctx)
{
    co_await QCoro::sleepFor(scaled(ctx, focusPause));
    if (!self)
        co_return;
    // Reference and text are copied before the save, which may outlast the page.
    const ItemRef ref = self->ref();
    const QString text = self->m_text;
    const std::optional<QString> saved = co_await self->save(ctx, ref, text);
    if (!self)
        co_return;
    if (saved) {
        // The saved value becomes the page's result, for whoever opened it.
        ctx.navigator->pop(*saved);
        co_return;
    }
    self->m_busy = false;
    emit self->changed();
}

QString ChangeCodPdvController::filterCode(const QString &text)
{
    QString digits;
    for (const QChar c : text)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digits += c;
    return digits;
}

namespace {

// The awaited warning, after the waiting dialog closed.
QCoro::Task<std::optional<QString>> refuse(Context &ctx, OverlayGuard &loading, QString message)
{
    // Closed first, so the warning is not shown under the waiting dialog. The guard belongs to the
    // caller, which has to await this task while it is in scope.
    loading.close();
    co_await warn(ctx, message);
    co_return std::nullopt;
}

// Writes the product link of the item with this code (and weight); false when the write
// failed or the item is gone (the menu was loaded again meanwhile).
QCoro::Task<bool> writeLink(Context &ctx, ItemRef ref, QString code, QString weight)
{
    const MarketPlaceItem *item = ref.resolve(ctx.state);
    if (!item)
        co_return false;
    // Key, name and price are copied out before the first await; item may dangle after it.
    const QString key = linkKey(*item);
    const QString name = item->name.value_or(QString());
    const std::optional<double> price = item->price;
    const QString noEan;
    const bool written = co_await postMarketplaceProdutoLocal(ctx, key, name, code, price, noEan, weight);
    if (written) {
        // Refreshes markeplaceProdLocal, where the weight editor then looks up the stored weight.
        const bool reloaded = co_await getMarketplaceProd(ctx);
        Q_UNUSED(reloaded);   // the link is written; the list loaded before still stands
    }
    co_return written;
}

} // namespace

QCoro::Task<std::optional<QString>> ChangeCodPdvController::save(Context &ctx, ItemRef ref, QString code)
{
    OverlayGuard loading(ctx.dialogs, Dialogs::Overlay::Loading);
    const QList<LocalProducts> &products = ctx.state.pravikData.localProducts;
    // An exact text match, with no exception for zero: "0" passes only if a local product has that
    // code.
    const bool known = std::any_of(products.begin(), products.end(),
                                   [&code](const LocalProducts &product) { return product.cod_prod == code; });
    if (!known) {
        const QString message = QStringLiteral("O código informado não existe no seu cadastro local.");
        const std::optional<QString> refused = co_await refuse(ctx, loading, message);
        co_return refused;
    }
    const QString noWeight;
    const bool written = co_await writeLink(ctx, ref, code, noWeight);
    if (!written) {
        const QString message = QStringLiteral("Falha ao atualizar o código PDV, tente novamente.");
        const std::optional<QString> refused = co_await refuse(ctx, loading, message);
        co_return refused;
    }
    co_await QCoro::sleepFor(scaled(ctx, savedPause));
    loading.close();
    // Looked up again, as writeLink() has awaited since. Setting the shared record shows the new
    // code without loading the menu again; if the item is gone, the link still stands and the code
    // is returned.
    if (MarketPlaceItem *target = ref.resolve(ctx.state))
        target->externalCode = code;
    co_return code;
}

QString ChangeWeightController::formatEditUpdate(const QString &oldText, const QString &newText)
{
    return formatWeightEdit(oldText, newText);
}

QCoro::Task<std::optional<QString>> ChangeWeightController::save(Context &ctx, ItemRef ref, QString text)
{
    OverlayGuard loading(ctx.dialogs, Dialogs::Overlay::Loading);
    // The link takes a decimal point: "1,250" is written as "1.250", and that form is also the
    // page's result.
    const QString weight = QString(text).replace(QLatin1Char(','), QLatin1Char('.'));
    const MarketPlaceItem *item = ref.resolve(ctx.state);
    // The write carries code and weight together, so the present code is sent along to keep it; an
    // item without one sends "0". If the item is gone, writeLink() fails and nothing is sent.
    const QString code = !item || item->externalCode.isEmpty() ? QStringLiteral("0") : item->externalCode;
    const bool written = co_await writeLink(ctx, ref, code, weight);
    if (!written) {
        const QString message = QStringLiteral("Falha ao atualizar o peso, tente novamente.");
        const std::optional<QString> refused = co_await refuse(ctx, loading, message);
        co_return refused;
    }
    if (MarketPlaceItem *target = ref.resolve(ctx.state)) {
        const QString key = linkKey(*target);
        // The weight is taken from the link list, not from the typed text, so the menu shows what
        // the list holds. The first link with the key counts; without one, the old weight stays.
        for (const MarkeplaceProdLocal &link : ctx.state.pravikData.markeplaceProdLocal) {
            if (link.idProduto == key) {
                target->peso = link.peso;
                break;
            }
        }
    }
    co_await QCoro::sleepFor(scaled(ctx, savedPause));
    loading.close();
    co_return weight;
}

} // namespace zelmo
