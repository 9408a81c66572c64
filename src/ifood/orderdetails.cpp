/*
 * Fetches one order and sorts the outcome into three cases: a filled order, a blank order with
 * iFood's status, or a blank order with an error text. Failures travel in the returned
 * OrderDetails, and nothing is logged here. The caller should ask failed() first and then look at
 * the status.
 */
#include "ifood/orderdetails.h"

#include "core/records/jsonfields.h"
#include "ifood/ifoodrequest.h"

namespace zelmo {

QCoro::Task<OrderDetails> getOrderDetails(Context &ctx, MarketPlaceEvents event)
{
    const QString orderId = event.orderId.value_or(QString());
    auto request = HttpRequest::get(ifood::url(ctx.state, QStringLiteral("/order/v1.0/orders/") + encodePathSegment(orderId)))
                       .header("Content-Type", "application/json")
                       .header("Accept", "application/json")
                       .header("Authorization", ifood::bearer(ctx.state));
    const HttpAnswer answer = co_await ctx.http.send(std::move(request));

    OrderDetails details;
    if (ifood::transportFailed(answer)) {
        details.error = ifood::transportError(answer);
        // failed() tests nothing but this text, so an empty transport error would pass for an
        // ordinary answer without an order.
        if (details.error.isEmpty())
            details.error = QStringLiteral("falha de conexão");
        co_return details;
    }
    details.status = answer.status;
    if (answer.status != 200)
        co_return details;

    // The order is read as UTF-8 whatever charset the answer names.
    const auto failure = jsonfield::attempt([&] { details.order = MarketplaceOrder::fromJson(jsonfield::parseUtf8(answer.rawBody)); });
    if (failure) {
        // The status stays 200 in this case, so a status check alone does not prove that the order
        // was read.
        details.order = {};
        details.error = *failure;
    }
    co_return details;
}

} // namespace zelmo
