/*
 * Asks the local server for print jobs through plain GET requests. A public function puts its ids
 * or printer port through seg, builds the path and hands it to print, which sends the request and
 * reduces the answer to accepted or not. Nothing here tells the user or marks an order; that is
 * left to the caller.
 */
#include "localserver/printfunctions.h"

#include "localserver/localserverlink.h"

namespace zelmo::PrintFunctions {

namespace {

// Outside values (ids, document numbers, printer ports) go in as one path segment each.
QString seg(const QString &value)
{
    return encodePathSegment(value);
}

// The callers return this task without awaiting it and pass a path built on the spot, so path is
// taken by value. ctx is a reference and must outlive the task.
QCoro::Task<bool> print(Context &ctx, QString path)
{
    const HttpRequest request = localserver::get(ctx.state, path);
    const HttpAnswer answer = co_await ctx.http.send(request);
    co_return answer.status == 200 && !localserver::noRows(answer);
}

} // namespace

QCoro::Task<bool> getImprimeCozinhaMarketPlace(Context &ctx, QString orderId)
{
    return print(ctx, QStringLiteral("/func_ImprimeCozinhaMarketplace/T/0/IFOOD/") + seg(orderId) + QStringLiteral("/1"));
}

QCoro::Task<bool> getImprimirCozinhaCmdNota(Context &ctx, QString document)
{
    return print(ctx, QStringLiteral("/func_imprimirCozinhaDoc/T/0/") + seg(document) + QStringLiteral("/1"));
}

QCoro::Task<bool> getImprimirPedidoMarketPlace(Context &ctx, QString printerPort, QString orderId)
{
    return print(ctx, QStringLiteral("/func_ImprimePedidoMarketplace/T/") + seg(printerPort) + QStringLiteral("/IFOOD/") + seg(orderId));
}

QCoro::Task<bool> getImprimirDocumentoFiscal(Context &ctx, QString printerPort, QString recordId)
{
    return print(ctx, QStringLiteral("/func_ImprimeDanfeNfeDocumento/T/") + seg(printerPort) + QStringLiteral("/IFOOD/") + seg(recordId));
}

} // namespace zelmo::PrintFunctions
