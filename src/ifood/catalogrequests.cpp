/*
 * Loads the iFood menu into marketPlaceData: first the catalogs, then the categories of a chosen
 * one. Both loaders build their address with catalogUrl and leave the request, the logging and the
 * parsing to readMenuList. That function gives a complete list or nothing, and the loaders write a
 * loaded list to the state only when there is one.
 */
#include "ifood/catalogrequests.h"

#include "core/log.h"
#include "core/records/jsonfields.h"
#include "ifood/ifoodrequest.h"

namespace zelmo {

std::optional<QString> catalogUrl(const AppState &state, const QString &path)
{
    const auto merchant = ifood::merchantSegment(state);
    if (!merchant)
        return std::nullopt;
    // The path is appended as it stands, so it must begin with a slash and have its outside values
    // already encoded.
    return ifood::url(state, QStringLiteral("/catalog/v2.0") + *merchant + path);
}

namespace {

// GETs one list of the menu with the menu's deadline and reads every element of the answer,
// or none: nothing when the request failed or the answer could not be read (logged).
template <class Record>
QCoro::Task<std::optional<QList<Record>>> readMenuList(Context &ctx, QString url, bool printAnswer)
{
    auto request = HttpRequest::get(url)
                       .header("Authorization", ifood::bearer(ctx.state))
                       .withTimeout(catalogDeadline, QStringLiteral("timeout"));
    const HttpAnswer answer = co_await ctx.http.send(std::move(request));
    if (printAnswer) {
        consoleLine(QStringLiteral("body = ") + answer.body);
        consoleLine(QStringLiteral("statusCode = ") + QString::number(answer.status));
    }
    // This test must come before the status test: a transport failure also has a status other than
    // 200 and would otherwise end there without its log line.
    if (ifood::transportFailed(answer)) {
        co_await ctx.log(QStringLiteral("Error: ") + ifood::transportError(answer));
        co_return std::nullopt;
    }
    if (answer.status != 200)
        co_return std::nullopt;

    // Elements collect in a local list, so when one in the middle cannot be read, those before it
    // are dropped with it.
    QList<Record> read;
    const auto failure = jsonfield::attempt([&] {
        const auto document = jsonfield::parse(answer.body);
        for (const auto &element : jsonfield::asArray(document, "a resposta"))
            read.append(Record::fromJson(element));
    });
    if (failure) {
        co_await ctx.log(QStringLiteral("Error: ") + *failure);
        co_return std::nullopt;
    }
    co_return read;
}

} // namespace

QCoro::Task<void> getCatalogs(Context &ctx)
{
    const auto url = catalogUrl(ctx.state, QStringLiteral("/catalogs"));
    if (!url) {
        co_await ctx.log(QStringLiteral("Error: ") + ifood::missingMerchantError());
        co_return;
    }
    // Either every catalog of the answer is added or none.
    const auto read = co_await readMenuList<MarketPlaceCatalog>(ctx, *url, true);
    // The current list is read after the wait, and the new catalogs go behind it. A second
    // successful call therefore adds the same catalogs again.
    if (read)
        ctx.state.marketPlaceData.marketPlaceCatalogs = ctx.state.marketPlaceData.marketPlaceCatalogs + *read;
}

QCoro::Task<void> getCategories(Context &ctx, MarketPlaceCatalog catalog)
{
    // Emptied before the checks, so the early returns below also leave no categories of a
    // previously chosen catalog behind.
    ctx.state.marketPlaceData.marketPlaceCategories = {};
    if (!catalog.catalogId) {
        co_await ctx.log(QStringLiteral("Error: cardápio sem identificação (catalogId)"));
        co_return;
    }
    const auto url = catalogUrl(ctx.state, QStringLiteral("/catalogs/") + encodePathSegment(*catalog.catalogId)
                                               + QStringLiteral("/categories?includeItems=true"));
    if (!url) {
        co_await ctx.log(QStringLiteral("Error: ") + ifood::missingMerchantError());
        co_return;
    }
    const auto categories = co_await readMenuList<MarketPlaceCatagory>(ctx, *url, false);
    if (categories)
        ctx.state.marketPlaceData.marketPlaceCategories = *categories;
}

} // namespace zelmo
