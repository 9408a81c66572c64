#include "ui/orderlistmodel.h"

#include "core/appstate.h"
#include "core/context.h"
#include "ui/appui.h"

#include <QColor>
#include <QVariantMap>
#include <algorithm>

namespace zelmo {

OrderListModel::OrderListModel(QObject *parent)
    : QAbstractListModel(parent), m_clock([] { return QDateTime::currentDateTime(); })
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

AcceptanceWindow OrderListModel::windowFor(const OrderBase &order, QDateTime now)
{
    if (m_tab != OrderTab::Accept)
        return {};
    const std::optional<AcceptanceWindow> window = acceptanceWindow(order.hora_pedido, now);
    if (window)
        return *window;
    // Logged once per order, not on every tick.
    const QString key = order.order_id + QLatin1Char('|') + order.hora_pedido;
    if (m_context && !m_badTimesLogged.contains(key)) {
        m_badTimesLogged.insert(key);
        // Written without waiting: a tick never waits on the network.
        QCoro::Task<void> logged = m_context->log(QStringLiteral("Pedido %1: hora do pedido ilegível (\"%2\"); janela de aceite zerada")
                           .arg(order.num_pedido, order.hora_pedido));
    }
    return {};
}

void OrderListModel::reload()
{
    const int before = rowCountValue();
    // The cards in the reverse of the list's order, one per order_id (a repeated id keeps
    // the card of its last row, the one shown first).
    std::vector<Row> next;
    if (const QList<OrderBase> *list = source()) {
        const QString operationType = m_context->state.operationType;
        const QDateTime now = m_clock();
        QSet<QString> seen;
        for (auto it = list->crbegin(); it != list->crend(); ++it) {
            if (seen.contains(it->order_id))
                continue;
            seen.insert(it->order_id);
            next.push_back({*it, describeCard(m_tab, *it, operationType), windowFor(*it, now)});
        }
    }

    QSet<QString> wanted;
    for (const Row &row : next)
        wanted.insert(row.order.order_id);
    for (int i = int(m_rows.size()) - 1; i >= 0; --i) {
        if (wanted.contains(m_rows[size_t(i)].order.order_id))
            continue;
        beginRemoveRows({}, i, i);
        m_rows.erase(m_rows.begin() + i);
        endRemoveRows();
    }
    for (int i = 0; i < int(next.size()); ++i) {
        Row &target = next[size_t(i)];
        const int at = rowOf(target.order.order_id);
        if (at < 0) {
            beginInsertRows({}, i, i);
            m_rows.insert(m_rows.begin() + i, std::move(target));
            endInsertRows();
            continue;
        }
        if (at != i) {
            // Rows before i are settled, so the order sits further down: bring it up.
            beginMoveRows({}, at, at, {}, i);
            Row moved = std::move(m_rows[size_t(at)]);
            m_rows.erase(m_rows.begin() + at);
            m_rows.insert(m_rows.begin() + i, std::move(moved));
            endMoveRows();
        }
        Row &current = m_rows[size_t(i)];
        if (current.order == target.order && current.card == target.card && current.window == target.window)
            continue;
        current = std::move(target);
        emit dataChanged(index(i), index(i));
    }
    setLoading(sourceLoading());
    if (rowCountValue() != before)
        emit countChanged();
}

void OrderListModel::tick()
{
    if (m_tab != OrderTab::Accept)
        return;
    const QDateTime now = m_clock();
    for (int i = 0; i < int(m_rows.size()); ++i) {
        Row &row = m_rows[size_t(i)];
        const AcceptanceWindow window = windowFor(row.order, now);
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
