/*
 * Supplies the details screen of one order with its header, address, items, summary and payment as
 * maps and lists. The id and the tab must be set before started(), which copies the order out of
 * that tab's list and starts load() for the items and the payment. The builders then work on these
 * copies, and changed() tells the screen to read them again. In the accept tab the items are also
 * matched with the local products, which relink() can repeat later.
 */
#include "ui/orderdetailscontroller.h"

#include "core/appstate.h"
#include "localserver/orderreads.h"
#include "localserver/referencelists.h"
#include "ui/appui.h"
#include "ui/orderdetailsview.h"

#include <QPointer>
#include <algorithm>

// Coroutines here await only named values (g++ 12 destroys temporaries of a co_await
// expression twice) and check the controller after every co_await.

namespace zelmo {

namespace {

QVariantMap chipMap(const CardChip &chip)
{
    // The colour is a plain integer in CardChip; it is turned into a QColor here so that QML
    // receives a colour and not a number.
    return {{QStringLiteral("text"), chip.text},
            {QStringLiteral("icon"), chip.icon},
            {QStringLiteral("color"), QColor::fromRgba(chip.color)}};
}

QVariantMap tagMap(const OrderItensBase &line, bool option)
{
    const LinkTag tag = linkTag(line, option);
    return {{QStringLiteral("text"), tag.text},
            {QStringLiteral("icon"), tag.icon},
            {QStringLiteral("color"), QColor::fromRgba(tag.color)},
            {QStringLiteral("tappable"), tag.tappable}};
}

QString clockOf(const QString &moment)
{
    return orderClock(moment);
}

QVariantMap summaryLine(const QString &icon, const QString &label, const QString &value, bool green = false,
                        bool mirrored = false)
{
    return {{QStringLiteral("icon"), icon},   {QStringLiteral("label"), label},
            {QStringLiteral("value"), value}, {QStringLiteral("green"), green},
            {QStringLiteral("mirrored"), mirrored}};
}

} // namespace

void OrderDetailsController::setOrderId(const QString &orderId)
{
    if (orderId == m_orderId)
        return;
    m_orderId = orderId;
    emit changed();
}

void OrderDetailsController::setTab(int tab)
{
    // started() uses the tab as an index into four lists, so a value outside is pulled in: -1
    // becomes 0 and 7 becomes 3.
    tab = std::clamp(tab, 0, 3);
    if (tab == m_tab)
        return;
    m_tab = tab;
    emit changed();
}

void OrderDetailsController::started()
{
    const MarketPlaceData &data = state().marketPlaceData;
    // Indexed by m_tab, so the lists must stay in the order of the tabs: 0 accepted, 1 preparing,
    // 2 delivered, 3 finished.
    const QList<OrderBase> *lists[] = {&data.acceptedOrders, &data.preparingOrders, &data.deliveredOrders,
                                       &data.finishedOrders};
    // The order is copied, so later changes to the list do not reach this screen. Without a match
    // m_order stays as it was; with the same id twice the last one wins.
    for (const OrderBase &order : *lists[m_tab])
        if (order.order_id == m_orderId)
            m_order = order;
    // A QCoro task starts running at the call and goes on after its handle is dropped, so
    // started() returns at the first real wait and the rest arrives through changed().
    QCoro::Task<void> loading = load();
    Q_UNUSED(loading);
}

QCoro::Task<void> OrderDetailsController::load()
{
    // The screen can be closed while a read is pending. The QPointer then becomes null, and no
    // member may be touched after that.
    QPointer<OrderDetailsController> self(this);
    // With no order there is nothing to read, but the loading state must still end or the screen
    // would go on waiting.
    if (!m_order) {
        m_loading = false;
        emit changed();
        co_return;
    }
    Context &ctx = context();
    // A copy in the coroutine's own frame, because *m_order goes away with the controller. The
    // three reads use no member, so self is checked once, after the last of them.
    const OrderBase order = *m_order;
    const bool itemsRead = co_await GetOrderItems::getOrdersItems(ctx, order);
    // Options are read only once the items were read; the payment is read in either case.
    if (itemsRead)
        co_await GetOrderItems::getOrdersItemsOptions(ctx, order);
    std::optional<OrderPgtoBase> payment = co_await GetOrderPgto::getOrderPgto(ctx, order);
    if (!self)
        co_return;
    // The reads leave their items in the shared state; the screen keeps its own copy, which
    // computeLinks() works on.
    m_items = ctx.state.marketPlaceData.orderItems;
    m_payment = payment;
    // Only the accept tab shows link tags. m_loading stays true until the links are done, although
    // computeLinks() emits changed() itself.
    if (m_tab == int(OrderTab::Accept))
        co_await computeLinks();
    // Checked again because computeLinks() waits too and returns quietly when the controller is
    // gone.
    if (!self)
        co_return;
    m_loading = false;
    emit changed();
}

QCoro::Task<void> OrderDetailsController::computeLinks()
{
    QPointer<OrderDetailsController> self(this);
    Context &ctx = context();
    // Whatever list the reload leaves is used, also after a failure.
    const bool reloaded = co_await getMarketplaceProd(ctx);
    Q_UNUSED(reloaded);
    if (!self)
        co_return;
    m_hasUnlinked = computeLinkStates(m_items, ctx.state.pravikData.markeplaceProdLocal);
    emit changed();
}

void OrderDetailsController::relink()
{
    // Only the links are computed again, on the items already held; the order, its items and its
    // payment are not read anew.
    if (!ui() || m_tab != int(OrderTab::Accept) || !m_order)
        return;
    QCoro::Task<void> links = computeLinks();
    Q_UNUSED(links);
}

void OrderDetailsController::back()
{
    // ui() is tested first, so context() is not reached without it.
    if (ui() && context().navigator)
        context().navigator->pop();
}

QVariantMap OrderDetailsController::header() const
{
    // The chips below need the operation type from state(), so an order alone is not enough here.
    if (!m_order || !ui())
        return {};
    const OrderBase &order = *m_order;
    const OrderTab tab = OrderTab(m_tab);
    const DetailsTitle title = detailsTitle(order);
    const bool delivery = order.sigla_tipo_pedido == QLatin1String("DLR");
    // The print button is left out in the accept tab and for cancel origin "S". "hidden" is true
    // while the order is still "PLC", the same test with which payment() withholds its lines.
    QVariantMap map{
        {QStringLiteral("numPedido"), order.num_pedido},
        {QStringLiteral("customer"), order.cliente_nome},
        {QStringLiteral("showCustomer"), title.showCustomer},
        {QStringLiteral("titleColor"), QColor::fromRgba(title.color)},
        {QStringLiteral("showPrint"), tab != OrderTab::Accept && order.flg_canc_origem != QLatin1String("S")},
        {QStringLiteral("hidden"), order.order_status == QLatin1String("PLC")},
        {QStringLiteral("isDelivery"), delivery},
        {QStringLiteral("typeText"), delivery ? QStringLiteral("Entrega") : QStringLiteral("Retirada")},
        {QStringLiteral("placedAt"), QStringLiteral("Feito às ") + clockOf(order.hora_pedido)},
        {QStringLiteral("expected"), order.data_entrega.isEmpty()
                                         ? QString()
                                         : (delivery ? QStringLiteral("Entrega prevista") : QStringLiteral("Retirada prevista"))
                                               + QStringLiteral(": ") + clockOf(order.data_entrega)},
        {QStringLiteral("localizador"), order.localizador.isEmpty() ? QString() : QStringLiteral("Localizador ") + order.localizador},
        {QStringLiteral("statusChip"), chipMap(detailsStatusChip(tab, order, state().operationType))},
        {QStringLiteral("pendingDelivery"), order.order_status == QLatin1String("DSP")},
    };
    const std::optional<CardChip> invoice = detailsInvoiceChip(tab, order, state().operationType);
    // The key is there in either case, holding an invalid QVariant when the order has no invoice
    // chip.
    map.insert(QStringLiteral("invoiceChip"), invoice ? QVariant(chipMap(*invoice)) : QVariant());
    return map;
}

QVariantMap OrderDetailsController::address() const
{
    if (!m_order)
        return {};
    const OrderBase &order = *m_order;
    // These two lines are built for pickup orders as well; "isDelivery" tells the screen which
    // kind it has. Only the complement is dropped when empty.
    QStringList lines{order.ent_endereco + QStringLiteral(", ") + order.ent_numero,
                      order.ent_bairro + QStringLiteral(" - ") + order.ent_cidade + QStringLiteral(" • ") + order.ent_cep};
    if (!order.ent_complemento.isEmpty())
        lines << order.ent_complemento;
    return {{QStringLiteral("isDelivery"), order.sigla_tipo_pedido == QLatin1String("DLR")},
            {QStringLiteral("ownDelivery"), order.entregue_pelo == QStringLiteral("MERCHANT")},
            {QStringLiteral("lines"), lines}};
}

QVariantList OrderDetailsController::items() const
{
    const bool tags = m_tab == int(OrderTab::Accept);
    // Items and their options share one layout. Tags are added only in the accept tab, the one tab
    // for which link states are computed. A missing quantity shows as a bare "x".
    auto lineMap = [tags](const OrderItensBase &line, bool option) {
        QVariantMap map{{QStringLiteral("quantity"), line.quantidade.value_or(QString()) + QStringLiteral("x")},
                        {QStringLiteral("description"), line.descricao.value_or(QString())},
                        {QStringLiteral("total"), moneyOf(line.vlr_preco_total.value_or(QString()))},
                        {QStringLiteral("obs"), line.obs}};
        if (tags)
            map.insert(QStringLiteral("tag"), tagMap(line, option));
        return map;
    };
    QVariantList list;
    // Items and options keep the order of m_items, so their positions in this list are the indexes
    // lineAt() expects.
    for (const OrderItensBase &item : m_items) {
        QVariantMap map = lineMap(item, false);
        QVariantList options;
        for (const OrderItensBase &option : item.options)
            options << lineMap(option, true);
        map.insert(QStringLiteral("options"), options);
        list << map;
    }
    return list;
}

QVariantList OrderDetailsController::summary() const
{
    if (!m_order)
        return {};
    const OrderBase &order = *m_order;
    QVariantList lines{summaryLine(QStringLiteral("receipt"), QStringLiteral("Subtotal"), moneyOf(order.vlr_subtotal))};
    // Zero amounts of the service fee and the coupons are left out ("0", "0.0" alike).
    if (!isZeroAmount(order.vlr_taxa))
        lines << summaryLine(QStringLiteral("room_service"), QStringLiteral("Taxa de Serviço"), moneyOf(order.vlr_taxa));
    // The minus sign is put in front of the formatted text, so the discount is taken as a positive
    // amount.
    if (!isZeroAmount(order.vlr_desconto))
        lines << summaryLine(QStringLiteral("local_offer"), QStringLiteral("Cupons"),
                             QStringLiteral("-") + moneyOf(order.vlr_desconto), true);
    if (order.sigla_tipo_pedido == QLatin1String("DLR")) {
        // Unlike the fee and the coupons, a zero delivery charge keeps its line: it reads "Gratis"
        // in green. Orders of other types have no such line.
        const bool free = isZeroAmount(order.vlr_entrega);
        lines << summaryLine(QStringLiteral("motorcycle"), QStringLiteral("Taxa de Entrega"),
                             free ? QStringLiteral("Gratis") : moneyOf(order.vlr_entrega), free, true);
    }
    return lines;
}

QVariantMap OrderDetailsController::payment() const
{
    if (!m_order)
        return {{QStringLiteral("state"), QStringLiteral("none")}};
    const OrderBase &order = *m_order;
    const bool placed = order.order_status == QLatin1String("PLC");
    QVariantMap map{{QStringLiteral("cpf"), !order.cliente_cpf.isEmpty() && !placed
                                                 ? QStringLiteral("Incluir CPF na nota fiscal ") + order.cliente_cpf
                                                 : QString()}};
    // Tested before the missing payment, so an unconfirmed order says "hidden" and not "none",
    // whether or not its payment was read.
    if (placed) {
        map.insert(QStringLiteral("state"), QStringLiteral("hidden"));
        return map;
    }
    // "none" also covers the time before load() has stored a payment.
    if (order.order_status == QLatin1String("CAN") || !m_payment) {
        map.insert(QStringLiteral("state"), QStringLiteral("none"));
        return map;
    }
    const PaymentView view = paymentView(*m_payment, order);
    // Indexed by the value of view.logo, so the entries must follow that enum's order. BrandLogo
    // takes its image from the view and bypasses the table.
    static const char *logos[] = {"ifoodLogo", "cashLogo", "", ""};
    map.insert(QStringLiteral("state"), QStringLiteral("lines"));
    map.insert(QStringLiteral("logo"), view.logo == PaymentView::BrandLogo ? view.brandImage : QString::fromLatin1(logos[view.logo]));
    map.insert(QStringLiteral("heading"), view.heading);
    map.insert(QStringLiteral("amount"), view.amount);
    map.insert(QStringLiteral("note"), view.note);
    map.insert(QStringLiteral("extra"), view.extra);
    map.insert(QStringLiteral("online"), view.online);
    return map;
}

const OrderItensBase *OrderDetailsController::lineAt(int item, int option) const
{
    if (item < 0 || item >= m_items.size())
        return nullptr;
    const OrderItensBase &parent = m_items.at(item);
    // A negative option means the item itself. The pointer leads into m_items and is valid only
    // until load() replaces that list.
    if (option < 0)
        return &parent;
    return option < parent.options.size() ? &parent.options.at(option) : nullptr;
}

QVariantMap OrderDetailsController::unlinkedLine(int item, int option) const
{
    const OrderItensBase *line = lineAt(item, option);
    if (!line)
        return {};
    // Absent fields become empty strings, and a price that is not a number becomes 0.
    // "isComplemento" uses the same sign test as lineAt(), so it tells whether the line is an
    // option.
    return {{QStringLiteral("uniqueId"), line->item_id.value_or(QString())},
            {QStringLiteral("descricao"), line->descricao.value_or(QString())},
            {QStringLiteral("isComplemento"), option >= 0},
            {QStringLiteral("itemIdPrincipal"), line->item_id_principal.value_or(QString())},
            {QStringLiteral("itemCode"), line->item_code.value_or(QString())},
            {QStringLiteral("vlrPrecoUnitario"), line->vlr_preco_unitario.trimmed().toDouble()}};
}

} // namespace zelmo
