/*
 * Looks up the shop's iFood merchant at the cloud API and stores its id and enabled flag. It needs
 * clienteCNPJ and a cloudToken from an earlier login; it does not log in itself. The answer is
 * read into local variables inside one guarded block, and pages and state changes follow after
 * that block. Transport failures and unreadable answers share one ending, with a console line and
 * an error page.
 */
#include "maker/ifoodconfig.h"

#include "core/log.h"
#include "core/records/jsonfields.h"
#include "maker/makerrequest.h"

namespace zelmo {

namespace {

QCoro::Task<void> showPage(Context &ctx, const QString &title, const QString &message)
{
    if (ctx.navigator)
        co_await ctx.navigator->pushForResult(Page::error(title, message));
}

} // namespace

QCoro::Task<bool> getIfoodConfig(Context &ctx)
{
    const QString path = QStringLiteral("/sistema/getifoodcfg?cnpj=") + formEncode(ctx.state.clienteCNPJ);
    auto request = HttpRequest::get(maker::cloudUrl(ctx.state, path))
                       .header("Content-Type", "application/json")
                       .header("Authorization", "Bearer " + ctx.state.cloudToken.toUtf8())
                       .withTimeout(maker::serviceDeadline, QStringLiteral("A API de nuvem não respondeu a tempo."));
    const HttpAnswer answer = co_await ctx.http.send(std::move(request));

    // Holds the reason from either source, the failed request or the unreadable body, so that both
    // reach the same page at the end.
    std::optional<QString> failure;
    if (answer.substitute) {
        failure = answer.body;
    } else {
        if (answer.status != 200)
            co_return false;
        // The lambda can neither await a page nor return from the coroutine, so it notes the empty
        // list here and the page is opened after it.
        bool empty = false;
        std::optional<QString> merchantId;
        QString enabled;
        failure = jsonfield::attempt([&] {
            const auto document = jsonfield::parse(answer.body);
            const auto *list = jsonfield::value(jsonfield::asObject(document, "a resposta"), "cfg");
            if (!list)
                throw jsonfield::JsonFieldError(QStringLiteral("\"cfg\" ausente"));
            const auto &configurations = jsonfield::asArray(*list, "\"cfg\"");
            if (configurations.empty()) {
                empty = true;
                return;
            }
            const auto &first = jsonfield::asObject(configurations.front(), "a configuração");
            // A missing "merchant_id" is no error: merchantId is then stored without a value and
            // the result is still true.
            merchantId = jsonfield::optText(first, "merchant_id");
            // Without the key the shop counts as not enabled, "F".
            enabled = jsonfield::text(first, "chk_habilitado", QStringLiteral("F"));
        });
        if (!failure && empty) {
            co_await showPage(ctx, QStringLiteral("Identificação da loja não encontrada"),
                              QStringLiteral("A identificação da loja não foi encontrada, entre em contato com suporte "
                                             "técnico para que o cadastro seja feito e tente novamente."));
            co_return false;
        }
        if (!failure) {
            // Both values were read before either is stored, so a bad second field cannot leave a
            // new id beside an old flag.
            ctx.state.merchantId = merchantId;
            ctx.state.actionEnabled = enabled;
            co_return true;
        }
    }
    // failure is set here, since the paths without one have returned above.
    consoleLine(QStringLiteral("Error: ") + *failure);
    co_await showPage(ctx, QStringLiteral("Erro ao buscar dados da loja"), *failure);
    co_return false;
}

} // namespace zelmo
