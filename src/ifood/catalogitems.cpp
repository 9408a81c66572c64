#include "ifood/catalogitems.h"

#include "core/records/ifoodfields.h"
#include "ifood/catalogrequests.h"
#include "ifood/ifoodrequest.h"

namespace zelmo {

namespace {

using fields::ordered_json;

// GET a catalog path with the 10 s deadline; a time-out answers 408 "timeout" and a
// transport failure 500 "Error: " + the error.
QCoro::Task<HttpAnswer> readCatalogPath(Context &ctx, const QString &path)
{
    const auto url = catalogUrl(ctx.state, path);
    if (!url)
        co_return HttpAnswer{500, QStringLiteral("Error: ") + ifood::missingMerchantError(), {}, {}, true};
    auto request = HttpRequest::get(*url)
                       .header("Authorization", ifood::bearer(ctx.state))
                       .withTimeout(timeouts::medium10s, QStringLiteral("timeout"))
                       .onTransportError(QStringLiteral("Error: "));
    co_return co_await ctx.http.send(std::move(request));
}

QString failureLine(const char *operation, const HttpAnswer &answer)
{
    return QStringLiteral("(func %1) STATUSCODE: %2 - BODY: %3")
        .arg(QString::fromUtf8(operation), QString::number(answer.status), answer.body);
}

QString unreadableLine(const char *operation, const QString &error)
{
    return QStringLiteral("(func %1) Error: %2").arg(QString::fromUtf8(operation), error);
}

ItemData itemData(const ordered_json &object)
{
    return {{QStringLiteral("productId"), fields::text(object, "productId")},
            {QStringLiteral("ean"), fields::text(object, "ean")}};
}

} // namespace

QCoro::Task<MarketPlaceProducts> getMarketplaceProductInfoById(Context &ctx, QString productId)
{
    const HttpAnswer answer = co_await readCatalogPath(ctx, QStringLiteral("/product/") + encodePathSegment(productId));
    if (answer.status != 200) {
        co_await ctx.log(failureLine("getMarketplaceProductInfoById", answer));
        co_return MarketPlaceProducts{};
    }
    MarketPlaceProducts product;
    const auto failure = fields::attempt([&] {
        product = MarketPlaceProducts::fromJson(fields::asObject(fields::parse(answer.body), "a resposta"));
    });
    if (failure)
        co_await ctx.log(unreadableLine("getMarketplaceProductInfoById", *failure));
    co_return product;
}

QCoro::Task<ItemData> getItemDataFromIfood(Context &ctx, QString itemId)
{
    const HttpAnswer answer = co_await readCatalogPath(ctx, QStringLiteral("/items/") + encodePathSegment(itemId));
    if (answer.status != 200) {
        co_await ctx.log(failureLine("getItemDataFromIfood", answer));
        co_return ItemData{};
    }
    ItemData data;
    const auto failure = fields::attempt([&] {
        data = itemData(fields::asObject(fields::parse(answer.body), "a resposta"));
    });
    if (failure) {
        co_await ctx.log(unreadableLine("getItemDataFromIfood", *failure));
        co_return ItemData{};
    }
    co_return data;
}

QCoro::Task<std::optional<ItemData>> getItemOptionDataFromIfood(Context &ctx, QString itemId, QString optionId)
{
    const HttpAnswer answer = co_await readCatalogPath(ctx, QStringLiteral("/items/") + encodePathSegment(itemId));
    if (answer.status != 200) {
        co_await ctx.log(failureLine("getItemOptionDataFromIfood", answer));
        co_return ItemData{};
    }
    std::optional<ItemData> found;
    const auto failure = fields::attempt([&] {
        const auto document = fields::parse(answer.body);
        const auto *groups = fields::value(fields::asObject(document, "a resposta"), "optionGroups");
        if (!groups)
            return;
        for (const auto &group : fields::asArray(*groups, "optionGroups")) {
            const auto *options = fields::value(fields::asObject(group, "o grupo de complementos"), "options");
            if (!options)
                continue;
            for (const auto &option : fields::asArray(*options, "options")) {
                if (fields::optText(fields::asObject(option, "o complemento"), "id") == optionId) {
                    found = itemData(option);
                    return;
                }
            }
        }
    });
    if (failure) {
        co_await ctx.log(unreadableLine("getItemOptionDataFromIfood", *failure));
        co_return ItemData{};
    }
    co_return found;
}

} // namespace zelmo
