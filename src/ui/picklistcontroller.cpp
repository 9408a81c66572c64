/*
 * Keeps the full list and a filtered view of it, and maps a tapped row back through the filter.
 * Rows are rebuilt from the app state through entries() at start and after a reload. While a
 * reload runs, another reload or a choice is ignored.
 */
#include "ui/picklistcontroller.h"

#include "core/context.h"
#include "workflow/flowsupport.h"

#include <QCoro/QCoroTimer>

namespace zelmo {

PickListController::PickListController(QObject *parent)
    : PageController(parent), m_filter(PickListModel::SearchKeyRole)
{
    m_filter.setSourceModel(&m_entries);
}

void PickListController::started()
{
    rebuild();
}

void PickListController::rebuild()
{
    m_entries.setEntries(entries());
    emit changed();
}

void PickListController::searchByName(const QString &text)
{
    m_filter.setText(text);
    emit changed();
}

void PickListController::clearSearch()
{
    m_filter.setText({});
    emit searchReset();
    emit changed();
}

void PickListController::back()
{
    if (ui() && context().navigator)
        context().navigator->pop();
}

void PickListController::choose(int row)
{
    // Row 0 of a search may be entry 7 of the list: chosen() needs the source index, which follows
    // the app state's order.
    const int index = m_filter.sourceRow(row);
    if (!ui() || index < 0 || m_reloading)
        return;
    chosen(index);
}

void PickListController::refreshData()
{
    if (!ui() || m_reloading)
        return;
    reload(this, context());
}

QCoro::Task<void> PickListController::reload(QPointer<PickListController> self, Context &ctx)
{
    // The overlay closes on every way out, the screen gone or not.
    OverlayGuard overlay(ctx.dialogs, Dialogs::Overlay::Block);
    // Nothing has suspended yet, so self is still the caller; after a co_await it must be tested
    // again.
    self->clearSearch();
    self->m_reloading = true;
    emit self->changed();
    co_await QCoro::sleepFor(scaled(ctx, reloadPause));
    if (!self)
        co_return;
    const bool loaded = co_await self->load(ctx);
    Q_UNUSED(loaded);   // a failed load leaves the app state's list as it was: show that one
    if (!self)
        co_return;
    self->m_reloading = false;
    self->rebuild();
}

} // namespace zelmo
