#pragma once
// The local server's reference data: its products, the links between iFood items and
// local products, its printers and its card brands.


#include <QString>
#include <nlohmann/json.hpp>
#include <optional>

namespace zelmo {

using ordered_json = nlohmann::ordered_json;

// One product of the point-of-sale catalog.
struct LocalProducts {
    QString cod_prod;
    QString flg_unidade_venda;   // "UN" for pieces; anything else is sold by weight
    double vlr_preco = 0;

    // Throws jsonfield::JsonFieldError when "vlr_preco" is not a decimal number.
    static LocalProducts fromJson(const ordered_json &row);
    bool operator==(const LocalProducts &) const = default;
};

// A product link: an iFood item or option joined to a local product code.
// Every value is a text or absent; a blank link has none.
struct MarkeplaceProdLocal {
    std::optional<QString> id;
    std::optional<QString> api;
    std::optional<QString> idProduto;            // the iFood item or option id
    std::optional<QString> descricao;
    std::optional<QString> codProd;              // "0" or absent when not linked
    std::optional<QString> idCategoria;
    std::optional<QString> categoriaDescricao;
    std::optional<QString> percAcrescimo;
    std::optional<QString> vlrPrecoMarket;       // the iFood price stored with the link
    std::optional<QString> peso;                 // kilograms per unit
    std::optional<QString> ean;

    static MarkeplaceProdLocal fromJson(const ordered_json &row);
    ordered_json toJson() const;
    bool operator==(const MarkeplaceProdLocal &) const = default;
};

// A printer of the local server: its name and the port that print requests name.
struct Printers {
    std::optional<QString> DESCRICAO;
    std::optional<QString> PORTA_IMPRESSAO;

    static Printers fromJson(const ordered_json &row);
    bool operator==(const Printers &) const = default;
};

// A card brand: code, name and type ("C" credit, "D" debit, "P" Pix).
struct Brands {
    std::optional<QString> COD_BANDEIRAS;
    std::optional<QString> BANDEIRA;
    std::optional<QString> FLG_TIPO;

    static Brands fromJson(const ordered_json &row);
    bool operator==(const Brands &) const = default;
};

} // namespace zelmo
