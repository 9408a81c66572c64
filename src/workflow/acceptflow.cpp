/*
 * Takes an order through acceptance and into preparation, one awaited step after another.
 * acceptOrder and startPreparation first load the order's lines and check their product links.
 * Preparation then stores a kitchen ticket in mode "C", starts the order at iFood, moves it
 * between the in-memory lists and prints. The order itself travels by value, but its lines and the
 * ticket parts lie in ctx.state, so each step depends on the earlier ones having filled them. A
 * failure up to the start at iFood ends the flow with the lists not yet moved.
 */
#include "workflow/acceptflow.h"

#include "ifood/orderactions.h"
#include "localserver/localserverlink.h"
#include "localserver/orderreads.h"
#include "localserver/orderwrites.h"
#include "localserver/printcontrol.h"
#include "localserver/printfunctions.h"
#include "localserver/referencelists.h"
#include "workflow/flowsupport.h"
#include "workflow/orderstatus.h"
#include "workflow/ticketbuilder.h"

// Coroutines here await only named values (g++ 12 destroys temporaries of a co_await
// expression twice).

namespace zelmo {

namespace {

// The ticket lines: each linked item, then each linked option of it (an option is taken
// even when its item is not).
QCoro::Task<QList<OrderItensBase>> chooseTicketLines(Context &ctx)
{
    QList<OrderItensBase> chosen;
    // Loops over a copy, because the log is awaited inside the loop and the shared list may be
    // replaced meanwhile.
    const QList<OrderItensBase> items = ctx.state.marketPlaceData.orderItems;
    for (const OrderItensBase &item : items) {
        const QString line = QStringLiteral("COD_PDV DO PRODUTO ") + item.cod_pdv;
        co_await ctx.log(line);
        if (lineLinked(item))
            chosen.append(item);
        for (const OrderItensBase &option : item.options)
            if (lineLinked(option))
                chosen.append(option);
    }
    co_return chosen;
}

// The order's kitchen ticket at the local server. A ticket already linked to the order (an
// earlier start that iFood refused after the ticket was stored) is reused, never stored twice.
QCoro::Task<bool> storeKitchenTicket(Context &ctx, OrderBase &order)
{
    const QString number = order.num_pedido;
    const QString announce = QStringLiteral("GERANDO COMANDA DO PEDIDO ") + number;
    co_await ctx.log(announce);
    // Three outcomes: no value means the lookup failed, an empty text means there is no ticket
    // yet, and any other text is the stored ticket. A failed lookup must stop here, as storing
    // without knowing could create a second ticket.
    const std::optional<QString> existing = co_await lookUpOrderDoc(ctx, order.order_id);
    if (!existing) {
        const QString line = QStringLiteral("FALHA AO CONSULTAR A COMANDA DO PEDIDO ") + number;
        co_await ctx.log(line);
        co_await warn(ctx, ticketLookupFailedMessage);
        co_return false;
    }
    if (!existing->isEmpty()) {
        // order is a reference, so the ticket number reaches the caller and later the kitchen
        // print.
        order.doc_vinc = *existing;
        const QString line = QStringLiteral("COMANDA ") + *existing + QStringLiteral(" DO PEDIDO ") + number
                             + QStringLiteral(" JA GRAVADA: REUTILIZADA");
        co_await ctx.log(line);
        co_return true;
    }

    PravikData &pravik = ctx.state.pravikData;
    // These lists are shared between orders; without emptying them, parts of an earlier ticket
    // could end up in this one.
    pravik.comandaData = {};
    pravik.comandaCmdNota = {};
    pravik.comandaCmdItem = {};
    const bool header = co_await Functions::buildCmdNota(ctx, order);
    if (!header)
        co_return false;
    const QList<OrderItensBase> lines = co_await chooseTicketLines(ctx);
    const bool built = co_await Functions::buildCmdItem(ctx, order, lines);
    if (!built)
        co_return false;
    ordered_json notes = ordered_json::array();
    for (const ordered_json &note : pravik.comandaCmdNota)
        notes.push_back(note);
    ordered_json items = ordered_json::array();
    for (const ordered_json &item : pravik.comandaCmdItem)
        items.push_back(item);
    pravik.comandaData = {notes, items};
    // An array of two arrays, headers first: one header and three lines give [[h], [a, b, c]].
    const ordered_json ticket = ordered_json::array({notes, items});
    const QString line = QStringLiteral("JSONComanda DO PEDIDO ") + number + QStringLiteral(": ") + localserver::jsonText(ticket);
    co_await ctx.log(line);
    const bool stored = co_await postGravaComanda(ctx, ticket);
    co_return stored;
}

// The two prints are independent: a failed order copy is logged and warned about, and the kitchen
// print is still tried. Neither failure reaches the caller, because the order is already in
// preparation by then.
QCoro::Task<void> printAutomatically(Context &ctx, OrderBase &order, bool ticketMode)
{
    const QString number = order.num_pedido;
    if (ctx.state.autoPrintEspelho) {
        const QString announce = QStringLiteral("IMPRIMINDO ESPELHO DO PEDIDO ") + number;
        co_await ctx.log(announce);
        const QString port = ctx.state.selectedPrinterPort.value_or(QString());
        const bool printed = co_await PrintFunctions::getImprimirPedidoMarketPlace(ctx, port, order.order_id);
        if (!printed) {
            const QString line = QStringLiteral("FALHA AO ENVIAR ESPELHO DO PEDIDO ") + number;
            co_await ctx.log(line);
            co_await warn(ctx, autoCopyFailedMessage);
        }
    }
    if (ctx.state.autoPrintOrdemProducao) {
        const QString announce = QStringLiteral("IMPRIMINDO ORDEM DE PRODUÇÃO DO PEDIDO ") + number;
        co_await ctx.log(announce);
        bool printed = false;
        // In ticket mode the print goes by the ticket number in doc_vinc, otherwise by the order
        // id.
        if (ticketMode)
            printed = co_await PrintFunctions::getImprimirCozinhaCmdNota(ctx, order.doc_vinc);
        else
            printed = co_await PrintFunctions::getImprimeCozinhaMarketPlace(ctx, order.order_id);
        if (printed) {
            // The caller has already put the order in preparingOrders, so this updates that entry
            // with the printed mark.
            order.alreadyPrinted = true;
            replaceOrder(ctx.state.marketPlaceData.preparingOrders, order);
        } else {
            const QString line = QStringLiteral("FALHA AO ENVIAR ORDEM DE PRODUCAO DO PEDIDO ") + number;
            co_await ctx.log(line);
            co_await warn(ctx, autoKitchenFailedMessage);
        }
    }
}

// Expects the order's checked lines in ctx.state. pause belongs to the caller's coroutine, which
// stays alive because it awaits this one. The early returns leave the order where it was in the
// lists, without printing or changing the tab.
QCoro::Task<void> runStartPreparation(Context &ctx, OrderBase order, TabHooks hooks, CountdownPause &pause, bool postStatus)
{
    const QString number = order.num_pedido;
    const bool ticketMode = ctx.state.operationType == QStringLiteral("C");
    if (ticketMode) {
        // Comes before the start at iFood, so no order is started there without its ticket. If
        // iFood then refuses, the ticket stays stored and the next try finds it.
        const bool stored = co_await storeKitchenTicket(ctx, order);
        if (!stored)
            co_return;
    }
    const QString announce = QStringLiteral("INICIADO PREPARO DO PEDIDO ") + number + QStringLiteral(" NA BASE DE DADOS DO IFOOD");
    const QString failure = QStringLiteral("Falha ao iniciar o preparo do pedido ") + number
                            + QStringLiteral(" na base de dados do ifood");
    const QString orderId = order.order_id;
    // Handed over as a function, because a QCoro task begins running as soon as it is called. It
    // copies the order id and refers to ctx.
    const std::function<QCoro::Task<bool>()> start = [&ctx, orderId] { return startPreparationAction(ctx, orderId); };
    const bool started = co_await stepAtIfood(ctx, announce, start, failure, startFailedMessage);
    if (!started)
        co_return;
    // The "PRS" event of the next poll writes it too; an order that moved on meanwhile (a
    // list out of date) is not moved back.
    if (postStatus) {
        const StatusWrite check = co_await statusWriteFor(ctx, order.order_id, QStringLiteral("PRS"));
        if (check == StatusWrite::Write) {
            const bool posted = co_await postUpdateOrderStatus(ctx, order.order_id, QStringLiteral("PRS"));
            // A failed write does not stop the flow: iFood has already started the order.
            Q_UNUSED(posted);
        }
    }
    // The status and the ticket number are set before the order is copied into the list below, so
    // the stored entry carries both.
    order.order_status = QStringLiteral("PRS");
    if (ticketMode) {
        // A newly stored ticket gets its number only here, as storeKitchenTicket reports just
        // success. If the lookup fails, doc_vinc keeps the value it had.
        const std::optional<QString> document = co_await lookUpOrderDoc(ctx, order.order_id);
        if (document)
            order.doc_vinc = *document;
    }
    MarketPlaceData &lists = ctx.state.marketPlaceData;
    QList<OrderBase> preparing = lists.preparingOrders;
    // With 3 accepted orders and 1 in preparation, the move leaves 2 and 2, and newOrdersCount
    // becomes 2.
    preparing.append(order);
    lists.preparingOrders = std::move(preparing);
    lists.acceptedOrders = withoutOrder(lists.acceptedOrders, order.order_id);
    ctx.state.newOrdersCount = int(lists.acceptedOrders.size());
    // Has to follow the move, since a successful kitchen print updates the entry in
    // preparingOrders.
    co_await printAutomatically(ctx, order, ticketMode);
    pause.start();
    if (hooks.changePage)
        hooks.changePage(OrderTab::Preparing);
}

// The order's lines read and every one of them linked or left out as a whole.
QCoro::Task<bool> linesReady(Context &ctx, OrderBase order)
{
    // The order of the two steps matters: the link check works on the lines that this read leaves
    // in ctx.state.
    const bool itemsRead = co_await fetchOrderItens(ctx, order);
    if (!itemsRead)
        co_return false;
    const bool linked = co_await updateAndValidateProductsLink(ctx, order);
    co_return linked;
}

} // namespace

// Leaves the lines in ctx.state.marketPlaceData.orderItems rather than returning them, replacing
// what the steps after it will use. On a failed read the user has already been warned, so a caller
// only needs to stop.
QCoro::Task<bool> fetchOrderItens(Context &ctx, OrderBase order)
{
    const QString announce = QStringLiteral("BUSCANDO ITENS DO PEDIDO ") + order.num_pedido;
    co_await ctx.log(announce);
    const bool read = co_await GetOrderItems::getOrdersItems(ctx, order);
    if (!read) {
        const QString line = QStringLiteral("Falha ao buscar os items do pedido ") + order.num_pedido;
        co_await ctx.log(line);
        co_await warn(ctx, itemsReadFailedMessage);
        co_return false;
    }
    // Options belong to the items just read, so they come second.
    co_await GetOrderItems::getOrdersItemsOptions(ctx, order);
    ordered_json items = ordered_json::array();
    for (const OrderItensBase &item : ctx.state.marketPlaceData.orderItems)
        items.push_back(item.toJson());
    const QString loaded = QStringLiteral("ITENS CARREGADOS: ") + localserver::jsonText(items);
    co_await ctx.log(loaded);
    co_return true;
}

// Copies code, price and weight from the first matching link into the line, in place, so the line
// must stay alive across the awaits. The line is valid when it has both code and price, or
// neither. Code "123" with price "10.50" is linked; no match gives "0" and "0", which is valid but
// unlinked; code "123" with an empty price gives "0" for the price, a warning and false.
QCoro::Task<bool> _updateItemLink(Context &ctx, OrderItensBase &line, QString kind)
{
    MarkeplaceProdLocal link;
    for (const MarkeplaceProdLocal &candidate : ctx.state.pravikData.markeplaceProdLocal) {
        // A line without an item code matches no link and ends up with "0" for both values.
        if (line.item_code && candidate.idProduto == line.item_code) {
            link = candidate;
            break;
        }
    }
    // An empty code or price is no code or price.
    line.cod_pdv = link.codProd && !link.codProd->isEmpty() ? *link.codProd : QStringLiteral("0");
    line.vlr_preco_unitario = link.vlrPrecoMarket && !link.vlrPrecoMarket->isEmpty() ? *link.vlrPrecoMarket : QStringLiteral("0");
    line.peso = link.peso ? realOf(*link.peso) : std::nullopt;
    const bool hasCode = !textIsZero(line.cod_pdv);
    const bool hasPrice = !textIsZero(line.vlr_preco_unitario);
    // Equal means both present or both missing; only a half-filled link goes on to the warning.
    if (hasCode == hasPrice)
        co_return true;
    const QString name = line.descricao.value_or(QString());
    const QString product = QStringLiteral("O PRODUTO ") + kind + QLatin1Char(' ') + name + QStringLiteral(" - ")
                            + line.item_code.value_or(QString());
    // A price without a code, or a code without a price.
    const QString logLine = product
                            + (hasPrice ? QStringLiteral(" POSSUI PREÇO MAS NÃO ESTÁ VINCULADO A UM CÓDIGO PDV.")
                                        : QStringLiteral(" ESTÁ VINCULADO MAS NÃO POSSUI PREÇO."));
    const QString message = QStringLiteral("O produto ") + name
                            + (hasPrice ? QStringLiteral(" possui preço, mas não está vinculado a um código PDV.")
                                        : QStringLiteral(" está vinculado a um código PDV, mas não possui preço."))
                            + QStringLiteral(" Verifique o cadastro do produto.");
    co_await ctx.log(logLine);
    co_await warn(ctx, message);
    co_return false;
}

// Succeeds only when no line is half linked and at least one item or option is linked. An unlinked
// item with one linked option is therefore enough.
QCoro::Task<bool> updateAndValidateProductsLink(Context &ctx, OrderBase order)
{
    const QString announce = QStringLiteral("ATUALIZANDO VINCULO DE PRODUTO DO PEDIDO ") + order.num_pedido;
    co_await ctx.log(announce);
    const bool reloaded = co_await getMarketplaceProd(ctx);
    Q_UNUSED(reloaded);   // when the reload fails the links loaded before serve
    // Works on a copy because the loop awaits while holding references to its elements; a change
    // to the shared list meanwhile cannot invalidate them.
    QList<OrderItensBase> items = ctx.state.marketPlaceData.orderItems;
    bool valid = true;
    bool anyLinked = false;
    for (OrderItensBase &item : items) {
        const bool itemValid = co_await _updateItemLink(ctx, item, QStringLiteral("PRINCIPAL"));
        // Plain assignment is enough, as the loops stop at the first invalid line. The user thus
        // gets one warning, not one for each bad line.
        valid = itemValid;
        anyLinked = anyLinked || lineLinked(item);
        for (qsizetype i = 0; valid && i < item.options.size(); ++i) {
            const bool optionValid = co_await _updateItemLink(ctx, item.options[i], QStringLiteral("COMPLEMENTAR"));
            valid = optionValid;
            anyLinked = anyLinked || lineLinked(item.options[i]);
        }
        if (!valid)
            break;
    }
    // Written back even when a line was invalid, so the lines checked so far keep their new codes
    // and prices.
    ctx.state.marketPlaceData.orderItems = items;
    if (!valid)
        co_return false;
    if (anyLinked)
        co_return true;
    const QString line = QStringLiteral("Não existe ao menos um produto vinculado no pedido ") + order.num_pedido;
    co_await ctx.log(line);
    co_await warn(ctx, noLinkedLineMessage);
    co_return false;
}

QCoro::Task<void> acceptOrder(Context &ctx, OrderBase order, TabHooks hooks)
{
    // Lives in this coroutine's frame, so it spans the whole flow, including the preparation that
    // receives it by reference.
    CountdownPause pause(hooks);
    const QString number = order.num_pedido;
    const QString announce = QStringLiteral("ACEITANDO PEDIDO ") + number;
    co_await ctx.log(announce);
    // Checked before iFood is told, so an order with a half-linked line or no linked line at all
    // is not confirmed.
    const bool ready = co_await linesReady(ctx, order);
    if (!ready)
        co_return;
    const QString confirming = QStringLiteral("CONFIRMANDO PEDIDO ") + number + QStringLiteral(" NA BASE DE DADOS DO IFOOD");
    const QString failure = QStringLiteral("Falha ao confirmar Pedido ") + number + QStringLiteral(" na base do ifood");
    const QString orderId = order.order_id;
    const std::function<QCoro::Task<bool>()> confirm = [&ctx, orderId] { return confirmOrderAction(ctx, orderId); };
    const bool confirmed = co_await stepAtIfood(ctx, confirming, confirm, failure, confirmFailedMessage);
    if (!confirmed)
        co_return;
    // In memory only: the local server learns "CFM" from iFood's event.
    order.order_status = QStringLiteral("CFM");
    // Done before any preparation, so when that is switched off or fails, the accepted list
    // already shows the order as confirmed.
    replaceOrder(ctx.state.marketPlaceData.acceptedOrders, order);
    // The last argument is false: the status write for "PRS" is then left to iFood's event, as
    // with "CFM".
    if (ctx.state.startPreparationOnAccept)
        co_await runStartPreparation(ctx, order, hooks, pause, false);
}

QCoro::Task<void> startPreparation(Context &ctx, OrderBase order, TabHooks hooks)
{
    CountdownPause pause(hooks);
    // Read again although the order was accepted earlier, because the shared lines may belong to
    // another order by now.
    const bool ready = co_await linesReady(ctx, order);
    if (!ready)
        co_return;
    // Unlike in acceptOrder, the status is also written to the local server here, if
    // statusWriteFor agrees.
    co_await runStartPreparation(ctx, order, hooks, pause, true);
}

// Skips the reading and checking of lines: in mode "C" the caller must already have this order's
// checked lines in ctx.state, as the ticket is built from whatever is there.
QCoro::Task<void> _runStartPreparationFlow(Context &ctx, OrderBase order, TabHooks hooks, bool postStatus)
{
    CountdownPause pause(hooks);
    co_await runStartPreparation(ctx, order, hooks, pause, postStatus);
}

} // namespace zelmo
