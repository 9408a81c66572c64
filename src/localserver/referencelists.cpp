/*
 * Fills the reference lists of PravikData from the local server. The public functions differ in
 * path, start-up log line and target list; loadList does the work for all of them, with the target
 * chosen by a pointer to member. A false result means that the request failed or a row could not
 * be read.
 */
#include "localserver/referencelists.h"

#include "core/records/jsonfields.h"
#include "localserver/localserverlink.h"

namespace zelmo {

namespace {

// GET a list with the 10 s deadline; on 200 the list is rebuilt from the rows and assigned
// whole, so a failure half-way leaves the old list in place.
template <typename Record>
QCoro::Task<bool> loadList(Context &ctx, QString path, QString logLine, QList<Record> PravikData::*list)
{
    // getMarketplaceProd passes an empty line and so starts without a log entry.
    if (!logLine.isEmpty())
        co_await ctx.log(logLine);
    // The paths are written readably, with spaces, commas and quotes in them, so the whole path is
    // encoded here.
    HttpRequest request = localserver::get(ctx.state, encodePath(path));
    request.withTimeout(timeouts::medium10s, QStringLiteral("TimeOut!")).onTransportError(QStringLiteral("Error: "));
    const HttpAnswer answer = co_await ctx.http.send(request);
    if (answer.status == 500)
        co_await ctx.log(answer.body);
    if (answer.status != 200)
        co_return false;

    QList<Record> loaded;
    QString error;
    // An answer without rows is a success: loaded stays empty and replaces the old list, so
    // entries removed at the server disappear here too.
    if (!localserver::noRows(answer)) {
        try {
            for (const auto &row : localserver::rows(answer))
                loaded.append(Record::fromJson(row));
        } catch (const jsonfield::JsonFieldError &e) {
            // C++ does not allow co_await inside a catch handler, so the reason is carried out in
            // error and logged after the block.
            error = QString::fromStdString(e.what());
        }
    }
    if (!error.isEmpty()) {
        const QString line = QStringLiteral("Error: ") + error;
        co_await ctx.log(line);
        co_return false;
    }
    ctx.state.pravikData.*list = std::move(loaded);
    co_return true;
}

} // namespace

QCoro::Task<bool> getLocalProducts(Context &ctx)
{
    return loadList(ctx, QStringLiteral("/func_GetProdutos/T/cod_prod, descricao, flg_unidade_venda, vlr_preco/"),
                    QStringLiteral("Buscando config Local - Produtos"), &PravikData::localProducts);
}

QCoro::Task<bool> getMarketplaceProd(Context &ctx)
{
    return loadList(ctx, QStringLiteral("/func_GetMarketplaceProdutos/T/*"), QString(),
                    &PravikData::markeplaceProdLocal);
}

QCoro::Task<bool> getPrinters(Context &ctx)
{
    return loadList(ctx, QStringLiteral("/func_GetImpressoras/T"), QStringLiteral("Buscando config Local - impressoras"),
                    &PravikData::printers);
}

QCoro::Task<bool> getBrands(Context &ctx)
{
    return loadList(ctx, QStringLiteral("/func_GetTefBandeiras/T/*/(chk_ativo='T')"),
                    QStringLiteral("Buscando config Local - bandeiras"), &PravikData::brandsList);
}

} // namespace zelmo
