/*
 * Reads orders, their items and their payments from the local server with GET requests whose
 * filter is part of the path. The order lists, items and options end up in the shared
 * marketPlaceData, while a single order's status and payment row are returned to the caller. For
 * one order, getOrdersItems has to run before getOrdersItemsOptions, which attaches options to the
 * items already in the state. Rows are parsed into local lists first, so an unreadable row does
 * not leave the state half filled. An order id that cannot be quoted ends a read before a request
 * is sent.
 */
#include "localserver/orderreads.h"

#include "core/log.h"
#include "core/records/jsonfields.h"
#include "localserver/localserverlink.h"

#include <QCryptographicHash>

namespace zelmo {

namespace {

// The items path with its filter for one order, or nothing when the id cannot be quoted.
std::optional<QString> itemsFilterPath(const QString &orderId, const QString &after)
{
    // The prefix opens a bracket that the caller's text must close. One caller passes ") order by
    // ..." to close it and then sort, the other " and ...)" to add a condition first. The quoted
    // id is joined as it comes from filterValue and is not passed through encodePath.
    const auto id = localserver::filterValue(orderId);
    if (!id)
        return std::nullopt;
    return encodePath(QStringLiteral("/func_GetMarketplacePedidosItens/T/*/(api='ifood' and order_id = ")) + *id
           + encodePath(after);
}

} // namespace

QString searchDateText(AppState &state)
{
    // Filling searchDate here is a side effect that getOrdersFromLocalBase relies on.
    if (!state.searchDate)
        state.searchDate = QDate::currentDate();
    return state.searchDate->toString(QStringLiteral("dd/MM/yyyy")).replace(QLatin1Char('/'), QLatin1Char('-'));
}

QCoro::Task<bool> GetOrders::getOrdersFromLocalBase(Context &ctx, std::optional<QDate> alsoDay)
{
    const QString announce = QStringLiteral("Buscando  Pedidos da Base Local");
    co_await ctx.log(announce);
    // Has to run before the alsoDay comparison below, which dereferences searchDate and needs the
    // value set by searchDateText.
    const auto day = localserver::filterValue(searchDateText(ctx.state));
    if (!day)
        co_return false;
    QString days = encodePath(QStringLiteral("/func_GetMarketplacePedidos/T/*/(data = ")) + *day;
    // When alsoDay equals searchDate the single-day filter stays. Both forms leave the outer
    // bracket open; the status condition appended below closes it.
    if (alsoDay && *alsoDay != *ctx.state.searchDate) {
        const QString other = alsoDay->toString(QStringLiteral("dd-MM-yyyy"));
        days = encodePath(QStringLiteral("/func_GetMarketplacePedidos/T/*/(data in (")) + *day + QStringLiteral(",")
               + encodePath(QStringLiteral(" ")) + *localserver::filterValue(other) + QStringLiteral(")");
    }
    // These seven codes are the same ones the loop below sorts into lists. A code added here also
    // needs a branch there, or its rows land in no list.
    const QString path = days + encodePath(QStringLiteral(" and order_status in ('PLC', 'CFM', 'PRS', 'RTP', 'DSP', 'CON', 'CAN'))"));
    HttpRequest request = localserver::get(ctx.state, path);
    request.withTimeout(timeouts::medium10s, QStringLiteral("Timeout")).onTransportError(QStringLiteral("error: "));
    const HttpAnswer answer = co_await ctx.http.send(request);
    if (answer.status != 200)
        co_return false;

    MarketPlaceData &data = ctx.state.marketPlaceData;
    LocalOrdersRead &last = data.lastLocalRead;
    // Hashes the body's UTF-16 memory directly, without converting or copying it. The size counts
    // QChars of two bytes, so a body of 1000 characters is hashed as 2000 bytes.
    const QByteArray fingerprint = QCryptographicHash::hash(
        QByteArrayView(reinterpret_cast<const char *>(answer.body.constData()), answer.body.size() * qsizetype(sizeof(QChar))),
        QCryptographicHash::Sha1);
    // Parsing is skipped when both the path and the body match the last good read; a change in
    // either one leads to a fresh parse.
    if (last.path != path || last.fingerprint != fingerprint) {
        QList<OrderBase> accepted, preparing, delivered, finished;
        // Carries the message out of the catch block, since co_await is not allowed in a handler
        // and the failure still has to be logged.
        QString error;
        try {
            for (const auto &row : localserver::rows(answer)) {
                OrderBase order = OrderBase::fromJson(row);
                // A reference into order, so it must not be read once a branch has moved the order
                // into its list.
                const QString &status = order.order_status;
                if (status == QStringLiteral("PLC") || status == QStringLiteral("CFM"))
                    accepted.append(std::move(order));
                else if (status == QStringLiteral("PRS"))
                    preparing.append(std::move(order));
                else if (status == QStringLiteral("RTP") || status == QStringLiteral("DSP"))
                    delivered.append(std::move(order));
                else if (status == QStringLiteral("CON") || status == QStringLiteral("CAN"))
                    finished.append(std::move(order));
            }
        } catch (const jsonfield::JsonFieldError &e) {
            error = QString::fromStdString(e.what());
        }
        if (!error.isEmpty()) {
            // Dropping the cached read makes the next call parse its answer in full. The lists on
            // display are separate copies and stay as they are.
            last = {};
            const QString line = QStringLiteral("Error ao buscar pedidos do banco de dados local: ") + error;
            co_await ctx.log(line);
            co_return false;
        }
        last = {path, fingerprint, std::move(accepted), std::move(preparing), std::move(delivered), std::move(finished)};
    }
    // Runs for a skipped parse too, so changes made to the displayed lists since the last read are
    // replaced by what the server holds.
    data.acceptedOrders = last.accepted;
    data.preparingOrders = last.preparing;
    data.deliveredOrders = last.delivered;
    data.finishedOrders = last.finished;
    ctx.state.loadingAcceptTab = false;
    ctx.state.loadingPreparingTab = false;
    ctx.state.loadingDeliveredTab = false;
    ctx.state.loadingFinishedTab = false;
    co_return true;
}

QCoro::Task<std::optional<QString>> GetOrders::getOrderStatus(Context &ctx, QString orderId)
{
    const auto id = localserver::filterValue(orderId);
    if (!id)
        co_return std::nullopt;
    const QString path = encodePath(QStringLiteral("/func_GetMarketplacePedidos/T/*/(api='ifood' and order_id = ")) + *id
                         + QStringLiteral(")");
    HttpRequest request = localserver::get(ctx.state, path);
    request.withTimeout(timeouts::medium10s, QStringLiteral("Timeout"));
    const HttpAnswer answer = co_await ctx.http.send(request);
    if (answer.status != 200)
        co_return std::nullopt;
    try {
        const auto list = localserver::rows(answer);
        // An empty string is a real answer here, meaning that the server was reached and has no
        // such order; failures return no value instead.
        if (list.empty())
            co_return QString();
        co_return jsonfield::text(list.front(), "order_status", QString());
    } catch (const jsonfield::JsonFieldError &e) {
        consoleLine(QStringLiteral("getOrderStatus: ") + QString::fromStdString(e.what()));
    }
    co_return std::nullopt;
}

QCoro::Task<bool> GetOrderItems::getOrdersItems(Context &ctx, OrderBase order)
{
    const auto path = itemsFilterPath(order.order_id, QStringLiteral(") order by item_id_principal"));
    if (!path)
        co_return false;
    const HttpRequest request = localserver::get(ctx.state, *path);
    const HttpAnswer answer = co_await ctx.http.send(request);
    if (answer.status != 200)
        co_return false;
    // Emptying the list keeps the items of an order opened earlier from showing under this one.
    // The other failures in this method leave orderItems alone.
    if (localserver::noRows(answer)) {
        ctx.state.marketPlaceData.orderItems = {};
        co_return false;
    }
    QList<OrderItensBase> items;
    try {
        for (const auto &row : localserver::rows(answer)) {
            // Rows that name a parent are options and are left to getOrdersItemsOptions. An order
            // with two items and three options gives a list of two.
            if (!jsonfield::optText(row, "item_id_principal"))
                items.append(OrderItensBase::fromJson(row));
        }
    } catch (const jsonfield::JsonFieldError &e) {
        consoleLine(QStringLiteral("getOrdersItems: ") + QString::fromStdString(e.what()));
        co_return false;
    }
    ctx.state.marketPlaceData.orderItems = std::move(items);
    co_return true;
}

QCoro::Task<void> GetOrderItems::getOrdersItemsOptions(Context &ctx, OrderBase order)
{
    const auto path = itemsFilterPath(order.order_id, QStringLiteral(" and item_id_principal <> 'NULL')"));
    if (!path)
        co_return;
    const HttpRequest request = localserver::get(ctx.state, *path);
    const HttpAnswer answer = co_await ctx.http.send(request);
    if (answer.status != 200 || localserver::noRows(answer))
        co_return;
    // Works on a copy taken after the request has been awaited, with no suspension before it is
    // stored back. If a row cannot be read, the copy is dropped and no option is attached.
    QList<OrderItensBase> items = ctx.state.marketPlaceData.orderItems;
    try {
        for (const auto &row : localserver::rows(answer)) {
            const OrderItensBase option = OrderItensBase::fromJson(row);
            if (!option.item_id_principal)
                continue;
            // The loop goes on after a match, so an option joins each item that has this id.
            // Options are appended to what is there: a second call without reloading the items
            // would double them.
            for (OrderItensBase &item : items)
                if (item.item_id == option.item_id_principal)
                    item.options.append(option);
        }
    } catch (const jsonfield::JsonFieldError &e) {
        consoleLine(QStringLiteral("getOrdersItemsOptions: ") + QString::fromStdString(e.what()));
        co_return;
    }
    ctx.state.marketPlaceData.orderItems = std::move(items);
}

QCoro::Task<std::optional<OrderPgtoBase>> GetOrderPgto::getOrderPgto(Context &ctx, OrderBase order)
{
    const auto id = localserver::filterValue(order.order_id);
    if (!id)
        co_return std::nullopt;
    const QString path = encodePath(QStringLiteral("/func_GetMarketplacePedidosPgto/T/*/(api='ifood' and order_id = ")) + *id
                         + QStringLiteral(")");
    const HttpRequest request = localserver::get(ctx.state, path);
    const HttpAnswer answer = co_await ctx.http.send(request);
    if (answer.status != 200 || localserver::noRows(answer))
        co_return std::nullopt;
    try {
        const auto list = localserver::rows(answer);
        // No row, a failed request and an unreadable row all give the same empty result, so the
        // caller cannot tell them apart.
        if (list.empty())
            co_return std::nullopt;
        co_return OrderPgtoBase::fromJson(list.front());
    } catch (const jsonfield::JsonFieldError &e) {
        consoleLine(QStringLiteral("getOrderPgto: ") + QString::fromStdString(e.what()));
    }
    co_return std::nullopt;
}

} // namespace zelmo
