/*
 * Turns the local server's order, item and payment rows into structs, and an item with its options
 * back into JSON. Reading is strict about kinds: a number where a text is expected throws
 * JsonFieldError, and no half-filled struct is returned. Members read with optText keep "absent"
 * apart from "", while the others fold a missing key into a null QString.
 */
#include "core/records/localorder.h"

#include "core/records/jsonfields.h"

namespace zelmo {

using namespace jsonfield;

OrderBase OrderBase::fromJson(const ordered_json &row)
{
    // A null QString, not "", is the fallback, so a missing key can still be told from an empty
    // text with isNull(), although the two compare equal.
    const QString none;
    OrderBase order;
    order.order_id = text(row, "order_id", none);
    order.order_status = text(row, "order_status", none);
    order.flg_status = optText(row, "flg_status");
    order.sigla_tipo_pedido = text(row, "sigla_tipo_pedido", none);
    order.cliente_nome = text(row, "cliente_nome", none);
    order.hora_pedido = text(row, "hora_pedido", none);
    order.num_pedido = text(row, "num_pedido", none);
    order.data_entrega = text(row, "data_entrega", none);
    order.ent_cep = text(row, "ent_cep", none);
    order.ent_endereco = text(row, "ent_endereco", none);
    order.ent_numero = text(row, "ent_numero", none);
    order.ent_bairro = text(row, "ent_bairro", none);
    order.ent_complemento = text(row, "ent_complemento", none);
    order.ent_cidade = text(row, "ent_cidade", none);
    order.vlr_taxa = text(row, "vlr_taxa", none);
    order.vlr_subtotal = text(row, "vlr_subtotal", none);
    order.vlr_entrega = text(row, "vlr_entrega", none);
    order.vlr_desconto = text(row, "vlr_desconto", none);
    order.vlr_total = text(row, "vlr_total", none);
    order.flg_canc_origem = text(row, "flg_canc_origem", none);
    order.flg_vinc = text(row, "flg_vinc", none);
    order.doc_vinc = text(row, "doc_vinc", none);
    order.entregue_pelo = optText(row, "entregue_pelo");
    order.cliente_cpf = text(row, "cliente_cpf", none);
    order.localizador = text(row, "localizador", none);
    order.vlr_desconto_merchant = text(row, "vlr_desconto_merchant", none);
    // Only a JSON boolean is accepted: a missing key or null gives false, but the text "true" is
    // an error.
    order.alreadyPrinted = flag(row, "alreadyPrinted", false);
    return order;
}

OrderItensBase OrderItensBase::fromJson(const ordered_json &row)
{
    const QString none;
    OrderItensBase item;
    item.id = optText(row, "id");
    item.api = optText(row, "api");
    item.order_id = optText(row, "order_id");
    item.item_id = optText(row, "item_id");
    item.cod_pdv = text(row, "cod_pdv", none);
    item.descricao = optText(row, "descricao");
    item.quantidade = optText(row, "quantidade");
    item.vlr_preco_unitario = text(row, "vlr_preco_unitario", none);
    item.vlr_preco_total = optText(row, "vlr_preco_total");
    item.obs = text(row, "obs", none);
    item.item_id_principal = optText(row, "item_id_principal");
    item.item_code = optText(row, "item_code");
    return item;
}

// Writes more than fromJson reads: "ean", "peso" and "options" come from the fields filled in
// memory, so reading the result back loses them. linkStatus, productId and valor_acrescimo are not
// written at all.
ordered_json OrderItensBase::toJson() const
{
    ordered_json out = ordered_json::object();
    out["id"] = textOrNull(id);
    out["api"] = textOrNull(api);
    out["order_id"] = textOrNull(order_id);
    out["item_id"] = textOrNull(item_id);
    out["cod_pdv"] = cod_pdv.toStdString();
    out["descricao"] = textOrNull(descricao);
    out["quantidade"] = textOrNull(quantidade);
    out["vlr_preco_unitario"] = vlr_preco_unitario.toStdString();
    out["vlr_preco_total"] = textOrNull(vlr_preco_total);
    out["obs"] = obs.toStdString();
    out["item_id_principal"] = textOrNull(item_id_principal);
    out["item_code"] = textOrNull(item_code);
    out["ean"] = ean.toStdString();
    // Tests whether a weight is present, not its value, so 0.0 goes out as a number and only an
    // absent one as null. Both branches are wrapped because a double and nullptr have no common
    // type.
    out["peso"] = peso ? ordered_json(*peso) : ordered_json(nullptr);
    // An item without options gets no "options" key, rather than an empty array. Each option is
    // written by this same method, so options nested deeper are kept too.
    if (!options.isEmpty()) {
        ordered_json list = ordered_json::array();
        for (const OrderItensBase &option : options)
            list.push_back(option.toJson());
        out["options"] = std::move(list);
    }
    return out;
}

OrderPgtoBase OrderPgtoBase::fromJson(const ordered_json &row)
{
    const QString none;
    OrderPgtoBase payment;
    payment.metodo = text(row, "metodo", none);
    payment.tipo = text(row, "tipo", none);
    payment.bandeira = text(row, "bandeira", none);
    // The fallback must be repeated here, since this assignment overwrites the member's default.
    // It covers a missing or null key only: a "" in the row stays "".
    payment.valor_troco = text(row, "valor_troco", QStringLiteral("0"));
    return payment;
}

} // namespace zelmo
