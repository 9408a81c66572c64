/*
 * Logs in at the cloud API and keeps the bearer token for later requests. request does the login
 * and reports success without opening a page; getToken adds the error page on failure. A caller
 * that has to tidy the screen first can use request and showLoginFailure separately. The token is
 * checked before it replaces the old one.
 */
#include "maker/kxapitoken.h"

#include "core/log.h"
#include "core/records/jsonfields.h"
#include "maker/makerrequest.h"

namespace zelmo::KxApiToken {

QCoro::Task<bool> request(Context &ctx)
{
    // Registered before the request is built, ahead of any console line about this login.
    registerSecret(ctx.state.cloudLoginPassword);
    nlohmann::ordered_json body = nlohmann::ordered_json::object();
    body["email"] = ctx.state.cloudLoginEmail.toStdString();
    body["senha"] = ctx.state.cloudLoginPassword.toStdString();
    auto login = HttpRequest::post(maker::cloudUrl(ctx.state, QStringLiteral("/users/login")))
                     .header("Content-Type", "application/json")
                     .json(body)
                     .withTimeout(timeouts::medium10s, QStringLiteral("timeout"));
    const HttpAnswer answer = co_await ctx.http.send(std::move(login));
    if (answer.substitute && answer.status == 500)
        consoleLine(answer.body);
    // Success is 201 here, not 200 as in the registry lookups, so a plain 200 counts as a failed
    // login.
    if (answer.status != 201 || answer.body == QLatin1String("[]"))
        co_return false;

    std::optional<QString> token;
    const auto failure = jsonfield::attempt([&] {
        // The parsed document is a temporary that ends with this statement, so the text is copied
        // into token within it.
        token = jsonfield::optText(jsonfield::asObject(jsonfield::parse(answer.body), "a resposta"), "token");
        if (!token)
            throw jsonfield::JsonFieldError(QStringLiteral("\"token\" ausente"));
        // The token is later placed in an Authorization header, where a character such as a line
        // break would damage the request.
        if (!isHeaderSafe(*token))
            throw jsonfield::JsonFieldError(QStringLiteral("\"token\" inválido"));
    });
    if (failure) {
        consoleLine(QStringLiteral("Error: ") + *failure);
        co_return false;
    }
    // Registered before it is stored, so no other code can pick it up from the state unregistered.
    registerSecret(*token);
    ctx.state.cloudToken = *token;
    co_return true;
}

QCoro::Task<void> getToken(Context &ctx)
{
    const bool loggedIn = co_await request(ctx);
    if (loggedIn)
        co_return;
    co_await showLoginFailure(ctx);
}

QCoro::Task<void> showLoginFailure(Context &ctx)
{
    if (!ctx.navigator)
        co_return;
    co_await ctx.navigator->pushForResult(
        Page::error(QStringLiteral("Falha ao buscar autenticação KXAPI"),
                    QStringLiteral("Reinicie e tente novamente, se o problema persistir entre em contato com o nosso "
                                   "suporte técnico.")));
}

} // namespace zelmo::KxApiToken
