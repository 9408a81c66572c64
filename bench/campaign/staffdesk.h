#pragma once
// The staff at the counter, as the fault campaign plays them: after every poll they go over
// the tabs the poll reloaded and press each order's next button once, through the real
// flows (accept, start preparation, invoice, ready / dispatch) with the loop's tab hooks.
// A press that failed is simply pressed again after a later poll, as staff do, until the
// order's budget of presses runs out. Each order is worked in its own operation type ("C"
// kitchen tickets, "V" invoicing) and with or without start-on-accept; a dispatched or
// ready order is handed over (iFood concludes it) on the staff's next round.

#include "core/context.h"
#include "sandbox/sandbox.h"
#include "workflow/tabhooks.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QString>

namespace zelmo::campaign {

struct OrderPlan {
    QString operationType = QStringLiteral("C");
    bool startOnAccept = true;
    int presses = 0;
    int invoiceRuns = 0;
    bool handedOver = false;
};

class StaffDesk {
public:
    StaffDesk(Context &ctx, TabHooks hooks, int pressBudget);

    void plan(const QString &orderId, OrderPlan plan) { m_plans.insert(orderId, plan); }
    const OrderPlan *planOf(const QString &orderId) const;

    // One round over the accept, preparing and delivered tabs.
    QCoro::Task<void> round(sandbox::Sandbox &sandbox);

    int presses() const { return m_presses; }
    // Orders whose budget ran out.
    int exhausted() const;

    // Invoicing runs an order gets before it is dispatched without an invoice.
    static constexpr int invoiceRunBudget = 6;

private:
    // The plan of the order, counted as one more press; none when it has no plan or its
    // budget ran out.
    OrderPlan *press(const QString &orderId);
    QCoro::Task<void> acceptTab();
    QCoro::Task<void> preparingTab();
    void deliveredTab(sandbox::Sandbox &sandbox);

    Context &m_ctx;
    TabHooks m_hooks;
    int m_pressBudget;
    int m_presses = 0;
    QHash<QString, OrderPlan> m_plans;
};

} // namespace zelmo::campaign
