#include "ifood/marketplaceevents.h"

#include "core/log.h"
#include "core/records/ifoodfields.h"
#include "ifood/ifoodrequest.h"

namespace zelmo {

QCoro::Task<int> getMarketplaceEvents(Context &ctx)
{
    ctx.state.marketPlaceData.marketPlaceEvents = {};
    co_await ctx.log(QStringLiteral("(GetEvents) - Buscando Pedidos IFOOD"));

    int status = 0;
    std::optional<QString> failure;
    if (!ctx.state.merchantId) {
        failure = ifood::missingMerchantError();
    } else if (!fields::isHeaderSafe(*ctx.state.merchantId)) {
        failure = QStringLiteral("identificação da loja (merchantId) inválida");
    } else {
        auto request =
            HttpRequest::get(ifood::url(ctx.state, QStringLiteral("/order/v1.0/events:polling?types=PLC,CFM,PRS,RTP,DSP,CON,CAN")))
                .header("Content-Type", "application/json")
                .header("Accept", "application/json")
                .header("Connecteion", "Close")
                .header("Authorization", ifood::bearer(ctx.state))
                .header("x-polling-merchants", ctx.state.merchantId->toUtf8())
                .withTimeout(timeouts::medium10s, QStringLiteral("timeout"));
        const HttpAnswer answer = co_await ctx.http.send(std::move(request));

        if (ifood::transportFailed(answer)) {
            failure = ifood::transportError(answer);
        } else {
            status = answer.status;
            switch (status) {
            case 408:
                co_await ctx.log(QStringLiteral("(getMarketplaceEvents) Timeout"));
                break;
            case 401:
                co_await ctx.log(QStringLiteral("(getMarketplaceEvents) AccessToken Expired"));
                break;
            case 204:
                co_await ctx.log(QStringLiteral("(getMarketplaceEvents) Nenhum Evento encontrado"));
                break;
            case 200: {
                // Events read before an unreadable one stay in the list.
                QList<MarketPlaceEvents> events;
                failure = fields::attempt([&] {
                    const auto document = fields::parse(answer.body);
                    for (const auto &element : fields::asArray(document, "a resposta"))
                        events.append(MarketPlaceEvents::fromJson(element));
                });
                ctx.state.marketPlaceData.marketPlaceEvents = events;
                if (!failure)
                    co_await ctx.log(QString::number(events.size()) + QStringLiteral(" Eventos encontrados"));
                break;
            }
            default:
                co_await ctx.log(QStringLiteral("(getMarketplaceEvents) Error: ") + answer.body);
                break;
            }
        }
    }

    if (failure) {
        co_await ctx.log(QStringLiteral("Falha ao buscar Pedidos do ifood."));
        co_await ctx.log(QStringLiteral("Error: ") + *failure);
    }
    co_return status;
}

QCoro::Task<AcknowledgmentResult> setAcknowledgment(Context &ctx, QString eventId)
{
    nlohmann::ordered_json event = nlohmann::ordered_json::object();
    event["id"] = eventId.toStdString();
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
    if (answer.status == 202)
        consoleLine(QStringLiteral("Ack OK"));
    co_return result;
}

} // namespace zelmo
