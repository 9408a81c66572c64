/*
 * Fetches the NF-e series for this terminal and stores it in the state. The CNPJ must already be
 * in clienteCNPJ, since the lookup token is built from it. An answer without rows clears the
 * series, while a failed request or an unreadable row keeps the old value.
 */
#include "localserver/serienfe.h"

#include "core/log.h"
#include "core/records/jsonfields.h"
#include "localserver/localserverlink.h"

namespace zelmo {

QCoro::Task<void> getSerieNFE(Context &ctx)
{
    const auto token = localserver::filterValue(QStringLiteral("IFOOD") + ctx.state.clienteCNPJ);
    // A CNPJ that cannot be put in the filter stops the lookup before anything is sent.
    if (!token) {
        consoleLine(QStringLiteral("getSerieNFE: CNPJ com aspas, consulta não enviada"));
        co_return;
    }
    // The token is appended after encodePath has run on the fixed part, so it is not encoded by
    // that call.
    const HttpRequest request = localserver::get(ctx.state, encodePath(QStringLiteral("/func_GetNFeTerminal/T/serie_nf/token=")) + *token)
                                    .withTimeout(timeouts::medium10s, QStringLiteral("timeOut"));
    consoleLine(request.url);
    const HttpAnswer answer = co_await ctx.http.send(request);
    if (answer.status != 200)
        co_return;
    if (localserver::noRows(answer)) {
        ctx.state.serieNFE = QString();
        co_return;
    }
    try {
        const auto list = localserver::rows(answer);
        ctx.state.serieNFE = list.empty() ? QString() : jsonfield::text(list.front(), "serie_nf", QString());
    } catch (const jsonfield::JsonFieldError &e) {
        consoleLine(QStringLiteral("getSerieNFE: ") + QString::fromStdString(e.what()));
    }
}

} // namespace zelmo
