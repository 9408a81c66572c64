/*
 * Polls iFood for order events and acknowledges them one at a time. A poll empties the stored
 * list, checks the merchant id, sends the request and then sorts the answer into transport
 * failure, other status or readable events, with a log line for each outcome. The acknowledgment
 * leaves the stored list alone and only reports how its own request went, so the caller has to
 * connect the two.
 */
#include "ifood/marketplaceevents.h"

#include "core/log.h"
#include "core/records/jsonfields.h"
#include "ifood/ifoodrequest.h"

// Coroutines here await only named values: temporaries inside a co_await expression are
// destroyed twice by this compiler (g++ 12).

namespace zelmo {

namespace {

// Why the poll cannot be addressed (no merchant id, or one that cannot go into a header),
// or nothing when it can.
std::optional<QString> cannotPoll(const AppState &state)
{
    if (!state.merchantId)
        return ifood::missingMerchantError();
    if (!isHeaderSafe(*state.merchantId))
        return QStringLiteral("identificação da loja (merchantId) inválida");
    return std::nullopt;
}

// Call this only after cannotPoll has returned nothing: the merchant id is dereferenced here
// without a further check.
HttpRequest pollRequest(const AppState &state)
{
    HttpRequest request =
        HttpRequest::get(ifood::url(state, QStringLiteral("/order/v1.0/events:polling?types=PLC,CFM,PRS,RTP,DSP,CON,CAN")));
    // The chained calls change the named request in place, which is why their result can be
    // ignored and request itself returned.
    request.header("Content-Type", "application/json")
        .header("Accept", "application/json")
        .header("Connecteion", "Close")
        .header("Authorization", ifood::bearer(state))
        .header("x-polling-merchants", state.merchantId->toUtf8())
        .withTimeout(timeouts::medium10s, QStringLiteral("timeout"));
    return request;
}

// The remote-log line for an answer other than 200.
QString statusLine(const HttpAnswer &answer)
{
    switch (answer.status) {
    case 408:
        return QStringLiteral("(getMarketplaceEvents) Timeout");
    case 401:
        return QStringLiteral("(getMarketplaceEvents) AccessToken Expired");
    case 204:
        return QStringLiteral("(getMarketplaceEvents) Nenhum Evento encontrado");
    default:
        return QStringLiteral("(getMarketplaceEvents) Error: ") + answer.body;
    }
}

// The events of a 200 answer in answer order; those read before an unreadable one stay,
// with why the rest could not be read.
struct PolledEvents {
    QList<MarketPlaceEvents> events;
    std::optional<QString> failure;
};

PolledEvents readEvents(const HttpAnswer &answer)
{
    PolledEvents polled;
    // The lambda appends straight to polled.events, so a throw keeps what was already read. With
    // three elements and an unreadable third, the result holds two events and the failure text.
    polled.failure = jsonfield::attempt([&] {
        const auto document = jsonfield::parse(answer.body);
        for (const auto &element : jsonfield::asArray(document, "a resposta"))
            polled.events.append(MarketPlaceEvents::fromJson(element));
    });
    return polled;
}

QCoro::Task<void> logFailure(Context &ctx, QString failure)
{
    const QString headline = QStringLiteral("Falha ao buscar Pedidos do ifood.");
    co_await ctx.log(headline);
    const QString line = QStringLiteral("Error: ") + failure;
    co_await ctx.log(line);
}

} // namespace

QCoro::Task<int> getMarketplaceEvents(Context &ctx)
{
    // Emptied first, so that a poll that fails or finds nothing does not leave the events of the
    // previous one to be taken in again.
    ctx.state.marketPlaceData.marketPlaceEvents = {};
    const QString announce = QStringLiteral("(GetEvents) - Buscando Pedidos IFOOD");
    co_await ctx.log(announce);

    const std::optional<QString> unaddressable = cannotPoll(ctx.state);
    if (unaddressable) {
        co_await logFailure(ctx, *unaddressable);
        co_return 0;
    }
    const HttpRequest request = pollRequest(ctx.state);
    const HttpAnswer answer = co_await ctx.http.send(request);
    // Only a substitute answer with status 500 counts as a transport failure and gives 0. A 500
    // that iFood itself sent goes on to the status branch and is returned as 500.
    if (ifood::transportFailed(answer)) {
        const QString error = ifood::transportError(answer);
        co_await logFailure(ctx, error);
        co_return 0;
    }
    // A 204 must leave here as well, since parsing its empty body would be reported as an
    // unreadable answer.
    if (answer.status != 200) {
        const QString line = statusLine(answer);
        co_await ctx.log(line);
        co_return answer.status;
    }

    const PolledEvents polled = readEvents(answer);
    // The events are stored before the failure is examined, so the readable part of a damaged
    // answer is still available to the caller.
    ctx.state.marketPlaceData.marketPlaceEvents = polled.events;
    if (polled.failure) {
        co_await logFailure(ctx, *polled.failure);
        // The result is 200 even though reading stopped early, because it tells the status of the
        // poll; the damage shows only in the log.
        co_return 200;
    }
    const QString found = QString::number(polled.events.size()) + QStringLiteral(" Eventos encontrados");
    co_await ctx.log(found);
    co_return 200;
}

QCoro::Task<AcknowledgmentResult> setAcknowledgment(Context &ctx, QString eventId)
{
    nlohmann::ordered_json event = nlohmann::ordered_json::object();
    event["id"] = eventId.toStdString();
    // The body is a list even for a single event: [{"id": "..."}].
    nlohmann::ordered_json body = nlohmann::ordered_json::array();
    body.push_back(event);
    auto request = HttpRequest::post(ifood::url(ctx.state, QStringLiteral("/order/v1.0/events/acknowledgment")))
                       .header("Content-Type", "application/json")
                       .header("Authorization", ifood::bearer(ctx.state))
                       .json(body);
    const HttpAnswer answer = co_await ctx.http.send(std::move(request));

    AcknowledgmentResult result;
    if (ifood::transportFailed(answer)) {
        result.transportError = ifood::transportError(answer);
        if (result.transportError.isEmpty())
            result.transportError = QStringLiteral("falha de conexão");
        co_return result;
    }
    result.status = answer.status;
    // Only the console line depends on 202; any other status is returned the same way, without a
    // log line here.
    if (answer.status == 202)
        consoleLine(QStringLiteral("Ack OK"));
    co_return result;
}

} // namespace zelmo
