/*
 * Turns an order into the JSON of a ticket: one header object and one object for each order line.
 * The overloads without a Context build the JSON and report problems in their result; the
 * coroutines of the same names call them, append what was built to the lists in pravikData, and
 * log and show failures. Header and lines derive the ticket number, day and time through the same
 * helpers, so those fields agree between them. Inside the line builder, exceptions carry a problem
 * out of the helpers and are turned into a failure kind there.
 */
#include "workflow/ticketbuilder.h"

#include "core/records/jsonfields.h"
#include "localserver/localserverlink.h"
#include "workflow/flowsupport.h"

namespace zelmo::Functions {

namespace {

using jsonfield::toStd;

struct Moment {
    QString day;
    QString time;
};

std::optional<Moment> ticketMoment(const QString &horaPedido)
{
    // Splits at the first blank and keeps five characters of the time: "2024-05-01 12:34:56" gives
    // "2024-05-01" and "12:34". A time such as "9:05" has only four characters and is refused.
    const qsizetype blank = horaPedido.indexOf(QLatin1Char(' '));
    if (blank < 0)
        return std::nullopt;
    const QString time = horaPedido.mid(blank + 1);
    if (time.size() < 5)
        return std::nullopt;
    return Moment{horaPedido.left(blank), time.left(5)};
}

// A value the line must have, read as a real.
double requiredReal(const std::optional<QString> &text, const char *name)
{
    if (!text)
        throw std::runtime_error(std::string("valor ausente: ") + name);
    const auto value = realOf(*text);
    if (!value)
        throw std::runtime_error(std::string("valor inválido em ") + name + ": \"" + toStd(*text) + "\"");
    return *value;
}

QString requiredText(const std::optional<QString> &text, const char *name)
{
    // Only an absent value throws; an empty text is passed on as it is.
    if (!text)
        throw std::runtime_error(std::string("valor ausente: ") + name);
    return *text;
}

// The pointer refers into the caller's list and holds only while that list lives unchanged. The
// first product with the code wins.
const LocalProducts *productOf(const QList<LocalProducts> &products, const QString &code)
{
    for (const LocalProducts &product : products)
        if (product.cod_prod == code)
            return &product;
    return nullptr;
}

// Not derived from std::exception, so buildCmdItem can catch it apart from the other errors and
// name the product whose weight has to be filled in.
struct WeightMissing {};

// The line's share of a shop delivery's fee: total × 100 ÷ subtotal × fee ÷ 100, 2 decimals.
QString feeShare(const OrderBase &order, const OrderItensBase &line, double fee)
{
    // With a line total of 30, a subtotal of 120 and a fee of 8, the line is 25 percent of the
    // order and carries 2 of the fee.
    const double total = requiredReal(line.vlr_preco_total, "vlr_preco_total");
    const double subtotal = requiredReal(order.vlr_subtotal, "vlr_subtotal");
    if (subtotal == 0.0)
        throw std::runtime_error("vlr_subtotal igual a zero: a taxa de entrega não pode ser dividida");
    return fixedText(total * 100 / subtotal * fee / 100, 2);
}

void putAmounts(ordered_json &object, const OrderItensBase &line, const QList<LocalProducts> &products)
{
    const LocalProducts *product = productOf(products, line.cod_pdv);
    if (!product)
        throw std::runtime_error("produto local " + toStd(line.cod_pdv) + " não encontrado");
    // Products sold by unit keep the order's own texts, with no conversion or rounding.
    if (product->flg_unidade_venda == QStringLiteral("UN")) {
        object["VLR_QTDE"] = toStd(requiredText(line.quantidade, "quantidade"));
        object["VLR_PRECO"] = toStd(line.vlr_preco_unitario);
        object["VLR_TOTAL"] = toStd(requiredText(line.vlr_preco_total, "vlr_preco_total"));
        return;
    }
    if (!line.peso || *line.peso == 0.0)
        throw WeightMissing{};
    const double quantity = requiredReal(line.quantidade, "quantidade");
    const double unitPrice = requiredReal(line.vlr_preco_unitario, "vlr_preco_unitario");
    // Other products are priced by weight: with a peso of 0.3, a quantity of 2 and a unit price of
    // 12, the weight is 0.6, the price 24 / 0.6 = 40 and the total 24.
    const double weight = *line.peso * quantity;
    // The peso is known to be non-zero here, so a zero weight points to the quantity; the check
    // also keeps the division below from dividing by zero.
    if (weight == 0.0)
        throw std::runtime_error("quantidade igual a zero");
    const double price = unitPrice * quantity / weight;
    object["VLR_QTDE"] = toStd(fixedText(weight, 3));
    object["VLR_PRECO"] = toStd(fixedText(price, 2));
    // Uses the unrounded price, so rounding VLR_PRECO to two decimals does not carry over into the
    // total.
    object["VLR_TOTAL"] = toStd(fixedText(price * weight, 2));
}

} // namespace

std::optional<QString> ticketNumber(const QString &numPedido)
{
    bool ok = false;
    const qlonglong number = numPedido.toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    // Order "1234" becomes ticket "101234". Text that is not a whole number gives no ticket number
    // at all.
    return QString::number(number + 100000);
}

TicketHeader buildCmdNota(const OrderBase &order)
{
    // The first problem found ends the build with an empty header and an error text; an empty
    // error text marks success.
    const auto number = ticketNumber(order.num_pedido);
    if (!number)
        return {{}, QStringLiteral("num_pedido não é um número inteiro: \"%1\"").arg(order.num_pedido)};
    const auto moment = ticketMoment(order.hora_pedido);
    if (!moment)
        return {{}, QStringLiteral("hora_pedido sem dia e hora: \"%1\"").arg(order.hora_pedido)};
    if (order.order_id.isEmpty())
        return {{}, QStringLiteral("valor ausente: order_id")};
    ordered_json header = ordered_json::object();
    header["NUM_COMANDA"] = toStd(*number);
    header["DATA"] = toStd(moment->day);
    header["HORA"] = toStd(moment->time);
    header["OBS"] = toStd(QStringLiteral("PEDIDO VIA IFOOD - ") + order.num_pedido);
    header["CHK_BAIXA"] = "F";
    header["COD_LOJA"] = "1";
    header["FLG_TIPO_DOC"] = "C";
    header["ORDER_ID"] = toStd(order.order_id);
    header["API"] = "ifood";
    header["CNPJ_CPF"] = toStd(order.cliente_cpf);
    return {header, {}};
}

// Works through the lines in order and stops at the first one that fails, leaving the finished
// ones in the result. The fee share is written into the caller's lines as well as into the JSON.
TicketLines buildCmdItem(const OrderBase &order, QList<OrderItensBase> &lines, const QList<LocalProducts> &products,
                         bool showOnKDS)
{
    TicketLines result;
    // A delivery fee that cannot be read counts as zero instead of failing the ticket.
    const double fee = realOf(order.vlr_entrega).value_or(0.0);
    const bool shopDelivers = order.entregue_pelo.value_or(QString()) == QStringLiteral("MERCHANT");
    for (OrderItensBase &line : lines) {
        ordered_json object = ordered_json::object();
        try {
            // For any other deliverer the line keeps the valor_acrescimo it came with.
            if (shopDelivers)
                line.valor_acrescimo = feeShare(order, line, fee);
            const auto number = ticketNumber(order.num_pedido);
            const auto moment = ticketMoment(order.hora_pedido);
            // Thrown inside the try, so a bad number or time ends as Failure::Other like other
            // line errors.
            if (!number || !moment)
                throw std::runtime_error("número ou hora do pedido inválidos");
            object["NUM_COMANDA"] = toStd(*number);
            object["DATA"] = toStd(moment->day);
            object["HORA"] = toStd(moment->time);
            object["CHK_BAIXA"] = "F";
            object["COD_LOJA"] = "1";
            object["COD_PROD"] = toStd(line.cod_pdv);
            object["CHK_PRECO_COMANDA"] = "T";
            object["ACRESCIMO"] = toStd(line.valor_acrescimo);
            object["obs"] = toStd(line.obs + QStringLiteral("\n\nDesc. Ifood: ") + line.descricao.value_or(QString())
                                  + QStringLiteral("\nQtde Ifood: ") + requiredText(line.quantidade, "quantidade"));
            // The key is written only when the lines are not to be shown; otherwise it is absent
            // from the object.
            if (!showOnKDS)
                object["FLG_STATUS_PREPARO"] = "F";
            putAmounts(object, line, products);
        } catch (const WeightMissing &) {
            result.failure = TicketLines::Failure::MissingWeight;
            result.productName = line.descricao.value_or(QString()).toUpper();
            return result;
        } catch (const std::exception &e) {
            result.failure = TicketLines::Failure::Other;
            result.error = QString::fromStdString(e.what());
            // Holds the fields set before the throw, which lets the log show how far the line got.
            result.partial = object;
            return result;
        }
        result.lines.append(object);
    }
    return result;
}

QCoro::Task<bool> buildCmdNota(Context &ctx, OrderBase order)
{
    const QString announce = QStringLiteral("MONTANDO CMD_NOTA DO PEDIDO ") + order.num_pedido;
    co_await ctx.log(announce);
    const TicketHeader built = buildCmdNota(order);
    if (built.error.isEmpty()) {
        // The list is copied, extended and moved back with no co_await in between, so no other
        // coroutine can change it halfway.
        QList<ordered_json> notes = ctx.state.pravikData.comandaCmdNota;
        notes.append(built.header);
        ctx.state.pravikData.comandaCmdNota = std::move(notes);
    } else {
        const QString line = QStringLiteral("FALHA AO MONTAR CMD_NOTA DO PEDIDO ") + order.num_pedido + QStringLiteral(" : ")
                             + built.error;
        co_await ctx.log(line);
        co_await warn(ctx, ticketHeaderFailedMessage);
    }
    const QString done = QStringLiteral("MONTAGEM CMD_NOTA CONCLUIDA!");
    co_await ctx.log(done);
    co_return built.error.isEmpty();
}

// The lines are a copy, so fee shares written while building do not reach the caller's list.
QCoro::Task<bool> buildCmdItem(Context &ctx, OrderBase order, QList<OrderItensBase> lines)
{
    const QString announce = QStringLiteral("MONTANDO CMD_ITEM DO PEDIDO ") + order.num_pedido;
    co_await ctx.log(announce);
    const TicketLines built = buildCmdItem(order, lines, ctx.state.pravikData.localProducts, ctx.state.showOnKDS);
    QList<ordered_json> items = ctx.state.pravikData.comandaCmdItem;
    // Runs before the failure is looked at: when the third line fails, the first two are already
    // in comandaCmdItem although the result is false.
    items.append(built.lines);
    ctx.state.pravikData.comandaCmdItem = std::move(items);
    switch (built.failure) {
    case TicketLines::Failure::None:
        co_return true;
    case TicketLines::Failure::MissingWeight: {
        const QString message = QStringLiteral("Falha ao gerar a comanda! Acesse o Cárdapio para verificar se o peso do item ")
                                + built.productName + QStringLiteral(" está preenchido corretamente.");
        co_await ctx.log(message);
        co_await warn(ctx, message);
        co_return false;
    }
    case TicketLines::Failure::Other:
        break;
    }
    // Reached only for Failure::Other, since the other cases return. The log gets the error and
    // the partial object, while the user sees only the order number.
    const QString line = QStringLiteral("Falha ao gerar itens da comanda para o pedido ") + order.num_pedido
                         + QStringLiteral(": ") + built.error;
    co_await ctx.log(line);
    const QString partial = QStringLiteral("ITEMJSON: ") + localserver::jsonText(built.partial);
    co_await ctx.log(partial);
    const QString message = QStringLiteral("Falha ao gerar itens da comanda para o pedido ") + order.num_pedido
                            + QStringLiteral(".");
    co_await warn(ctx, message);
    co_return false;
}

} // namespace zelmo::Functions
