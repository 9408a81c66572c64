/*
 * Takes a single marketplace event from arrival to acknowledgment. takeIn filters it by day and by
 * what happened earlier to the same order, sends a "PLC" event to writeNewOrder and other events
 * to writeStatus, and calls acknowledge once the write has succeeded. The three order sets carry
 * the results from one takeIn call to the next, so the events of a poll must go through one
 * OrderIntake, one at a time, in the order inCreationOrder gives. Failures travel up as false or
 * as an IntakeOutcome, and the caller decides whether to go on.
 */
#include "workflow/orderintake.h"

#include "core/log.h"
#include "core/records/jsonfields.h"
#include "core/records/ifoodorder.h"
#include "core/textforms.h"
#include "ifood/marketplaceevents.h"
#include "ifood/orderdetails.h"
#include "localserver/marketplaceprodutolocal.h"
#include "localserver/orderreads.h"
#include "localserver/orderwrites.h"

#include <algorithm>

// Coroutines here await only named values (g++ 12 destroys temporaries of a co_await
// expression twice).

namespace zelmo {

namespace {

const QString newOrderCode = QStringLiteral("PLC");

// The product is not linked yet: no link for its iFood id, or a link without a code.
bool unlinked(const QList<MarkeplaceProdLocal> &links, const QString &ifoodId)
{
    const auto link = std::find_if(links.begin(), links.end(),
                                   [&](const MarkeplaceProdLocal &l) { return l.idProduto == ifoodId; });
    // Only the first link with this id counts. "0" is also what linkIfUnlinked sends for a product
    // without an external code, so such a link still counts as unlinked when a later order brings
    // the product.
    return link == links.end() || link->codProd == QStringLiteral("0");
}

// Why an order must not be written (it would be listed nowhere), or empty when it may.
QString unwritableBecause(const OrderDetails &details)
{
    // Tested first because a blank order has no id or date either, and the response status tells
    // more than those would.
    if (details.order.isBlank())
        return QStringLiteral("iFood respondeu %1").arg(details.status);
    // writeNewOrder dereferences order.id after this test, so a missing id has to be refused here.
    if (details.order.id.value_or(QString()).trimmed().isEmpty())
        return QStringLiteral("sem identificação");
    if (!localDayOf(details.order.createdAt).isValid())
        return QStringLiteral("data de criação ilegível: ") + details.order.createdAt.value_or(QString());
    return QString();
}

QString describe(const MarketPlaceEvents &event)
{
    return event.code.value_or(QString()) + QStringLiteral(" do pedido ") + event.orderId.value_or(QString());
}

} // namespace

// The day is taken after conversion to local time: 01:30 UTC on 10 May is 22:30 on 9 May at UTC-3,
// and gives 9 May.
QDate localDayOf(const std::optional<QString> &iso8601)
{
    if (!iso8601)
        return QDate();
    const QDateTime moment = parseIsoTimestamp(*iso8601);
    return moment.isValid() ? moment.toLocalTime().date() : QDate();
}

QList<MarketPlaceEvents> inCreationOrder(QList<MarketPlaceEvents> events)
{
    // Milliseconds since the epoch make times with different UTC offsets comparable; an unreadable
    // time gives no value.
    auto moment = [](const MarketPlaceEvents &event) {
        const QDateTime at = parseIsoTimestamp(event.createdAt.value_or(QString()));
        return at.isValid() ? std::optional<qint64>(at.toMSecsSinceEpoch()) : std::nullopt;
    };
    std::stable_sort(events.begin(), events.end(), [&](const MarketPlaceEvents &a, const MarketPlaceEvents &b) {
        const auto left = moment(a);
        const auto right = moment(b);
        // Keeps the ordering strict, as std::stable_sort requires: a readable time comes before an
        // unreadable one, and two unreadable ones compare as equal, so neither precedes the other.
        if (!left || !right)
            return left.has_value() && !right.has_value();
        return *left < *right;
    });
    return events;
}

QCoro::Task<IntakeOutcome> OrderIntake::takeIn(MarketPlaceEvents event)
{
    const QDate day = localDayOf(event.createdAt);
    const bool hasId = !event.id.value_or(QString()).isEmpty();
    // This comes before the day test because IntakeDays::contains is also false for an invalid
    // day, which would get the event acknowledged and lost.
    if (!day.isValid() || !hasId) {
        const QString line = QStringLiteral("Evento ") + describe(event)
                             + QStringLiteral(" não gravado: data de criação ilegível ou evento sem identificação");
        co_await m_ctx.log(line);
        co_return IntakeOutcome{};
    }
    // The event's own day counts, not the order's. With lists loaded on 10 May and today 11 May,
    // events of both days pass and one of 9 May is only acknowledged, so that it stops coming
    // back.
    if (!m_days.contains(day)) {
        const QString line = QStringLiteral("Evento ") + describe(event) + QStringLiteral(" de outro dia (")
                             + event.createdAt.value_or(QString()) + QStringLiteral("): recebimento confirmado sem gravar");
        co_await m_ctx.log(line);
        const IntakeOutcome acknowledged = co_await acknowledge(event);
        co_return acknowledged;
    }

    // An event without a code compares unequal and takes the status path.
    const bool isNewOrder = event.code == newOrderCode;
    const QString orderId = event.orderId.value_or(QString());
    if (!isNewOrder && m_waitingOrders.contains(orderId)) {
        const QString line = QStringLiteral("Evento ") + describe(event) + QStringLiteral(" aguarda a gravação do pedido");
        co_await m_ctx.log(line);
        co_return IntakeOutcome{};
    }
    // An earlier status event of the order was left for the next poll: this one follows it
    // there, so that the earlier one is never written after it.
    if (!isNewOrder && m_heldOrders.contains(orderId)) {
        const QString line = QStringLiteral("Evento ") + describe(event) + QStringLiteral(" aguarda um evento anterior do pedido");
        co_await m_ctx.log(line);
        co_return IntakeOutcome{};
    }
    bool written = false;
    if (isNewOrder)
        written = co_await writeNewOrder(event);
    else
        written = co_await writeStatus(event);
    // These sets live as long as this intake. The poll builds a new one each time, so a held event
    // gets a fresh try at the next poll.
    if (!written) {
        if (isNewOrder)
            m_waitingOrders.insert(orderId);
        else
            m_heldOrders.insert(orderId);
        co_return IntakeOutcome{};
    }
    // Recorded before the acknowledgment, since the rows are complete whatever iFood answers. The
    // caller subtracts this set after adding the waiting one, so an order that failed first and
    // was written later counts as written.
    if (isNewOrder)
        m_writtenOrders.insert(orderId);
    const IntakeOutcome acknowledged = co_await acknowledge(event);
    // The status was written but its event will come back and be written again; a later status let
    // through now would then be overwritten. A new-order event needs no such hold, because
    // writeNewOrder keeps the stored status.
    if (!isNewOrder && !acknowledged.acknowledged())
        m_heldOrders.insert(orderId);
    co_return acknowledged;
}

// Writes in sequence and stops at the first failure. Rows already written stay in place; false
// makes takeIn list the order as waiting, and the whole sequence runs again when the event comes
// back.
QCoro::Task<bool> OrderIntake::writeNewOrder(MarketPlaceEvents event)
{
    const OrderDetails details = co_await getOrderDetails(m_ctx, event);
    if (details.failed()) {
        const QString line = QStringLiteral("Erro ao buscar novos pedidos: ") + details.error;
        co_await m_ctx.log(line);
        co_return false;
    }
    const MarketplaceOrder &order = details.order;
    consoleLine(QStringLiteral("Pedido iFood ") + order.displayId.value_or(QString()) + QStringLiteral(" / ")
                + order.id.value_or(QString()));
    const QString unwritable = unwritableBecause(details);
    if (!unwritable.isEmpty()) {
        const QString line = QStringLiteral("Pedido ") + event.orderId.value_or(QString()) + QStringLiteral(" não gravado: ") + unwritable;
        co_await m_ctx.log(line);
        co_return false;
    }
    const QString orderId = *order.id;

    // A row written again keeps a status the order has moved on to (an order confirmed
    // while its first intake was cut short must not ring and ask to be accepted again).
    const std::optional<QString> stored = co_await GetOrders::getOrderStatus(m_ctx, orderId);
    // No value means the read failed, which differs from an empty status. Going on without knowing
    // the status could set a confirmed order back to "PLC".
    if (!stored) {
        const QString line = QStringLiteral("Falha ao consultar o pedido ") + orderId + QStringLiteral(" na Base Local");
        co_await m_ctx.log(line);
        co_return false;
    }
    // Only the order row gets the stored status; the item rows below are written with the event as
    // it arrived.
    MarketPlaceEvents rowEvent = event;
    if (!stored->isEmpty() && *stored != newOrderCode)
        rowEvent.code = *stored;

    const bool orderWritten = co_await postMarketplacePedidos(m_ctx, rowEvent, order);
    if (!orderWritten)
        co_return false;
    const bool paymentWritten = co_await postOrderPgto(m_ctx, order);
    if (!paymentWritten)
        co_return false;

    // An order without items skips the loop and counts as written in full.
    for (const nlohmann::ordered_json &raw : order.items.value_or(QList<nlohmann::ordered_json>{})) {
        MarketPlaceOrderItens item;
        // Items are parsed one at a time, so an unreadable third item is found after the first two
        // have been written. The order then stays unfinished.
        const auto unreadable = jsonfield::attempt([&] { item = MarketPlaceOrderItens::fromJson(raw); });
        if (unreadable) {
            const QString line = QStringLiteral("Pedido ") + orderId + QStringLiteral(" não gravado: item ilegível: ") + *unreadable;
            co_await m_ctx.log(line);
            co_return false;
        }
        const bool itemWritten = co_await postMarketplacePedidosItens(m_ctx, event, orderId, item);
        if (!itemWritten)
            co_return false;
        const bool itemLinked = co_await linkIfUnlinked(item.id, item.name, item.externalCode.value_or(QString()),
                                                        item.unitPrice, item.ean);
        if (!itemLinked)
            co_return false;
        for (const nlohmann::ordered_json &rawOption : item.options.value_or(QList<nlohmann::ordered_json>{})) {
            MarketPlaceItemOptions option;
            const auto unreadableOption = jsonfield::attempt([&] { option = MarketPlaceItemOptions::fromJson(rawOption); });
            if (unreadableOption) {
                const QString line = QStringLiteral("Pedido ") + orderId + QStringLiteral(" não gravado: complemento ilegível: ") + *unreadableOption;
                co_await m_ctx.log(line);
                co_return false;
            }
            const bool optionWritten = co_await postMarketplaceOptionItens(m_ctx, orderId, item, option);
            if (!optionWritten)
                co_return false;
            const bool optionLinked = co_await linkIfUnlinked(option.id.value_or(QString()), option.name.value_or(QString()),
                                                              option.externalCode, option.unitPrice, item.ean);
            if (!optionLinked)
                co_return false;
        }
    }
    co_return true;
}

// The arguments are taken by value so that the coroutine owns them while it is suspended.
QCoro::Task<bool> OrderIntake::linkIfUnlinked(QString ifoodId, QString name, QString code, std::optional<double> price,
                                              QString ean)
{
    // Looks in the links held in the app state, without asking the local server.
    if (!unlinked(m_ctx.state.pravikData.markeplaceProdLocal, ifoodId))
        co_return true;
    const QString sentCode = code.isEmpty() ? QStringLiteral("0") : code;
    const bool linked = co_await postMarketplaceProdutoLocal(m_ctx, ifoodId, name, sentCode, price, ean);
    co_return linked;
}

QCoro::Task<bool> OrderIntake::writeStatus(MarketPlaceEvents event)
{
    const bool written = co_await updateMarketplacePedidos(m_ctx, event);
    co_return written;
}

QCoro::Task<IntakeOutcome> OrderIntake::acknowledge(MarketPlaceEvents event)
{
    const AcknowledgmentResult result = co_await setAcknowledgment(m_ctx, event.id.value_or(QString()));
    IntakeOutcome outcome;
    // A transport failure is reported through escapedError, which makes the poll stop. The kind
    // keeps its default, Unacknowledged.
    if (result.failedInTransport()) {
        outcome.escapedError = result.transportError;
        co_return outcome;
    }
    // Only 202 counts as acknowledged. With another status, such as 500, the event is left for the
    // next poll while this poll goes on, as escapedError stays empty.
    outcome.kind = result.status == 202 ? IntakeOutcome::Kind::Acknowledged : IntakeOutcome::Kind::Unacknowledged;
    co_return outcome;
}

} // namespace zelmo
