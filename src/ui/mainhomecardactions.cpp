// The main screen's order-card actions: accept, start preparation, ready / dispatch and
// invoicing, each run with the tab hooks of the polling loop, and the details screen.

#include "core/appstate.h"
#include "core/pagenames.h"
#include "ui/appui.h"
#include "ui/mainhomecontroller.h"
#include "ui/ordercard.h"
#include "workflow/acceptflow.h"
#include "workflow/orderpolling.h"
#include "workflow/preparingflow.h"

#include <QColor>
#include <QPointer>

// Coroutines here await only named values (g++ 12 destroys temporaries of a co_await
// expression twice).

namespace zelmo {

namespace {
// The reference points into data, so it holds only while that list is left alone. Finished leaves
// the switch and shares the last return, which gives every path a value.
const QList<OrderBase> &listOf(const MarketPlaceData &data, OrderTab tab)
{
    switch (tab) {
    case OrderTab::Accept: return data.acceptedOrders;
    case OrderTab::Preparing: return data.preparingOrders;
    case OrderTab::Delivered: return data.deliveredOrders;
    case OrderTab::Finished: break;
    }
    return data.finishedOrders;
}

const QString noSeriesMessage =
    QStringLiteral("O dispositivo precisa de um número de série para realizar o Faturamento Automático.");
const QString invoicePendingTitle = QStringLiteral("Faturamento Pendente");
} // namespace

// Returns a copy, because a poll may replace the lists while an action on the order is still
// waiting.
std::optional<OrderBase> MainHomeController::orderOn(OrderTab tab, const QString &orderId) const
{
    if (!ui())
        return std::nullopt;
    for (const OrderBase &order : listOf(state().marketPlaceData, tab))
        if (order.order_id == orderId)
            return order;
    return std::nullopt;
}

TabHooks MainHomeController::hooks()
{
    // The hook may be called after the screen is gone, hence the guarded pointer instead of this.
    QPointer<MainHomeController> self(this);
    auto changePage = [self](OrderTab tab) {
        if (self)
            self->changePage(int(tab));
    };
    if (m_polling)
        return m_polling->tabHooks(changePage);
    // Without a loop (before the start or after logout) the tab can still change, and the second
    // hook does nothing.
    return TabHooks{changePage, [](const QString &) {}};
}

void MainHomeController::acceptOrder(const QString &orderId)
{
    runAction(CardStep::Accept, OrderTab::Accept, orderId);
}

void MainHomeController::startPreparation(const QString &orderId)
{
    runAction(CardStep::StartPreparation, OrderTab::Accept, orderId);
}

void MainHomeController::concludeOrder(const QString &orderId)
{
    runAction(CardStep::Conclude, OrderTab::Preparing, orderId);
}

void MainHomeController::invoiceOrder(const QString &orderId)
{
    runAction(CardStep::Invoice, OrderTab::Preparing, orderId);
}

void MainHomeController::runAction(CardStep step, OrderTab tab, const QString &orderId)
{
    // One action at a time: a second press (a double click, Enter held down) sends nothing.
    if (m_actionRunning)
        return;
    // Looked up before the flag is set: an order that has left the tab returns here without
    // blocking later actions.
    std::optional<OrderBase> order = orderOn(tab, orderId);
    if (!order)
        return;
    // Set before the coroutine is called, as that runs at once up to its first wait. A step that
    // finished without waiting would otherwise clear the flag first and leave it set for good.
    m_actionRunning = true;
    emit changed();
    // Dropping the task does not cancel it: the coroutine runs on by itself, so it must cope with
    // the controller going away.
    QCoro::Task<void> run = runCardStep(step, *order);
    Q_UNUSED(run);
}

// The order comes by value, so the coroutine's frame holds its own copy after runAction has
// returned.
QCoro::Task<void> MainHomeController::runCardStep(CardStep step, OrderBase order)
{
    QPointer<MainHomeController> self(this);
    // Everything needed from the controller is fetched before the first wait; afterwards only
    // these locals are used until self has been checked.
    Context &ctx = context();
    Dialogs *dialogs = ctx.dialogs;
    const TabHooks tabHooks = hooks();
    const bool invoicing = ctx.state.operationType == QLatin1String("V");
    bool go = true;

    if (step == CardStep::Invoice && ctx.state.serieNFE.isEmpty()) {
        // The step is dropped even when there are no dialogs to show the warning.
        go = false;
        if (dialogs)
            co_await dialogs->warning(noSeriesMessage);
    } else if (step == CardStep::Conclude && invoicing && order.flg_vinc != QLatin1String("V") && dialogs) {
        // Reached only for Conclude with operationType "V" and an order whose flg_vinc is not "V";
        // in other cases the order is concluded without a question.
        const QString question = QStringLiteral("O pedido (") + order.num_pedido
            + QStringLiteral(") ainda não foi faturado, você poderá fatura-lo na etapa seguinte, deseja continuar?");
        const std::optional<bool> answer = co_await dialogs->confirm(invoicePendingTitle, question);
        // A dialog closed without an answer counts as no.
        go = answer.value_or(false);
    }

    if (go && step == CardStep::Invoice) {
        co_await gerarNFEDoc(ctx, order, tabHooks);
    } else if (go) {
        if (dialogs)
            dialogs->openOverlay(Dialogs::Overlay::Loading);
        // The zelmo:: prefix is needed: inside the class the plain names would find the member
        // functions that take an order id.
        if (step == CardStep::Accept)
            co_await zelmo::acceptOrder(ctx, order, tabHooks);
        else if (step == CardStep::StartPreparation)
            co_await zelmo::startPreparation(ctx, order, tabHooks);
        else
            co_await concluirPreparo(ctx, order, tabHooks);
        // Closed on every way out, also when the screen went away meanwhile: a forgotten
        // overlay would block the whole window.
        if (dialogs)
            dialogs->closeOverlay();
    }
    if (!self)
        co_return;
    m_actionRunning = false;
    emit changed();
}

void MainHomeController::openDetails(int tab, const QString &orderId)
{
    // Brings the page's number into range before the cast: 7 becomes 3 and -1 becomes 0.
    const OrderTab orderTab = OrderTab(std::clamp(tab, 0, 3));
    const std::optional<OrderBase> order = orderOn(orderTab, orderId);
    if (!order || !context().navigator)
        return;
    const OrderCard card = describeCard(orderTab, *order, state().operationType);
    // The page gets the id and the tab, not the order itself.
    context().navigator->push(Page{pages::orderDetails,
                                   {{QStringLiteral("orderId"), orderId},
                                    {QStringLiteral("tab"), int(orderTab)},
                                    {QStringLiteral("loadIconColor"), QColor::fromRgba(card.detailsColor)}}});
}

} // namespace zelmo
