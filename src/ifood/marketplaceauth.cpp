/*
 * Trades the client credentials for an access token and stores it in the app state, where
 * ifood::bearer picks it up for later requests. The checks run from transport to status to
 * content, and the token is assigned as the last step, so an earlier exit leaves the old one in
 * place.
 */
#include "ifood/marketplaceauth.h"

#include "core/log.h"
#include "core/records/jsonfields.h"
#include "ifood/ifoodrequest.h"

namespace zelmo {

QCoro::Task<void> getMarkeplaceAuth(Context &ctx)
{
    // The client secret is registered before the first log line and before the request that
    // carries it.
    registerSecret(ctx.state.ifoodClientSecret);
    co_await ctx.log(QStringLiteral("Buscando autenticação iFood"));

    auto request = HttpRequest::post(ifood::url(ctx.state, QStringLiteral("/authentication/v1.0/oauth/token")))
                       .header("Content-Type", "application/x-www-form-urlencoded")
                       .form({{QStringLiteral("clientId"), ctx.state.ifoodClientId},
                              {QStringLiteral("clientSecret"), ctx.state.ifoodClientSecret},
                              {QStringLiteral("grantType"), ctx.state.ifoodGrantType}});
    const HttpAnswer answer = co_await ctx.http.send(std::move(request));

    if (ifood::transportFailed(answer)) {
        co_await ctx.log(QStringLiteral("Error: ") + ifood::transportError(answer));
        co_return;
    }
    // These outcomes end without a log line of their own; a body of "[]" counts as no token even
    // with status 200.
    if (answer.status != 200 || answer.body == QLatin1String("[]"))
        co_return;

    const auto failure = jsonfield::attempt([&] {
        const auto document = jsonfield::parse(answer.body);
        const auto token = jsonfield::optText(jsonfield::asObject(document, "a resposta"), "accessToken");
        // Throwing inside attempt sends a missing or unusable token down the same logging path as
        // unreadable JSON.
        if (!token)
            throw jsonfield::JsonFieldError(QStringLiteral("\"accessToken\" ausente"));
        // The token later becomes part of the Authorization header, so one that cannot go into a
        // header must not reach the state.
        if (!isHeaderSafe(*token))
            throw jsonfield::JsonFieldError(QStringLiteral("\"accessToken\" inválido"));
        registerSecret(*token);
        ctx.state.ifoodAccessToken = *token;
    });
    if (failure) {
        co_await ctx.log(QStringLiteral("Error: ") + *failure);
        co_return;
    }
    consoleLine(QStringLiteral("MarktPlace Auth OK"));
}

} // namespace zelmo
