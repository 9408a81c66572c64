/*
 * Reads products, product links, printers and card brands from the local server's rows, and writes
 * links back out as JSON. Except for a product's price, values must be JSON texts: a code sent as
 * a number throws JsonFieldError.
 */
#include "core/records/localreference.h"

#include "core/records/jsonfields.h"

namespace zelmo {

using namespace jsonfield;

LocalProducts LocalProducts::fromJson(const ordered_json &row)
{
    LocalProducts product;
    product.cod_prod = text(row, "cod_prod", QString());
    product.flg_unidade_venda = text(row, "flg_unidade_venda", QString());
    // Accepts 12.9 as well as "12.90". A missing or null price becomes 0.0, so it cannot be told
    // from a real zero, while a word such as "abc" throws.
    product.vlr_preco = optRealFromText(row, "vlr_preco").value_or(0.0);
    return product;
}

MarkeplaceProdLocal MarkeplaceProdLocal::fromJson(const ordered_json &row)
{
    MarkeplaceProdLocal link;
    link.id = optText(row, "id");
    link.api = optText(row, "api");
    link.idProduto = optText(row, "id_produto");
    link.descricao = optText(row, "descricao");
    link.codProd = optText(row, "cod_prod");
    link.idCategoria = optText(row, "id_categoria");
    link.categoriaDescricao = optText(row, "categoria_descricao");
    link.percAcrescimo = optText(row, "perc_acrescimo");
    link.vlrPrecoMarket = optText(row, "vlr_preco_market");
    link.peso = optText(row, "peso");
    link.ean = optText(row, "ean");
    return link;
}

// Writes the member names as keys, not the row's column names: "id_produto" is read but
// "idProduto" is written. The output is therefore no input for fromJson, which would find six of
// the eleven values absent.
ordered_json MarkeplaceProdLocal::toJson() const
{
    ordered_json out = ordered_json::object();
    out["id"] = textOrNull(id);
    out["api"] = textOrNull(api);
    out["idProduto"] = textOrNull(idProduto);
    out["descricao"] = textOrNull(descricao);
    out["codProd"] = textOrNull(codProd);
    out["idCategoria"] = textOrNull(idCategoria);
    out["categoriaDescricao"] = textOrNull(categoriaDescricao);
    out["percAcrescimo"] = textOrNull(percAcrescimo);
    out["vlrPrecoMarket"] = textOrNull(vlrPrecoMarket);
    out["peso"] = textOrNull(peso);
    out["ean"] = textOrNull(ean);
    return out;
}

Printers Printers::fromJson(const ordered_json &row)
{
    Printers printer;
    printer.DESCRICAO = optText(row, "DESCRICAO");
    printer.PORTA_IMPRESSAO = optText(row, "PORTA_IMPRESSAO");
    return printer;
}

Brands Brands::fromJson(const ordered_json &row)
{
    Brands brand;
    brand.COD_BANDEIRAS = optText(row, "COD_BANDEIRAS");
    brand.BANDEIRA = optText(row, "BANDEIRA");
    brand.FLG_TIPO = optText(row, "FLG_TIPO");
    return brand;
}

} // namespace zelmo
