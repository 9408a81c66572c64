#include "ui/orderlistmodel.h"

#include "core/appstate.h"
#include "core/context.h"
#include "ui/appui.h"

#include <QColor>
#include <QVariantMap>
#include <algorithm>

namespace zelmo {

OrderListModel::OrderListModel(QObject *parent)
    : QAbstractListModel(parent), m_clock([] { return QDateTime::currentDateTimeUtc(); })
{
}

OrderListModel::~OrderListModel() = default;

AppUi *OrderListModel::ui() const
{
    return m_ui;
}

void OrderListModel::setUi(AppUi *ui)
{
    if (ui == m_ui)
        return;
    m_ui = ui;
    emit uiChanged();
    attach(ui ? &ui->context() : nullptr);
}

void OrderListModel::attach(Context *context)
{
    m_context = context;
    m_rowsCurrent = false;
    reload();
}

void OrderListModel::setClock(Clock clock)
{
    m_clock = std::move(clock);
    tick();
}

void OrderListModel::setTab(int tab)
{
    const auto next = OrderTab(std::clamp(tab, 0, 3));
    if (next == m_tab)
        return;
    m_tab = next;
    emit tabChanged();
    m_rowsCurrent = false;
    reload();
}

const QList<OrderBase> *OrderListModel::source() const
{
    if (!m_context)
        return nullptr;
    const MarketPlaceData &data = m_context->state.marketPlaceData;
    switch (m_tab) {
    case OrderTab::Accept: return &data.acceptedOrders;
    case OrderTab::Preparing: return &data.preparingOrders;
    case OrderTab::Delivered: return &data.deliveredOrders;
    case OrderTab::Finished: return &data.finishedOrders;
    }
    return nullptr;
}

bool OrderListModel::sourceLoading() const
{
    if (!m_context)
        return true;
    const AppState &state = m_context->state;
    switch (m_tab) {
    case OrderTab::Accept: return state.loadingAcceptTab;
    case OrderTab::Preparing: return state.loadingPreparingTab;
    case OrderTab::Delivered: return state.loadingDeliveredTab;
    case OrderTab::Finished: return state.loadingFinishedTab;
    }
    return true;
}

void OrderListModel::setLoading(bool loading)
{
    if (loading == m_loading)
        return;
    m_loading = loading;
    emit loadingChanged();
}

qint64 OrderListModel::nowMsecs() const
{
    const QDateTime now = m_clock();
    return now.isValid() ? now.toMSecsSinceEpoch() : QDateTime::currentMSecsSinceEpoch();
}

AcceptanceWindow OrderListModel::windowFor(const Row &row, qint64 nowMs)
{
    if (row.card.trailing != CardTrailing::Ring)
        return {};
    if (row.placedMs)
        return acceptanceWindowAt(*row.placedMs, nowMs);
    // Logged once per order, not on every tick.
    const OrderBase &order = row.order;
    const QString key = order.order_id + QLatin1Char('|') + order.hora_pedido;
    if (m_context && !m_badTimesLogged.contains(key)) {
        m_badTimesLogged.insert(key);
        // Written without waiting: a tick never waits on the network.
        QCoro::Task<void> logged = m_context->log(QStringLiteral("Pedido %1: hora do pedido ilegível (\"%2\"); janela de aceite zerada")
                           .arg(order.num_pedido, order.hora_pedido));
    }
    return {};
}

std::vector<OrderListModel::Row> OrderListModel::rowsFor(const QList<OrderBase> &list)
{
    // The cards in the reverse of the list's order, one per order_id (a repeated id keeps
    // the card of its last row, the one shown first).
    const QString &operationType = m_context->state.operationType;
    QHash<QString, const Row *> shown;
    shown.reserve(qsizetype(m_rows.size()));
    for (const Row &row : m_rows)
        shown.insert(row.order.order_id, &row);
    const qint64 nowMs = nowMsecs();
    std::vector<Row> next;
    next.reserve(size_t(list.size()));
    QSet<QString> seen;
    seen.reserve(list.size());
    for (auto it = list.crbegin(); it != list.crend(); ++it) {
        const qsizetype before = seen.size();
        seen.insert(it->order_id);
        if (seen.size() == before)
            continue;
        Row row{*it, describeCard(m_tab, *it, operationType), std::nullopt, {}};
        if (row.card.trailing == CardTrailing::Ring) {
            // The order's time is read once while the card shows it.
            const Row *known = shown.value(it->order_id);
            row.placedMs = known && known->placedMs && known->order.hora_pedido == it->hora_pedido
                               ? known->placedMs
                               : placedMsecs(it->hora_pedido);
            row.window = windowFor(row, nowMs);
        }
        next.push_back(std::move(row));
    }
    return next;
}

void OrderListModel::applyRows(std::vector<Row> next)
{
    const int before = rowCountValue();
    if (m_rows.empty()) {
        // The first load: every card in one insertion.
        if (!next.empty()) {
            beginInsertRows({}, 0, int(next.size()) - 1);
            m_rows = std::move(next);
            endInsertRows();
        }
    } else {
        QSet<QString> wanted;
        wanted.reserve(qsizetype(next.size()));
        for (const Row &row : next)
            wanted.insert(row.order.order_id);
        // The rows gone, neighbours together, from the bottom up.
        for (int last = int(m_rows.size()) - 1; last >= 0;) {
            if (wanted.contains(m_rows[size_t(last)].order.order_id)) {
                --last;
                continue;
            }
            int first = last;
            while (first > 0 && !wanted.contains(m_rows[size_t(first - 1)].order.order_id))
                --first;
            beginRemoveRows({}, first, last);
            m_rows.erase(m_rows.begin() + first, m_rows.begin() + last + 1);
            endRemoveRows();
            last = first - 1;
        }
        QSet<QString> present;
        present.reserve(qsizetype(m_rows.size()));
        for (const Row &row : m_rows)
            present.insert(row.order.order_id);
        // Rows before i are settled: they show next[0..i).
        for (int i = 0; i < int(next.size());) {
            if (!present.contains(next[size_t(i)].order.order_id)) {
                int end = i + 1;
                while (end < int(next.size()) && !present.contains(next[size_t(end)].order.order_id))
                    ++end;
                beginInsertRows({}, i, end - 1);
                m_rows.insert(m_rows.begin() + i, std::make_move_iterator(next.begin() + i),
                              std::make_move_iterator(next.begin() + end));
                endInsertRows();
                i = end;
                continue;
            }
            Row &target = next[size_t(i)];
            const auto found = std::find_if(m_rows.begin() + i, m_rows.end(),
                                            [&](const Row &row) { return row.order.order_id == target.order.order_id; });
            const int at = int(found - m_rows.begin());
            if (at != i) {
                // The order sits further down: bring it up.
                beginMoveRows({}, at, at, {}, i);
                Row moved = std::move(m_rows[size_t(at)]);
                m_rows.erase(m_rows.begin() + at);
                m_rows.insert(m_rows.begin() + i, std::move(moved));
                endMoveRows();
            }
            Row &current = m_rows[size_t(i)];
            const bool changed = !(current.order == target.order && current.card == target.card && current.window == target.window);
            // An unchanged row takes the new read's texts too (the same values): the
            // previous read's copies then go with it instead of staying beside the new ones.
            current = std::move(target);
            if (changed)
                emit dataChanged(index(i), index(i));
            ++i;
        }
    }
    if (rowCountValue() != before)
        emit countChanged();
}

void OrderListModel::reload()
{
    const QList<OrderBase> *list = source();
    const QString operationType = m_context ? m_context->state.operationType : QString();
    // The same list as the last reload (shared, so unchanged) makes the same cards.
    const bool same = m_rowsCurrent && list && m_shownList.isSharedWith(*list) && m_shownOperationType == operationType;
    if (!same) {
        applyRows(list ? rowsFor(*list) : std::vector<Row>{});
        m_shownList = list ? *list : QList<OrderBase>();
        m_shownOperationType = operationType;
        m_rowsCurrent = list != nullptr;
    }
    setLoading(sourceLoading());
}

void OrderListModel::tick()
{
    if (m_tab != OrderTab::Accept)
        return;
    const qint64 nowMs = nowMsecs();
    for (int i = 0; i < int(m_rows.size()); ++i) {
        Row &row = m_rows[size_t(i)];
        if (row.card.trailing != CardTrailing::Ring)
            continue;
        const AcceptanceWindow window = windowFor(row, nowMs);
        if (window == row.window)
            continue;
        row.window = window;
        emit dataChanged(index(i), index(i), {MinutesLeftRole, RingMinutesRole, ProgressRole});
    }
}

int OrderListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : rowCountValue();
}

const OrderBase *OrderListModel::order(int row) const
{
    return row >= 0 && row < rowCountValue() ? &m_rows[size_t(row)].order : nullptr;
}

int OrderListModel::rowOf(const QString &orderId) const
{
    const auto it = std::find_if(m_rows.begin(), m_rows.end(),
                                 [&](const Row &row) { return row.order.order_id == orderId; });
    return it == m_rows.end() ? -1 : int(it - m_rows.begin());
}

namespace {

QVariantList chipList(const QList<CardChip> &chips)
{
    QVariantList list;
    for (const CardChip &chip : chips)
        list.append(QVariantMap{{QStringLiteral("text"), chip.text},
                                {QStringLiteral("icon"), chip.icon},
                                {QStringLiteral("color"), QColor::fromRgba(chip.color)},
                                {QStringLiteral("pending"), chip.pending}});
    return list;
}

} // namespace

QVariant OrderListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCountValue())
        return {};
    const Row &row = m_rows[size_t(index.row())];
    const OrderBase &order = row.order;
    const OrderCard &card = row.card;
    switch (Role(role)) {
    case OrderIdRole: return order.order_id;
    case NumPedidoRole: return order.num_pedido;
    case ClienteNomeRole: return order.cliente_nome;
    case ShowNameRole: return card.showName;
    case TitleColorRole: return QColor::fromRgba(card.titleColor);
    case IsDeliveryRole: return order.sigla_tipo_pedido == QLatin1String("DLR");
    case OrderTimeRole: return orderClock(order.hora_pedido);
    case StatusTextRole: return card.status.text;
    case StatusIconRole: return card.status.icon;
    case StatusColorRole: return QColor::fromRgba(card.status.color);
    case TrailingRole: return int(card.trailing);
    case MinutesLeftRole: return row.window.minutesLeft;
    case RingMinutesRole: return std::max(0, row.window.minutesLeft);
    case ProgressRole: return row.window.progress;
    case ChipsRole: return chipList(card.chips);
    case InvoiceRole: return int(card.invoice);
    case ActionRole: return int(card.action);
    case ActionTextRole: return card.actionText;
    case ActionColorRole: return QColor::fromRgba(card.actionColor);
    case AsksInvoicePendingRole: return card.asksInvoicePending;
    case DetailsColorRole: return QColor::fromRgba(card.detailsColor);
    }
    return {};
}

QHash<int, QByteArray> OrderListModel::roleNames() const
{
    return {
        {OrderIdRole, "orderId"},
        {NumPedidoRole, "numPedido"},
        {ClienteNomeRole, "clienteNome"},
        {ShowNameRole, "showName"},
        {TitleColorRole, "titleColor"},
        {IsDeliveryRole, "isDelivery"},
        {OrderTimeRole, "orderTime"},
        {StatusTextRole, "statusText"},
        {StatusIconRole, "statusIcon"},
        {StatusColorRole, "statusColor"},
        {TrailingRole, "trailing"},
        {MinutesLeftRole, "minutesLeft"},
        {RingMinutesRole, "ringMinutes"},
        {ProgressRole, "progress"},
        {ChipsRole, "chips"},
        {InvoiceRole, "invoice"},
        {ActionRole, "action"},
        {ActionTextRole, "actionText"},
        {ActionColorRole, "actionColor"},
        {AsksInvoicePendingRole, "asksInvoicePending"},
        {DetailsColorRole, "detailsColor"},
    };
}

} // namespace zelmo
