#include "localserver/marketplaceconfig.h"

#include "core/log.h"
#include "core/records/localrowfields.h"
#include "localserver/localserverlink.h"

namespace zelmo {

namespace {

struct ConfigRead {
    bool readable = false;
    bool hasOperationType = false;
    QString operationType;
    QString brand;
    QString error;
};

ConfigRead readConfig(const HttpAnswer &answer)
{
    ConfigRead read;
    try {
        read.readable = true;
        if (localserver::noRows(answer))
            return read;
        const auto list = localserver::rows(answer);
        if (list.empty())
            return read;
        const auto &first = list.front();
        const auto type = localrow::text(first, "flg_tipo_op");
        if (!type)
            return read;
        read.hasOperationType = true;
        read.operationType = *type;
        read.brand = localrow::text(first, "cod_bandeira", QString());
    } catch (const LocalRowError &e) {
        read.readable = false;
        read.error = QString::fromStdString(e.what());
    }
    return read;
}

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

QCoro::Task<bool> GetMarketPlaceConfig::getMarketplaceConfig(Context &ctx)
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
        co_return false;
    }
    const ConfigRead read = readConfig(answer);
    if (!read.readable) {
        const QString line = QStringLiteral("Error: ") + read.error;
        co_await ctx.log(line);
        co_return false;
    }
    if (!read.hasOperationType) {
        // No configuration for iFood yet: kitchen tickets, whatever the write answers.
        const std::optional<QString> noBrand;
        const std::optional<QString> kitchenTickets = QStringLiteral("C");
        co_await PostMarktPlaceConfig::postConfig(ctx, noBrand, kitchenTickets);
        ctx.state.brandCode = QString();
        ctx.state.operationType = QStringLiteral("C");
        co_return true;
    }
    ctx.state.brandCode = read.brand;
    ctx.state.operationType = read.operationType;
    co_return true;
}

QCoro::Task<bool> PostMarktPlaceConfig::postConfig(Context &ctx, std::optional<QString> codBrand,
                                                   std::optional<QString> operationType)
{
    HttpRequest request = localserver::post(ctx.state, QStringLiteral("/func_PostMarketplaceConfig/T"));
    request.json(configRow(codBrand, operationType));
    const HttpAnswer answer = co_await ctx.http.send(std::move(request));
    co_return answer.status == 200;
}

} // namespace zelmo
