#include "workflow/invoicing.h"

#include "core/log.h"
#include "ifood/catalogitems.h"
#include "localserver/documentoeletronico.h"
#include "localserver/localserverlink.h"
#include "localserver/orderreads.h"
#include "localserver/printfunctions.h"
#include "localserver/referencelists.h"
#include "workflow/flowsupport.h"

#include <QCoro/QCoroTimer>

// Coroutines here await only named values (g++ 12 destroys temporaries of a co_await
// expression twice).

namespace zelmo::Functions {

namespace {

using DocumentoEletronico::NfeLookup;

QCoro::Task<void> failCart(Context &ctx, QString error)
{
    const QString message = cartErrorPrefix + error;
    co_await ctx.log(message);
    co_await warn(ctx, message);
}

// A line stored without a PDV code (iFood sent the order without the item's external
// code) takes the code the shop linked to its iFood item in the catalog, as the accept flow
// and the kitchen ticket do: otherwise an order accepted and prepared as linked could never
// be sold.
OrderItensBase withCatalogCode(OrderItensBase line, const QList<MarkeplaceProdLocal> &links)
{
    if (!textIsZero(line.cod_pdv) || !line.item_code)
        return line;
    for (const MarkeplaceProdLocal &link : links) {
        if (link.idProduto != line.item_code)
            continue;
        if (link.codProd && !textIsZero(*link.codProd))
            line.cod_pdv = *link.codProd;
        break;
    }
    return line;
}

// The chosen lines of the order's items (linked items, then their linked options), each
// with its iFood product id; an error text when iFood does not list an option under its item.
QCoro::Task<QString> chooseCartLines(Context &ctx, QList<OrderItensBase> *chosen)
{
    QList<OrderItensBase> items = ctx.state.marketPlaceData.orderItems;
    const bool codeMissing = std::any_of(items.begin(), items.end(), [](const OrderItensBase &item) {
        return textIsZero(item.cod_pdv)
               || std::any_of(item.options.begin(), item.options.end(),
                              [](const OrderItensBase &option) { return textIsZero(option.cod_pdv); });
    });
    if (codeMissing) {
        const bool reloaded = co_await getMarketplaceProd(ctx);
        Q_UNUSED(reloaded);   // when the reload fails the links loaded before serve
    }
    const QList<MarkeplaceProdLocal> links = ctx.state.pravikData.markeplaceProdLocal;
    for (OrderItensBase &item : items) {
        item = withCatalogCode(item, links);
        for (OrderItensBase &option : item.options)
            option = withCatalogCode(option, links);
    }
    for (const OrderItensBase &item : items) {
        const QString itemCode = item.item_code.value_or(QString());
        if (lineLinked(item)) {
            OrderItensBase line = item;
            const ItemData data = co_await getItemDataFromIfood(ctx, itemCode);
            line.productId = data.value(QStringLiteral("productId"));
            chosen->append(line);
        }
        for (const OrderItensBase &option : item.options) {
            if (!lineLinked(option))
                continue;
            OrderItensBase line = option;
            const QString optionCode = option.item_code.value_or(QString());
            const std::optional<ItemData> data = co_await getItemOptionDataFromIfood(ctx, itemCode, optionCode);
            if (!data)
                co_return QStringLiteral("o complemento %1 não pertence ao item %2 no iFood").arg(optionCode, itemCode);
            line.productId = data->value(QStringLiteral("productId"));
            chosen->append(line);
        }
    }
    co_return QString();
}

void rememberCart(Context &ctx, const QString &orderId, const QString &cartId)
{
    QMap<QString, QString> carts = ctx.state.pravikData.sentCarts;
    if (cartId.isEmpty())
        carts.remove(orderId);
    else
        carts.insert(orderId, cartId);
    ctx.state.pravikData.sentCarts = std::move(carts);
}

// Asks for the cart's status until the authority decided, at most ten times, a second apart.
// `first`: the answer of a query made just before, taken as the first of the ten.
QCoro::Task<void> followSubmission(Context &ctx, OrderBase &order, QString cartId, std::optional<NfeLookup> first = {})
{
    CarrinhoNFE last;
    for (int query = 0; query < nfeStatusQueries; ++query) {
        NfeLookup lookup;
        if (query == 0 && first) {
            lookup = *first;
        } else {
            const NfeLookup asked = co_await DocumentoEletronico::lookUpNFE(ctx, cartId);
            lookup = asked;
        }
        if (lookup.outcome == NfeLookup::Outcome::Found) {
            last = lookup.record;
            const QString status = last.status_envio;
            if (status == QStringLiteral("R") || status == QStringLiteral("V")) {
                co_await postUpdateOrderDoc(ctx, order.order_id, QStringLiteral("R"));
                order.flg_vinc = QStringLiteral("R");
                rememberCart(ctx, order.order_id, QString());
                co_await ctx.log(last.txt_resposta);
                const QString message = status == QStringLiteral("R") ? nfeRejectedMessage : nfeInvalidMessage;
                co_await warn(ctx, message);
                co_return;
            }
            if (status == QStringLiteral("C")) {
                // The sale is made; until the order row names its document, the order is not
                // shown as invoiced: the next run finds this cart (it stays remembered),
                // links it and prints, and never sends a second cart.
                const bool linked = co_await postUpdateOrderDoc(ctx, order.order_id, QStringLiteral("V"), last.cod_vnd_nota);
                if (!linked) {
                    const QString line = QStringLiteral("CARRINHO ") + cartId + QStringLiteral(" DO PEDIDO ") + order.num_pedido
                                         + QStringLiteral(" AUTORIZADO, MAS O DOCUMENTO ") + last.cod_vnd_nota
                                         + QStringLiteral(" NÃO FOI VINCULADO AO PEDIDO");
                    co_await ctx.log(line);
                    co_return;
                }
                order.flg_vinc = QStringLiteral("V");
                order.doc_vinc = last.cod_vnd_nota;
                co_await ctx.log(last.txt_resposta);
                const QString port = ctx.state.selectedPrinterPort.value_or(QString());
                const QString recordId = last.id.value_or(QString());
                const bool printed = co_await PrintFunctions::getImprimirDocumentoFiscal(ctx, port, recordId);
                if (!printed)
                    co_await warn(ctx, nfePrintFailedMessage);
                co_return;
            }
        }
        co_await QCoro::sleepFor(scaled(ctx, nfeStatusInterval));
    }
    co_await ctx.log(last.txt_resposta);
    co_await warn(ctx, nfeExpiredMessage);
}

} // namespace

QCoro::Task<bool> createCartData(Context &ctx, OrderBase order, RandomSource random)
{
    ctx.state.pravikData.orderCart = ordered_json::object();
    const QString announce = QStringLiteral("VENDA - montando carrinho de compras (PEDIDO)");
    co_await ctx.log(announce);
    // A cart is never built from the lines of an earlier read.
    const bool itemsRead = co_await GetOrderItems::getOrdersItems(ctx, order);
    if (!itemsRead) {
        co_await failCart(ctx, QStringLiteral("falha ao buscar os itens do pedido ") + order.num_pedido);
        co_return false;
    }
    co_await GetOrderItems::getOrdersItemsOptions(ctx, order);

    CartInputs inputs;
    const QString choiceError = co_await chooseCartLines(ctx, &inputs.lines);
    if (!choiceError.isEmpty()) {
        co_await failCart(ctx, choiceError);
        co_return false;
    }
    for (const OrderItensBase &line : inputs.lines) {
        MarketPlaceProducts product;
        if (!line.productId.isEmpty())
            product = co_await getMarketplaceProductInfoById(ctx, line.productId);
        inputs.products.append(product);
    }
    inputs.order = order;
    inputs.localProducts = ctx.state.pravikData.localProducts;
    inputs.brands = ctx.state.pravikData.brandsList;
    inputs.brandCode = ctx.state.brandCode;
    inputs.operatorCode = ctx.state.operatorCode;
    inputs.now = QDateTime::currentDateTime();
    inputs.random = std::move(random);

    const CartBuild build = buildCart(inputs);
    for (const QString &message : build.warnings)
        co_await warn(ctx, message);
    if (!build.error.isEmpty()) {
        co_await failCart(ctx, build.error);
        co_return false;
    }
    ctx.state.pravikData.orderCart = build.cart;
    const QString text = localserver::jsonText(build.cart);
    consoleLine(text);
    const QString line = QStringLiteral("NFE CART DATA - ") + text;
    co_await ctx.log(line);
    co_return build.sendable();
}

QCoro::Task<void> createNewDocument(Context &ctx, OrderBase &order)
{
    const QString earlier = ctx.state.pravikData.sentCarts.value(order.order_id);
    if (!earlier.isEmpty()) {
        const NfeLookup lookup = co_await DocumentoEletronico::lookUpNFE(ctx, earlier);
        if (lookup.outcome == NfeLookup::Outcome::Unknown) {
            const QString line = QStringLiteral("FALHA AO CONSULTAR O CARRINHO ") + earlier + QStringLiteral(" DO PEDIDO ")
                                 + order.num_pedido + QStringLiteral(": NENHUM NOVO CARRINHO ENVIADO");
            co_await ctx.log(line);
            co_await warn(ctx, nfeSendFailedMessage);
            co_return;
        }
        if (lookup.outcome == NfeLookup::Outcome::Found) {
            const QString line = QStringLiteral("CARRINHO ") + earlier + QStringLiteral(" DO PEDIDO ") + order.num_pedido
                                 + QStringLiteral(" JÁ RECEBIDO PELO SERVIDOR LOCAL: CONSULTANDO SEU STATUS");
            co_await ctx.log(line);
            co_await followSubmission(ctx, order, earlier, lookup);
            co_return;
        }
        rememberCart(ctx, order.order_id, QString());
    }

    const bool built = co_await createCartData(ctx, order);
    if (!built)
        co_return;
    const QString id = cartId(ctx.state.pravikData.orderCart);
    // Remembered before it leaves: an answer lost on the way must not lead to a second sale.
    rememberCart(ctx, order.order_id, id);
    const bool sent = co_await DocumentoEletronico::enviarNFE(ctx);
    if (!sent) {
        const NfeLookup lookup = co_await DocumentoEletronico::lookUpNFE(ctx, id);
        if (lookup.outcome != NfeLookup::Outcome::Found) {
            co_await warn(ctx, nfeSendFailedMessage);
            co_return;
        }
        const QString line = QStringLiteral("CARRINHO ") + id + QStringLiteral(" DO PEDIDO ") + order.num_pedido
                             + QStringLiteral(" RECEBIDO PELO SERVIDOR LOCAL APESAR DA FALHA NO ENVIO");
        co_await ctx.log(line);
        co_await followSubmission(ctx, order, id, lookup);
        co_return;
    }
    co_await followSubmission(ctx, order, id);
}

} // namespace zelmo::Functions
