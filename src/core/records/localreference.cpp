#include "core/records/localreference.h"

namespace zelmo {

using namespace localrow;

LocalProducts LocalProducts::fromJson(const ordered_json &row)
{
    LocalProducts product;
    product.cod_prod = text(row, "cod_prod", QString());
    product.flg_unidade_venda = text(row, "flg_unidade_venda", QString());
    product.vlr_preco = realFromText(row, "vlr_preco").value_or(0.0);
    return product;
}

MarkeplaceProdLocal MarkeplaceProdLocal::fromJson(const ordered_json &row)
{
    MarkeplaceProdLocal link;
    link.id = text(row, "id");
    link.api = text(row, "api");
    link.idProduto = text(row, "id_produto");
    link.descricao = text(row, "descricao");
    link.codProd = text(row, "cod_prod");
    link.idCategoria = text(row, "id_categoria");
    link.categoriaDescricao = text(row, "categoria_descricao");
    link.percAcrescimo = text(row, "perc_acrescimo");
    link.vlrPrecoMarket = text(row, "vlr_preco_market");
    link.peso = text(row, "peso");
    link.ean = text(row, "ean");
    return link;
}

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
    printer.DESCRICAO = text(row, "DESCRICAO");
    printer.PORTA_IMPRESSAO = text(row, "PORTA_IMPRESSAO");
    return printer;
}

Brands Brands::fromJson(const ordered_json &row)
{
    Brands brand;
    brand.COD_BANDEIRAS = text(row, "COD_BANDEIRAS");
    brand.BANDEIRA = text(row, "BANDEIRA");
    brand.FLG_TIPO = text(row, "FLG_TIPO");
    return brand;
}

} // namespace zelmo
