#include "ifood/marketplaceauth.h"

#include "core/log.h"
#include "core/records/ifoodfields.h"
#include "ifood/ifoodrequest.h"

namespace zelmo {

QCoro::Task<void> getMarkeplaceAuth(Context &ctx)
{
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
    if (answer.status != 200 || answer.body == QLatin1String("[]"))
        co_return;

    const auto failure = fields::attempt([&] {
        const auto document = fields::parse(answer.body);
        const auto token = fields::optText(fields::asObject(document, "a resposta"), "accessToken");
        if (!token)
            throw fields::FieldError(QStringLiteral("\"accessToken\" ausente"));
        if (!fields::isHeaderSafe(*token))
            throw fields::FieldError(QStringLiteral("\"accessToken\" inválido"));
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
