/*
 * Two coroutines ask iFood about the shop and put what they learn into ctx.state. Both build an
 * authorised GET from that state, stop early when it yields no merchant, and turn transport
 * failures and unreadable bodies into log lines. The state is written as the last step, so a run
 * that stops early leaves the previous merchantOpen or merchantName in place. The name lookup also
 * reports how it ended, because it may already have opened an error page that the caller must not
 * cover.
 */
#include "ifood/merchant.h"

#include "core/log.h"
#include "core/records/jsonfields.h"
#include "ifood/ifoodrequest.h"

namespace zelmo {

QCoro::Task<void> getMerchantState(Context &ctx)
{
    co_await ctx.log(QStringLiteral("Buscando status da Loja."));
    const auto merchant = ifood::merchantSegment(ctx.state);
    if (!merchant) {
        co_await ctx.log(QStringLiteral("Error: ") + ifood::missingMerchantError());
        co_return;
    }
    auto request = HttpRequest::get(ifood::url(ctx.state, QStringLiteral("/merchant/v1.0") + *merchant + QStringLiteral("/status")))
                       .header("Authorization", ifood::bearer(ctx.state));
    const HttpAnswer answer = co_await ctx.http.send(std::move(request));
    if (ifood::transportFailed(answer)) {
        co_await ctx.log(QStringLiteral("Error: ") + ifood::transportError(answer));
        co_return;
    }
    // Other statuses end the check without a log line, so the last known merchantOpen stays in
    // force.
    if (answer.status != 200)
        co_return;

    std::optional<QString> state;
    // The checks inside the lambda throw, and attempt turns that into a text in failure. An empty
    // list has to be rejected before front() is called on it.
    const auto failure = jsonfield::attempt([&] {
        const auto document = jsonfield::parse(answer.body);
        const auto &list = jsonfield::asArray(document, "a resposta");
        if (list.empty())
            throw jsonfield::JsonFieldError(QStringLiteral("a resposta não traz nenhum status"));
        state = jsonfield::optText(jsonfield::asObject(list.front(), "o status"), "state");
    });
    if (failure) {
        co_await ctx.log(QStringLiteral("Error: ") + *failure);
        co_return;
    }
    // With [{"state":"OK"},{"state":"CLOSED"}] the shop counts as open, since the front entry
    // decides. A missing state equals neither text, so neither branch runs.
    if (state == QLatin1String("OK"))
        ctx.state.merchantOpen = true;
    else if (state == QLatin1String("CLOSED"))
        ctx.state.merchantOpen = false;
}

QCoro::Task<MerchantNameResult> getMerchantName(Context &ctx)
{
    // The request goes out without waiting for this log line.
    QCoro::Task<void> logged = ctx.log(QStringLiteral("Buscando Merchant Name iFood"));

    MerchantNameResult result;
    const auto merchant = ifood::merchantSegment(ctx.state);
    if (!merchant) {
        co_await logged;
        co_await ctx.log(QStringLiteral("Error: ") + ifood::missingMerchantError());
        co_return result;
    }
    auto request = HttpRequest::get(ifood::url(ctx.state, QStringLiteral("/merchant/v1.0") + *merchant))
                       .header("Authorization", ifood::bearer(ctx.state));
    const HttpAnswer answer = co_await ctx.http.send(std::move(request));
    // Both paths through this coroutine await the pending log line before writing another one, so
    // the log keeps its order.
    co_await logged;

    if (ifood::transportFailed(answer)) {
        co_await ctx.log(QStringLiteral("Error: ") + ifood::transportError(answer));
        co_return result;
    }
    if (answer.status == 403) {
        bool forbidden = false;
        // The outcome of attempt is dropped on purpose: a 403 whose body cannot be read leaves
        // forbidden false and ends as a plain failure, without the error page.
        jsonfield::attempt([&] {
            const auto document = jsonfield::parse(answer.body);
            if (const auto *error = jsonfield::object(jsonfield::asObject(document, "a resposta"), "error"))
                forbidden = jsonfield::optText(*error, "code") == QLatin1String("Forbidden");
        });
        if (forbidden) {
            co_await ctx.log(QStringLiteral("A Aplicação não tem permissão para acessar essa loja"));
            // Without a navigator no page opens and pageShown stays false, which leaves the caller
            // free to show its own.
            if (ctx.navigator) {
                ctx.navigator->push(Page::error(
                    QStringLiteral("Falha ao obter informações da loja"),
                    QStringLiteral("Não foi possível acessar os dados desta loja no iFood. Por favor, verifique se o "
                                   "aplicativo tem as permissões necessárias para acessar essas informações e tente "
                                   "novamente.")));
                result.pageShown = true;
            }
        }
        co_return result;
    }
    if (answer.status != 200)
        co_return result;

    std::optional<QString> name;
    const auto failure = jsonfield::attempt([&] {
        const auto document = jsonfield::parse(answer.body);
        name = jsonfield::optText(jsonfield::asObject(document, "a resposta"), "name");
        // A missing name is raised as an error here, so that it gets logged and the dereference of
        // name further down is valid.
        if (!name)
            throw jsonfield::JsonFieldError(QStringLiteral("\"name\" ausente"));
    });
    if (failure) {
        co_await ctx.log(QStringLiteral("Error: ") + *failure);
        co_return result;
    }
    ctx.state.merchantName = *name;
    result.nameSet = true;
    co_return result;
}

} // namespace zelmo
