/*
 * Turns an order, its chosen lines, the iFood and local products and the card brand into the JSON
 * cart. buildCart drives the other builders: it resolves the brand first, since three of the
 * sections depend on it, then adds the sections one by one. A value that cannot be read or found
 * is thrown as CartError deep in a builder. buildCart decides whether that becomes a warning, with
 * the build going on, or the error that ends it. Nothing here awaits or touches shared state;
 * clock and randomness come in as arguments.
 */
#include "workflow/cartbuilder.h"

#include "core/textforms.h"
#include "core/records/jsonfields.h"
#include "workflow/flowsupport.h"

#include <QRandomGenerator>
#include <cmath>

namespace zelmo::Functions {

namespace {

using jsonfield::toStd;

// An unreadable number stops the section being built instead of counting as zero; `name` puts the
// offending field into the message.
double realOrThrow(const QString &text, const char *name)
{
    const auto value = realOf(text);
    if (!value)
        throw CartError(std::string("valor inválido em ") + name + ": \"" + toStd(text) + "\"");
    return *value;
}

QString textOrThrow(const std::optional<QString> &text, const char *name)
{
    if (!text)
        throw CartError(std::string("valor ausente: ") + name);
    return *text;
}

bool shopDelivers(const OrderBase &order)
{
    return order.entregue_pelo.value_or(QString()) == QStringLiteral("MERCHANT");
}

bool credit(const Brands &brand)
{
    return brand.FLG_TIPO.value_or(QString()) == QStringLiteral("C");
}

// The cart quantity of a line: weighed products sold by the kilo take the iFood weight.
QString cartQuantity(const OrderItensBase &line, const QString &unit, const MarketPlaceProducts &product)
{
    // The quantity is required even for weighed goods, because it multiplies the weight below.
    const QString quantity = textOrThrow(line.quantidade, "quantidade");
    const ordered_json &weight = product.weight;
    // The order of these tests matters: a const json must not be indexed with a key it lacks, so
    // contains comes before weight["quantity"].
    if (unit != QStringLiteral("KG") || !weight.is_object() || !weight.contains("quantity") || !weight["quantity"].is_number())
        return quantity;
    const double weightQuantity = weight["quantity"].get<double>();
    // A "unit" that is present but not a string makes value() throw a json type error, which
    // buildCart's outer catch reports as its error.
    const std::string weightUnit = weight.value("unit", std::string());
    if (weightQuantity == 0.0 || (weightUnit != "g" && weightUnit != "Kg"))
        return quantity;
    // Any fraction of the unit count is dropped before multiplying. With weight 500 "g" and
    // quantity "2" the result is 500 * 2 / 1000 = 1 kilo; with 1.5 "Kg" and "2" it is 3 kilos.
    const double units = std::trunc(realOrThrow(quantity, "quantidade"));
    const double kilos = weightUnit == "g" ? weightQuantity * units / 1000 : weightQuantity * units;
    return fixedText(kilos, 3);
}

} // namespace

QString newCartId(const RandomSource &random)
{
    static const QString alphabet = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789");
    QString id;
    id.reserve(32);
    for (int i = 0; i < 32; ++i) {
        const int at = random ? random(int(alphabet.size())) : int(QRandomGenerator::global()->bounded(int(alphabet.size())));
        // The clamp keeps the index inside the alphabet even if an injected source returns a
        // number out of range.
        id += alphabet.at(qBound(0, at, int(alphabet.size()) - 1));
    }
    return id;
}

Brands configuredBrand(const QList<Brands> &brands, const QString &brandCode)
{
    // All matches are gathered, not just the first, so that a duplicated code is refused instead
    // of silently picking one of the brands.
    QList<Brands> found;
    for (const Brands &brand : brands)
        if (brand.COD_BANDEIRAS && *brand.COD_BANDEIRAS == brandCode)
            found.append(brand);
    if (found.isEmpty())
        throw CartError("bandeira " + toStd(brandCode) + " não encontrada");
    if (found.size() > 1)
        throw CartError("bandeira " + toStd(brandCode) + " cadastrada mais de uma vez");
    return found.front();
}

ordered_json buildCartNota(const OrderBase &order, const Brands &brand, const QString &operatorCode, const QDateTime &now,
                           const RandomSource &random)
{
    // The delivery fee counts only when the merchant delivers. With vlr_total 50, vlr_entrega 8
    // and a merchant discount of 5, total_geral is 50 + 8 - 5 = 53; with another deliverer it is
    // 45 and the fee is not even parsed.
    double total = realOrThrow(order.vlr_total, "vlr_total");
    const double fee = shopDelivers(order) ? realOrThrow(order.vlr_entrega, "vlr_entrega") : 0.0;
    total += fee;
    if (!textIsZero(order.vlr_desconto_merchant))
        total -= realOrThrow(order.vlr_desconto_merchant, "vlr_desconto_merchant");
    ordered_json nota = ordered_json::object();
    nota["id"] = toStd(newCartId(random));
    nota["numero"] = toStd(order.num_pedido);
    nota["tipo"] = "Balcao";
    nota["datahora"] = toStd(now.toString(QStringLiteral("dd-MM-yyyy HH:mm:ss")));
    nota["total_itens"] = toStd(order.vlr_subtotal);
    nota["total_geral"] = total;
    nota["valor_acrescimo"] = fee;
    nota["valor_desconto"] = toStd(order.vlr_desconto_merchant);
    // Text when the shop delivers, but the number 0 otherwise, so the JSON type of this field
    // varies.
    nota["valor_frete"] = shopDelivers(order) ? ordered_json(toStd(order.vlr_entrega)) : ordered_json(0);
    nota["info_complementar"] = "";
    nota["cod_fun"] = toStd(operatorCode);
    nota["tipo_cartão"] = credit(brand) ? "56" : "32";
    nota["bandeira"] = toStd(brand.BANDEIRA.value_or(QString()));
    nota["flg_doc"] = toStd(brand.FLG_TIPO.value_or(QString()));
    return nota;
}

ordered_json buildCartItems(const OrderItensBase &line, const MarketPlaceProducts &product,
                            const QList<LocalProducts> &products)
{
    ordered_json item = ordered_json::object();
    item["codigo"] = toStd(line.cod_pdv);
    item["descricao"] = toStd(line.descricao.value_or(QString()));
    if (line.productId.isEmpty())
        throw CartError("produto " + toStd(line.descricao.value_or(QString())) + " sem productId do iFood");
    // The first local product with the line's code wins. The pointer refers into `products`, which
    // the caller keeps alive during the call.
    const LocalProducts *local = nullptr;
    for (const LocalProducts &candidate : products)
        if (!local && candidate.cod_prod == line.cod_pdv)
            local = &candidate;
    if (!local)
        throw CartError("produto local " + toStd(line.cod_pdv) + " não encontrado");
    item["unidade"] = toStd(local->flg_unidade_venda);
    // The local product's unit, not iFood's, decides whether the weight replaces the quantity.
    // valor_total below stays the line's own text and is not recomputed from it.
    item["quantidade"] = toStd(cartQuantity(line, local->flg_unidade_venda, product));
    item["valor_unitario"] = toStd(line.vlr_preco_unitario);
    item["valor_total"] = toStd(textOrThrow(line.vlr_preco_total, "vlr_preco_total"));
    item["valor_desconto"] = 0;
    item["valor_acrescimo"] = toStd(line.valor_acrescimo);
    return item;
}

ordered_json buildCartFormaPag(const OrderBase &order, const Brands &brand)
{
    ordered_json payment = ordered_json::object();
    // The payment codes differ by section: "3" or "4" here, "03" or "04" in buildJsonConfig.
    payment["id_forma"] = credit(brand) ? "3" : "4";
    payment["valor_forma"] = toStd(order.vlr_total);
    return ordered_json::array({payment});
}

ordered_json buildJsonConfig(const OrderBase &order, const QList<OrderItensBase> &lines, const Brands &brand)
{
    ordered_json items = ordered_json::array();
    for (const OrderItensBase &line : lines) {
        ordered_json item = ordered_json::object();
        item["item"] = toStd(line.cod_pdv);
        item["cod_vend"] = "0";
        item["obs"] = toStd(line.obs);
        item["vlr_desconto"] = "0";
        item["vlr_acrescimo"] = toStd(line.valor_acrescimo);
        items.push_back(std::move(item));
    }
    ordered_json nota = ordered_json::object();
    nota["cod_cli"] = "";
    nota["vlr_desconto"] = 0;
    nota["vlr_acrescimo"] = 0;
    ordered_json payment = ordered_json::object();
    payment["forma"] = credit(brand) ? "03" : "04";
    payment["valor"] = toStd(order.vlr_total);
    payment["tef"] = "0";
    payment["band"] = toStd(brand.BANDEIRA.value_or(QString()));
    ordered_json config = ordered_json::object();
    config["itens"] = std::move(items);
    config["nota"] = std::move(nota);
    config["pagto"] = ordered_json::array({payment});
    return config;
}

CartBuild buildCart(const CartInputs &inputs)
{
    CartBuild build;
    try {
        const Brands brand = configuredBrand(inputs.brands, inputs.brandCode);
        try {
            // The right side is evaluated before the key is created, so a throw leaves "pedido"
            // absent, and sendable() relies on that absence.
            build.cart["pedido"] = buildCartNota(inputs.order, brand, inputs.operatorCode, inputs.now, inputs.random);
        } catch (const CartError &) {
            build.warnings << cartNotaFailedMessage;
        }
        if (inputs.lines.isEmpty())
            throw CartError("nenhum produto vinculado no pedido " + toStd(inputs.order.num_pedido));
        // The loop below pairs lines and products by index, so unequal sizes must stop the build
        // before it.
        if (inputs.products.size() != inputs.lines.size())
            throw CartError("produtos do iFood não encontrados");
        ordered_json items = ordered_json::array();
        for (qsizetype i = 0; i < inputs.lines.size(); ++i)
            items.push_back(buildCartItems(inputs.lines[i], inputs.products[i], inputs.localProducts));
        build.cart["itens"] = std::move(items);
        try {
            build.cart["forma_pag"] = buildCartFormaPag(inputs.order, brand);
        } catch (const CartError &) {
            build.warnings << cartFormaPagFailedMessage;
        }
        build.cart["json_config"] = buildJsonConfig(inputs.order, inputs.lines, brand);
    } catch (const std::exception &e) {
        // Sections added before the failure stay in the cart, so callers must go by sendable() or
        // error, not by the cart having content.
        build.error = QString::fromStdString(e.what());
    }
    return build;
}

} // namespace zelmo::Functions
