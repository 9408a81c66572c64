/*
 * Decides the look of an order's card from its tab, status, type and invoicing marks, and works
 * out how much of its acceptance time is left. describeCard() starts from the defaults of
 * OrderCard and each tab overrides only what differs, with the status chip chosen apart in
 * statusChip(). The time functions split into reading the text once and a calculation on plain
 * milliseconds that can be repeated as the clock moves.
 */
#include "ui/ordercard.h"

#include "core/records/localorder.h"

#include <cmath>

namespace zelmo {

namespace {

using namespace cardcolors;

const QString placed = QStringLiteral("PLC");
const QString cancelled = QStringLiteral("CAN");
const QString delivery = QStringLiteral("DLR");
const QString takeout = QStringLiteral("TKO");
// The same letter as invoicingMode but another field: this one is compared with the order's
// flg_vinc, the other with the operation type.
const QString invoicedMark = QStringLiteral("V");
const QString invoicingMode = QStringLiteral("V");

CardChip invoicedChip()
{
    return {QStringLiteral("Faturado"), QStringLiteral("attach_money"), invoiced};
}

CardChip statusChip(OrderTab tab, const OrderBase &order)
{
    switch (tab) {
    case OrderTab::Accept:
        if (order.order_status == placed)
            return {QStringLiteral("Aguardando confirmação"), QStringLiteral("notifications_active"), darkRed};
        return {QStringLiteral("Pedido confirmado"), QStringLiteral("check_circle"), green};
    case OrderTab::Preparing:
        return {QStringLiteral("Preparando"), QStringLiteral("timelapse"), green};
    case OrderTab::Delivered:
        if (order.sigla_tipo_pedido == delivery)
            return {QStringLiteral("Despachado"), QStringLiteral("motorcycle"), green};
        return {QStringLiteral("Pedido Pronto"), QStringLiteral("event_available"), green};
    case OrderTab::Finished:
        if (order.order_status != cancelled)
            return {QStringLiteral("Finalizado"), QStringLiteral("done_all"), green};
        if (order.flg_canc_origem == QLatin1String("S"))
            return {QStringLiteral("Pedido não aceito pela loja"), QStringLiteral("close"), darkRed};
        if (order.flg_canc_origem == QLatin1String("C"))
            return {QStringLiteral("Cancelado pelo cliente"), QStringLiteral("close"), darkRed};
        // Any other origin, an empty one included, counts as cancelled by the shop.
        return {QStringLiteral("Cancelado pela loja"), QStringLiteral("close"), darkRed};
    }
    return {};
}

} // namespace

OrderCard describeCard(OrderTab tab, const OrderBase &order, const QString &operationType)
{
    OrderCard card;
    const bool isPlaced = order.order_status == placed;
    const bool isCancelled = order.order_status == cancelled;
    // A cancel origin turns invoicing off even in mode "V", so such an order gets no invoice
    // button or chip in any tab.
    const bool invoicing = operationType == invoicingMode && order.flg_canc_origem.isEmpty();
    const bool isInvoiced = order.flg_vinc == invoicedMark;

    card.status = statusChip(tab, order);
    switch (tab) {
    case OrderTab::Accept:
        card.titleColor = isPlaced ? darkRed : green;
        card.showName = !isPlaced;
        card.trailing = isPlaced ? CardTrailing::Ring : CardTrailing::None;
        card.action = isPlaced ? CardAction::Accept : CardAction::StartPreparation;
        card.actionText = isPlaced ? QStringLiteral("Aceitar Pedido") : QStringLiteral("Iniciar Preparo");
        card.actionColor = isPlaced ? red : green;
        card.detailsColor = isPlaced ? red : green;
        break;
    case OrderTab::Preparing:
        card.titleColor = order.flg_canc_origem.isEmpty() ? green : darkRed;
        card.trailing = CardTrailing::Print;
        if (invoicing)
            card.invoice = isInvoiced ? CardInvoice::InvoicedChip : CardInvoice::Button;
        card.action = CardAction::Conclude;
        card.actionText = order.sigla_tipo_pedido == takeout ? QStringLiteral("Pedido Pronto")
                                                             : QStringLiteral("Despachar Pedido");
        // Tests the mode without the cancel origin, so this does not follow from whether the
        // invoice button shows.
        card.asksInvoicePending = operationType == invoicingMode && !isInvoiced;
        break;
    case OrderTab::Delivered:
        card.trailing = CardTrailing::Print;
        if (invoicing && isInvoiced)
            card.chips.append(invoicedChip());
        // An order that is neither delivery nor takeout gets no chip here.
        if (order.sigla_tipo_pedido == delivery)
            card.chips.append({QStringLiteral("Confirmação de entrega pendente"), {}, pickupGrey, true});
        else if (order.sigla_tipo_pedido == takeout)
            card.chips.append({QStringLiteral("Cliente irá retirar no restaurante"), QStringLiteral("place"), pickupGrey});
        break;
    case OrderTab::Finished:
        card.titleColor = isCancelled ? darkRed : green;
        card.showName = !isCancelled;
        card.trailing = isCancelled ? CardTrailing::None : CardTrailing::Print;
        card.detailsColor = isCancelled ? darkRed : green;
        if (invoicing)
            card.chips.append(isInvoiced ? invoicedChip()
                                         : CardChip{QStringLiteral("Não faturado"), QStringLiteral("close"), notInvoiced});
        break;
    }
    return card;
}

std::optional<qint64> placedMsecs(const QString &horaPedido)
{
    // The whole text must match the format: a time without seconds is already unreadable and gives
    // nullopt.
    const QDateTime placedAt = QDateTime::fromString(horaPedido, QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    if (!placedAt.isValid())
        return std::nullopt;
    return placedAt.toMSecsSinceEpoch();
}

AcceptanceWindow acceptanceWindowAt(qint64 placedMs, qint64 nowMs)
{
    // Placed 90 s ago: 360000 - 90000 = 270000 ms left, so 4 minutes and 270 / 360 = 0.75. Placed
    // 450 s ago: -90000 ms, so -1 minute and progress 0.
    const qint64 leftMs = acceptanceWindowSeconds * 1000 - (nowMs - placedMs);
    AcceptanceWindow window;
    // Integer division cuts toward zero, as the minutes and seconds are counted.
    window.minutesLeft = int(leftMs / 60000);
    const qint64 seconds = std::max<qint64>(0, leftMs / 1000);
    // The cap matters when the clock is behind the order's time: two minutes behind gives 480 s
    // left, so 8 minutes but a progress of 1.0.
    const double fraction = std::min(1.0, double(seconds) / double(acceptanceWindowSeconds));
    // Two decimals make neighbouring seconds compare equal: 358 s and 357 s left both give 0.99
    // with 5 minutes.
    window.progress = std::round(fraction * 100) / 100;
    return window;
}

std::optional<AcceptanceWindow> acceptanceWindow(const QString &horaPedido, const QDateTime &now)
{
    const std::optional<qint64> placedMs = placedMsecs(horaPedido);
    if (!placedMs || !now.isValid())
        return std::nullopt;
    return acceptanceWindowAt(*placedMs, now.toMSecsSinceEpoch());
}

QString orderClock(const QString &horaPedido)
{
    // A text without a space has no second part and gives an empty string.
    return horaPedido.section(QLatin1Char(' '), 1, 1).left(5);
}

} // namespace zelmo
