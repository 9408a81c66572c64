/*
 * Fetches one product or item from the iFood catalog and picks out the few fields needed. The
 * three public functions share one path: readCatalogPath sends the GET, a status other than 200 is
 * logged with its body, and a 200 body is parsed inside jsonfield::attempt, which hands back an
 * error text to log. Callers therefore see an empty result where something went wrong, and the
 * reason is found only in the log.
 */
#include "ifood/catalogitems.h"

#include "core/records/jsonfields.h"
#include "ifood/catalogrequests.h"
#include "ifood/ifoodrequest.h"

namespace zelmo {

namespace {

using jsonfield::ordered_json;

// GET a catalog path with the 10 s deadline; a time-out answers 408 "timeout" and a
// transport failure 500 "Error: " + the error.
QCoro::Task<HttpAnswer> readCatalogPath(Context &ctx, const QString &path)
{
    // A missing merchant id is answered with a made-up 500, so the callers need no branch of their
    // own: their test for 200 catches it and logs the text.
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
    return {{QStringLiteral("productId"), jsonfield::text(object, "productId")},
            {QStringLiteral("ean"), jsonfield::text(object, "ean")}};
}

} // namespace

QCoro::Task<MarketPlaceProducts> getMarketplaceProductInfoById(Context &ctx, QString productId)
{
    // The id comes from outside, so it is encoded to stay a single path segment.
    const HttpAnswer answer = co_await readCatalogPath(ctx, QStringLiteral("/product/") + encodePathSegment(productId));
    if (answer.status != 200) {
        co_await ctx.log(failureLine("getMarketplaceProductInfoById", answer));
        co_return MarketPlaceProducts{};
    }
    MarketPlaceProducts product;
    const auto failure = jsonfield::attempt([&] {
        // The assignment happens only after fromJson has returned, so an unreadable body leaves
        // the product default-built rather than half filled.
        product = MarketPlaceProducts::fromJson(jsonfield::asObject(jsonfield::parse(answer.body), "a resposta"));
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
    const auto failure = jsonfield::attempt([&] {
        data = itemData(jsonfield::asObject(jsonfield::parse(answer.body), "a resposta"));
    });
    if (failure) {
        co_await ctx.log(unreadableLine("getItemDataFromIfood", *failure));
        // The empty map differs from a map built by itemData, which holds both keys even when
        // their values are empty.
        co_return ItemData{};
    }
    co_return data;
}

QCoro::Task<std::optional<ItemData>> getItemOptionDataFromIfood(Context &ctx, QString itemId, QString optionId)
{
    const HttpAnswer answer = co_await readCatalogPath(ctx, QStringLiteral("/items/") + encodePathSegment(itemId));
    if (answer.status != 200) {
        co_await ctx.log(failureLine("getItemOptionDataFromIfood", answer));
        // This gives an optional that holds an empty map, not an empty optional. Callers can so
        // tell a failed request from an item without the option.
        co_return ItemData{};
    }
    std::optional<ItemData> found;
    const auto failure = jsonfield::attempt([&] {
        // The parsed document stays in a local variable because groups and options are pointers
        // used throughout the loops below.
        const auto document = jsonfield::parse(answer.body);
        const auto *groups = jsonfield::value(jsonfield::asObject(document, "a resposta"), "optionGroups");
        if (!groups)
            return;
        for (const auto &group : jsonfield::asArray(*groups, "optionGroups")) {
            const auto *options = jsonfield::value(jsonfield::asObject(group, "o grupo de complementos"), "options");
            if (!options)
                continue;
            for (const auto &option : jsonfield::asArray(*options, "options")) {
                // An option without an id compares as an empty optional and cannot match, even
                // when optionId is an empty string.
                if (jsonfield::optText(jsonfield::asObject(option, "o complemento"), "id") == optionId) {
                    found = itemData(option);
                    // This leaves only the lambda. The first match ends the search, so groups and
                    // options after it are not read and cannot cause a failure.
                    return;
                }
            }
        }
    });
    if (failure) {
        co_await ctx.log(unreadableLine("getItemOptionDataFromIfood", *failure));
        co_return ItemData{};
    }
    // Still empty when the item has no option groups or none of its options matched.
    co_return found;
}

} // namespace zelmo
