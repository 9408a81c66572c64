/*
 * Fetches the shop's iFood configuration row from the local server and puts its operation type and
 * brand into the app state. readMarketplaceConfig sends the request and parses the answer, and
 * getMarketplaceConfig builds on it, posting a default through postConfig when the row has no
 * operation type. The two levels keep a failed read (no value) apart from a good read that found
 * nothing (a config without operationType), because the second leads to a write.
 */
#include "localserver/marketplaceconfig.h"

#include "core/log.h"
#include "core/records/jsonfields.h"
#include "localserver/localserverlink.h"

namespace zelmo {

namespace {

// The configuration in a 200 answer; a JsonFieldError when the answer cannot be read.
MarketplaceConfig configFrom(const HttpAnswer &answer)
{
    MarketplaceConfig config;
    // An answer without rows and an empty list both end as the default config, whose missing
    // operationType makes getMarketplaceConfig post "C".
    if (localserver::noRows(answer))
        return config;
    const auto list = localserver::rows(answer);
    if (list.empty())
        return config;
    const auto &first = list.front();
    config.operationType = jsonfield::optText(first, "flg_tipo_op");
    // The brand is read only beside an operation type, so a row that has just cod_bandeira yields
    // an empty brand.
    if (config.operationType)
        config.brand = jsonfield::text(first, "cod_bandeira", QString());
    return config;
}

// A value not given leaves its key out of the row. The default write, without a brand and with
// "C", sends [{"api":"ifood","flg_tipo_op":"C"}].
nlohmann::ordered_json configRow(const std::optional<QString> &codBrand, const std::optional<QString> &operationType)
{
    nlohmann::ordered_json row = nlohmann::ordered_json::object();
    row["api"] = "ifood";
    if (codBrand)
        row["cod_bandeira"] = codBrand->toStdString();
    if (operationType)
        row["flg_tipo_op"] = operationType->toStdString();
    return nlohmann::ordered_json::array({row});
}

} // namespace

QCoro::Task<std::optional<MarketplaceConfig>> GetMarketPlaceConfig::readMarketplaceConfig(Context &ctx)
{
    const QString announce = QStringLiteral("Buscando config Local - MarketplaceConfig");
    co_await ctx.log(announce);
    HttpRequest request = localserver::get(ctx.state, encodePath(QStringLiteral("/func_GetMarketplaceConfig/T/*/(api='ifood')")));
    request.withTimeout(timeouts::medium10s, QStringLiteral("TimeOut!")).onTransportError(QStringLiteral("Error: "));
    const HttpAnswer answer = co_await ctx.http.send(request);
    consoleLine(QStringLiteral("body getMarketplaceConfig: ") + answer.body);
    if (answer.status != 200) {
        if (answer.status == 500)
            co_await ctx.log(answer.body);
        co_return std::nullopt;
    }
    MarketplaceConfig config;
    // The parse error comes back as a value because co_await is not allowed inside a catch
    // handler, and the line below has to await the log.
    const auto failure = jsonfield::attempt([&] { config = configFrom(answer); });
    if (failure) {
        const QString line = QStringLiteral("Error: ") + *failure;
        co_await ctx.log(line);
        co_return std::nullopt;
    }
    co_return config;
}

QCoro::Task<bool> GetMarketPlaceConfig::getMarketplaceConfig(Context &ctx)
{
    const std::optional<MarketplaceConfig> config = co_await readMarketplaceConfig(ctx);
    // This must come before the default branch: a failed read taken for a missing configuration
    // would post "C" over a stored "V".
    if (!config)
        co_return false;
    if (!config->operationType) {
        // No configuration for iFood yet: kitchen tickets, whatever the write answers.
        const std::optional<QString> noBrand;
        const std::optional<QString> kitchenTickets = QStringLiteral("C");
        co_await PostMarktPlaceConfig::postConfig(ctx, noBrand, kitchenTickets);
        ctx.state.brandCode = QString();
        ctx.state.operationType = QStringLiteral("C");
        co_return true;
    }
    ctx.state.brandCode = config->brand;
    ctx.state.operationType = *config->operationType;
    co_return true;
}

// Success is judged by the status alone; the body of the answer is not looked at.
QCoro::Task<bool> PostMarktPlaceConfig::postConfig(Context &ctx, std::optional<QString> codBrand,
                                                   std::optional<QString> operationType)
{
    HttpRequest request = localserver::post(ctx.state, QStringLiteral("/func_PostMarketplaceConfig/T"));
    request.json(configRow(codBrand, operationType));
    const HttpAnswer answer = co_await ctx.http.send(std::move(request));
    co_return answer.status == 200;
}

} // namespace zelmo
