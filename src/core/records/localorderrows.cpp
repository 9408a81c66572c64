/*
 * Builds the JSON rows for an order, its items, options and payment, and for later status events.
 * Each builder starts from an empty object and depends on no other having run; the rows are tied
 * together only by the ids written into them. An option row points to its item through
 * "item_id_principal", which holds the same uniqueId as the item row's "item_id". Absent texts
 * mostly become JSON null through textOrNull, while absent reals become the text "null".
 */
#include "core/records/localorderrows.h"

#include "core/records/jsonfields.h"
#include "core/textforms.h"

namespace zelmo::LocalOrderRows {

using jsonfield::textOrNull;

namespace {

std::string str(const QString &value)
{
    return value.toStdString();
}

std::string realStr(const std::optional<double> &value)
{
    // Gives the four-letter text "null" for an absent real, so these columns hold a string in
    // every case.
    return str(realOrNullText(value));
}

ordered_json quantityTimes(const std::optional<int> &quantity, int times)
{
    if (!quantity)
        return nullptr;
    // Widened before multiplying, so a product beyond the range of int survives: 100000 times
    // 100000 gives 10000000000.
    return static_cast<long long>(*quantity) * times;
}

} // namespace

QString realOrNullText(const std::optional<double> &value)
{
    return value ? realText(*value) : QStringLiteral("null");
}

ordered_json orderRow(const MarketplaceOrder &order, const QString &code)
{
    const QString createdAt = order.createdAt.value_or(QString());
    const QString deliveryDateTime = order.deliveryDateTime.value_or(QString());
    const QString documentNumber = order.documentNumber.value_or(QString());

    ordered_json row = ordered_json::object();
    row["api"] = "ifood";
    row["order_id"] = textOrNull(order.id);
    row["order_status"] = str(code);
    row["data"] = str(localDayText(createdAt));
    // Anything but exactly "DELIVERY", an absent type included, becomes "TKO".
    row["sigla_tipo_pedido"] = order.orderType.value_or(QString()) == QStringLiteral("DELIVERY") ? "DLR" : "TKO";
    row["cliente_nome"] = textOrNull(order.name);
    row["hora_pedido"] = str(localMomentText(createdAt));
    row["num_pedido"] = textOrNull(order.displayId);
    // An order without a delivery time gets "", not null, and the conversion is skipped.
    row["data_entrega"] = deliveryDateTime.isEmpty() ? std::string() : str(localMomentText(deliveryDateTime));
    row["ent_cep"] = str(digitsOnly(order.postalCode.value_or(QString())));
    row["ent_endereco"] = textOrNull(order.streetName);
    row["ent_numero"] = textOrNull(order.streetNumber);
    row["ent_bairro"] = textOrNull(order.neighborhood);
    row["ent_complemento"] = textOrNull(order.complement);
    row["ent_cidade"] = textOrNull(order.city);
    row["ent_uf"] = textOrNull(order.state);
    row["vlr_taxa"] = realStr(order.additionalFees);
    row["vlr_subtotal"] = realStr(order.subTotal);
    row["vlr_entrega"] = realStr(order.deliveryFee);
    row["vlr_desconto"] = realStr(order.benefits);
    row["vlr_total"] = realStr(order.orderAmount);
    row["entregue_pelo"] = textOrNull(order.deliveredBy);
    row["cod_coleta"] = textOrNull(order.pickupCode);
    row["cliente_cpf"] = textOrNull(order.documentNumber);
    // The note exists only for a non-empty document number; both branches are wrapped in
    // ordered_json to give the conditional one type.
    row["OBS"] = documentNumber.isEmpty() ? ordered_json(nullptr)
                                          : ordered_json(str(QStringLiteral("Incluir CPF na nota fiscal: ") + documentNumber));
    row["localizador"] = textOrNull(order.localizer);
    // Without a merchant share this is the text of zero, unlike the amounts above, which can be
    // "null".
    row["vlr_desconto_merchant"] = str(realText(merchantDiscount(order.sponsorshipValues)));
    return row;
}

ordered_json itemRow(const QString &code, const QString &orderId, const MarketPlaceOrderItens &item)
{
    ordered_json row = ordered_json::object();
    row["api"] = "ifood";
    row["order_id"] = str(orderId);
    row["item_id"] = str(item.uniqueId);
    // For other codes the key is left out altogether, which is not the same as sending null.
    if (code == QStringLiteral("PLC"))
        row["cod_pdv"] = textOrNull(item.externalCode);
    row["descricao"] = str(item.name);
    row["quantidade"] = item.quantity;
    if (!item.observations.isEmpty())
        row["obs"] = str(item.observations);
    row["vlr_preco_unitario"] = str(realText(item.unitPrice));
    row["vlr_preco_total"] = str(realText(item.price));
    row["item_code"] = str(item.id);
    return row;
}

// Quantity and total price are scaled by the item's quantity, while the unit price goes out as it
// is. With an item quantity of 3, an option of quantity 2 and price 1.5 gives "quantidade" 6 and a
// total of 4.5. "obs" repeats the parent item's text, and the option's id fills both "item_id" and
// "item_code".
ordered_json optionRow(const QString &orderId, const MarketPlaceOrderItens &item, const MarketPlaceItemOptions &option)
{
    ordered_json row = ordered_json::object();
    row["api"] = "ifood";
    row["order_id"] = str(orderId);
    row["item_id"] = textOrNull(option.id);
    row["item_id_principal"] = str(item.uniqueId);
    row["cod_pdv"] = str(option.externalCode);
    row["descricao"] = textOrNull(option.name);
    row["quantidade"] = quantityTimes(option.quantity, item.quantity);
    if (!item.observations.isEmpty())
        row["obs"] = str(item.observations);
    row["vlr_preco_unitario"] = realStr(option.unitPrice);
    row["vlr_preco_total"] = realStr(option.price ? std::optional<double>(*option.price * item.quantity) : std::nullopt);
    row["item_code"] = textOrNull(option.id);
    return row;
}

ordered_json paymentRow(const MarketplaceOrder &order)
{
    const QString method = order.method.value_or(QString());
    const double changeFor = order.changeFor.value_or(0.0);
    ordered_json row = ordered_json::object();
    row["api"] = "ifood";
    row["order_id"] = textOrNull(order.id);
    row["pgto_id"] = "1";
    row["metodo"] = str(setMethod(method));
    row["tipo"] = textOrNull(order.type);
    row["bandeira"] = str(setBrand(method, order.brand));
    row["valor_pago"] = realStr(order.prepaid);
    row["valor_pendente"] = realStr(order.pending);
    // The change to hand back, not the note the customer pays with: changeFor 50 with 42.5 pending
    // gives 7.5. An absent or zero changeFor gives "0"; an absent pending amount counts as 0.
    row["valor_troco"] = changeFor == 0 ? std::string("0") : str(realText(changeFor - order.pending.value_or(0.0)));
    return row;
}

ordered_json statusRow(const QString &orderId, const QString &code, const QString &cancelOrigin)
{
    ordered_json row = ordered_json::object();
    row["api"] = "ifood";
    row["order_id"] = str(orderId);
    row["order_status"] = str(code);
    // The origin is looked up only for "CAN", and an unknown or empty one leaves the key out.
    if (code == QStringLiteral("CAN")) {
        if (const auto flag = cancelOriginFlag(cancelOrigin))
            row["flg_canc_origem"] = str(*flag);
    }
    return row;
}

QString setMethod(const QString &method)
{
    // Built once, on the first call. Matching is exact and case-sensitive; a method not listed
    // falls through to a null QString, which paymentRow writes as "".
    static const QList<std::pair<QString, QString>> methods = {
        {QStringLiteral("CASH"), QStringLiteral("DINHEIRO")},
        {QStringLiteral("PIX"), QStringLiteral("PIX")},
        {QStringLiteral("CREDIT"), QStringLiteral("CREDITO")},
        {QStringLiteral("DEBIT"), QStringLiteral("DEBITO")},
        {QStringLiteral("MEAL_VOUCHER"), QStringLiteral("VALE ALIMENTACAO")},
        {QStringLiteral("DIGITAL_WALLET"), QStringLiteral("CARTEIRA DIGITAL")},
        {QStringLiteral("OTHER"), QStringLiteral("OUTROS")},
    };
    for (const auto &[ifood, local] : methods)
        if (method == ifood)
            return local;
    return QString();
}

QString setBrand(const QString &method, const std::optional<QString> &brand)
{
    // A brand sent with any other method, such as "PIX", is dropped.
    if (method == QStringLiteral("CREDIT") || method == QStringLiteral("DEBIT") || method == QStringLiteral("MEAL_VOUCHER"))
        return brand.value_or(QString());
    return QString();
}

std::optional<QString> cancelOriginFlag(const QString &cancelOrigin)
{
    if (cancelOrigin == QStringLiteral("SCHEDULER"))
        return QStringLiteral("S");
    if (cancelOrigin == QStringLiteral("RESTAURANT"))
        return QStringLiteral("M");
    if (cancelOrigin == QStringLiteral("CONSUMER_VIA_OPERATION") || cancelOrigin == QStringLiteral("CONSUMER"))
        return QStringLiteral("C");
    return std::nullopt;
}

// Keeps the last matching entry and does not add them up: MERCHANT 3, then another sponsor 5, then
// MERCHANT 2 gives 2.
double merchantDiscount(const QList<ordered_json> &sponsorshipValues)
{
    double share = 0;
    for (const ordered_json &entry : sponsorshipValues) {
        if (!entry.is_object())
            continue;
        const auto name = entry.find("name");
        // The kind is checked before get, which would throw on a name that is not a string.
        if (name == entry.end() || !name->is_string() || name->get<std::string>() != "MERCHANT")
            continue;
        const auto value = entry.find("value");
        // A matching entry with a missing or unreadable value sets the share back to 0, even after
        // an earlier good one. Both 2.5 and "2.50" are read.
        share = value == entry.end() ? 0.0 : jsonfield::realFromText(&*value).value_or(0.0);
    }
    return share;
}

} // namespace zelmo::LocalOrderRows
