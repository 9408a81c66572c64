/*
 * Sends a PATCH to iFood that sets the external code of a menu item or of an option. The two
 * public functions differ only in log line, path and id key, and both hand over to
 * patchExternalCode. Only a missing merchant id or a transport failure is logged as an error; a
 * refusal by iFood passes without a trace here.
 */
#include "ifood/externalcode.h"

#include "ifood/catalogrequests.h"
#include "ifood/ifoodrequest.h"

namespace zelmo {

namespace {

// The texts are taken by value because the coroutine outlives the call that starts it. idKey is a
// bare pointer, so it must point to something lasting, such as the string literals passed below.
QCoro::Task<void> patchExternalCode(Context &ctx, QString logLine, QString path, const char *idKey, QString id,
                                    QString externalCode)
{
    co_await ctx.log(logLine);
    const auto url = catalogUrl(ctx.state, path);
    if (!url) {
        co_await ctx.log(QStringLiteral("ERROR: ") + ifood::missingMerchantError());
        co_return;
    }
    nlohmann::ordered_json body = nlohmann::ordered_json::object();
    body[idKey] = id.toStdString();
    body["externalCode"] = externalCode.toStdString();
    auto request = HttpRequest::patch(*url)
                       .header("Content-Type", "application/json")
                       .header("Authorization", ifood::bearer(ctx.state))
                       .json(body);
    const HttpAnswer answer = co_await ctx.http.send(std::move(request));
    if (ifood::transportFailed(answer))
        co_await ctx.log(QStringLiteral("ERROR: ") + ifood::transportError(answer));
}

} // namespace

QCoro::Task<void> updateItemExternalCode(Context &ctx, QString itemId, QString externalCode)
{
    return patchExternalCode(ctx, QStringLiteral("ATUALIZANDO PRODUTO NO IFOOD"), QStringLiteral("/items/externalCode"),
                             "itemId", std::move(itemId), std::move(externalCode));
}

QCoro::Task<void> updateOptionItemExternalCode(Context &ctx, QString optionId, QString externalCode)
{
    return patchExternalCode(ctx, QStringLiteral("ATUALIZANDO COMPLEMENTO NO IFOOD"),
                             QStringLiteral("/options/externalCode"), "optionId", std::move(optionId),
                             std::move(externalCode));
}

} // namespace zelmo
