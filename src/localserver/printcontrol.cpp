/*
 * Stores kitchen tickets at the local server, asks whether a document has been printed, and looks
 * up the document linked to an order. The print check depends on the operationType in the app
 * state, so that value has to be loaded beforehand. A negative answer from the ticket write or the
 * print check covers failed requests as well, whereas lookUpOrderDoc keeps failure apart from an
 * empty result.
 */
#include "localserver/printcontrol.h"

#include "core/log.h"
#include "core/records/jsonfields.h"
#include "localserver/localserverlink.h"

namespace zelmo {

QCoro::Task<bool> postGravaComanda(Context &ctx, nlohmann::ordered_json ticket)
{
    HttpRequest request = localserver::post(ctx.state, QStringLiteral("/func_InserirComanda/T"));
    // The ticket is sent exactly as the caller built it; no array is put around it here.
    request.json(ticket).once();   // a second copy would be a second ticket in the kitchen
    const HttpAnswer answer = co_await ctx.http.send(request);
    // False does not prove that no ticket exists, because a connection can fail after the server
    // has received the request. A caller that posts again risks a duplicate.
    if (answer.substitute) {
        const QString line = QStringLiteral("Error Exception! Falha ao gravar comanda! Error: ") + answer.body;
        co_await ctx.log(line);
        co_return false;
    }
    if (answer.status != 200)
        co_return false;
    switch (localserver::writeOutcome(answer)) {
    case localserver::WriteOutcome::Written:
        co_return true;
    case localserver::WriteOutcome::Refused: {
        const QString line = QStringLiteral("Erro ao gravar a comanda! STATUS CODE = %1 - RESPONSE BODY = ").arg(answer.status)
                             + answer.body;
        co_await ctx.log(line);
        co_return false;
    }
    case localserver::WriteOutcome::Unreadable:
        break;
    }
    const QString line = QStringLiteral("Error Exception! Falha ao gravar comanda! Error: resposta ilegível: ") + answer.body;
    co_await ctx.log(line);
    co_return false;
}

QCoro::Task<bool> checkPrintStatus(Context &ctx, QString key, QString kind)
{
    // An operation type other than "V", an unset one included, selects "3".
    const QString code = ctx.state.operationType == QStringLiteral("V") ? QStringLiteral("23") : QStringLiteral("3");
    // The path takes kind before key, the reverse of the parameter order.
    const HttpRequest request = localserver::get(ctx.state, QStringLiteral("/func_GetImpControle/T/") + encodePathSegment(kind)
                                                                + QLatin1Char('/') + encodePathSegment(key) + QLatin1Char('/') + code);
    const HttpAnswer answer = co_await ctx.http.send(request);
    consoleLine(request.url);
    consoleLine(QStringLiteral("%1 %2").arg(answer.status).arg(answer.body));
    if (answer.status != 200 || localserver::noRows(answer))
        co_return false;
    try {
        const auto list = localserver::rows(answer);
        // The empty check guards front(). A missing FLG_IMPRESSAO is an empty optional, which
        // never equals "T", so it counts as not printed.
        co_return !list.empty() && jsonfield::optText(list.front(), "FLG_IMPRESSAO") == QStringLiteral("T");
    } catch (const jsonfield::JsonFieldError &e) {
        consoleLine(QStringLiteral("checkPrintStatus: ") + QString::fromStdString(e.what()));
    }
    co_return false;
}

QCoro::Task<std::optional<QString>> lookUpOrderDoc(Context &ctx, QString orderId)
{
    const auto id = localserver::filterValue(orderId);
    if (!id)
        co_return std::nullopt;
    const QString path = encodePath(QStringLiteral("/func_GetMarketplacePedidos/T/*/(order_Id=")) + *id + QStringLiteral(")");
    const HttpRequest request = localserver::get(ctx.state, path);
    const HttpAnswer answer = co_await ctx.http.send(request);
    if (answer.status != 200)
        co_return std::nullopt;
    try {
        const auto list = localserver::rows(answer);
        // Both a missing order and an order without a linked document give an empty string; no
        // value is kept for a lookup that failed.
        co_return list.empty() ? QString() : jsonfield::text(list.front(), "doc_vinc", QString());
    } catch (const jsonfield::JsonFieldError &e) {
        consoleLine(QStringLiteral("getOrderDoc: ") + QString::fromStdString(e.what()));
    }
    co_return std::nullopt;
}

QCoro::Task<QString> getOrderDoc(Context &ctx, QString orderId)
{
    // Folds a failed lookup into the empty string. Code that must tell failure from "no document"
    // has to call lookUpOrderDoc itself.
    const std::optional<QString> document = co_await lookUpOrderDoc(ctx, std::move(orderId));
    co_return document.value_or(QString());
}

} // namespace zelmo
