#include "campaign/staffdesk.h"

#include "workflow/acceptflow.h"
#include "workflow/preparingflow.h"

// Coroutines here await only named values (g++ 12 destroys temporaries of a co_await
// expression twice).

namespace zelmo::campaign {

StaffDesk::StaffDesk(Context &ctx, TabHooks hooks, int pressBudget)
    : m_ctx(ctx)
    , m_hooks(std::move(hooks))
    , m_pressBudget(pressBudget)
{
}

const OrderPlan *StaffDesk::planOf(const QString &orderId) const
{
    const auto found = m_plans.constFind(orderId);
    return found == m_plans.constEnd() ? nullptr : &found.value();
}

int StaffDesk::exhausted() const
{
    return int(std::count_if(m_plans.begin(), m_plans.end(),
                             [this](const OrderPlan &plan) { return plan.presses >= m_pressBudget; }));
}

OrderPlan *StaffDesk::press(const QString &orderId)
{
    const auto found = m_plans.find(orderId);
    if (found == m_plans.end() || found->presses >= m_pressBudget)
        return nullptr;
    ++found->presses;
    ++m_presses;
    // The shop's settings as this order is worked (one flow runs at a time).
    m_ctx.state.operationType = found->operationType;
    m_ctx.state.startPreparationOnAccept = found->startOnAccept;
    return &found.value();
}

QCoro::Task<void> StaffDesk::round(sandbox::Sandbox &sandbox)
{
    co_await acceptTab();
    co_await preparingTab();
    deliveredTab(sandbox);
}

QCoro::Task<void> StaffDesk::acceptTab()
{
    const QList<OrderBase> accepted = m_ctx.state.marketPlaceData.acceptedOrders;
    for (const OrderBase &order : accepted) {
        if (order.order_status != QStringLiteral("PLC") && order.order_status != QStringLiteral("CFM"))
            continue;
        if (!press(order.order_id))
            continue;
        if (order.order_status == QStringLiteral("PLC"))
            co_await acceptOrder(m_ctx, order, m_hooks);
        else
            co_await startPreparation(m_ctx, order, m_hooks);
    }
}

QCoro::Task<void> StaffDesk::preparingTab()
{
    // Taken after the accept tab's presses: an order started there is worked on at once.
    const QList<OrderBase> preparing = m_ctx.state.marketPlaceData.preparingOrders;
    for (const OrderBase &order : preparing) {
        OrderPlan *plan = press(order.order_id);
        if (!plan)
            continue;
        // "Faturar" is offered while the order is not invoiced nor cancelled and the
        // terminal has an NF-e series; after a few failed runs staff dispatch without.
        const bool invoicing = plan->operationType == QStringLiteral("V");
        const bool invoiced = order.flg_vinc == QStringLiteral("V");
        if (invoicing && !invoiced && order.flg_canc_origem.isEmpty() && !m_ctx.state.serieNFE.isEmpty()
            && plan->invoiceRuns < invoiceRunBudget) {
            ++plan->invoiceRuns;
            co_await gerarNFEDoc(m_ctx, order, m_hooks);
        } else {
            co_await concluirPreparo(m_ctx, order, m_hooks);
        }
    }
}

void StaffDesk::deliveredTab(sandbox::Sandbox &sandbox)
{
    for (const OrderBase &order : m_ctx.state.marketPlaceData.deliveredOrders) {
        const auto found = m_plans.find(order.order_id);
        if (found == m_plans.end() || found->handedOver)
            continue;
        // The courier or the customer took it: iFood concludes the order.
        found->handedOver = sandbox.concludeOrder(order.order_id).isEmpty();
    }
}

} // namespace zelmo::campaign
