#pragma once
// The local server's order tables as read back: the order row, the item and option rows
// (with the working fields the flows fill in memory) and the payment row.


#include <QList>
#include <QString>
#include <nlohmann/json.hpp>
#include <optional>

namespace zelmo {

using ordered_json = nlohmann::ordered_json;

// One order row. Every value is a text; a missing key gives "" unless noted.
struct OrderBase {
    QString order_id;
    QString order_status;                  // "PLC", "CFM", "PRS", "RTP", "DSP", "CON" or "CAN"
    std::optional<QString> flg_status;     // absent when missing
    QString sigla_tipo_pedido;
    QString cliente_nome;
    QString hora_pedido;                   // "dd/MM/yyyy HH:mm:ss"
    QString num_pedido;
    QString data_entrega;                  // "dd/MM/yyyy HH:mm:ss" or ""
    QString ent_cep;
    QString ent_endereco;
    QString ent_numero;
    QString ent_bairro;
    QString ent_complemento;
    QString ent_cidade;
    QString vlr_taxa;
    QString vlr_subtotal;
    QString vlr_entrega;
    QString vlr_desconto;
    QString vlr_total;
    QString flg_canc_origem;
    QString flg_vinc;                      // "V" invoiced, "R" rejected
    QString doc_vinc;                      // the linked sale document or kitchen ticket
    std::optional<QString> entregue_pelo;  // absent when missing
    QString cliente_cpf;
    QString localizador;
    QString vlr_desconto_merchant;
    bool alreadyPrinted = false;           // set in memory once the production order went out

    // Throws jsonfield::JsonFieldError when the row is not an object or a value is of the wrong kind.
    static OrderBase fromJson(const ordered_json &row);
    bool operator==(const OrderBase &) const = default;
};

// One item or option row, plus the working fields the flows fill in memory.
struct OrderItensBase {
    std::optional<QString> id;
    std::optional<QString> api;
    std::optional<QString> order_id;
    std::optional<QString> item_id;             // item: the order line id; option: the option id
    QString cod_pdv;                            // the linked local product code
    std::optional<QString> descricao;
    std::optional<QString> quantidade;
    QString vlr_preco_unitario;
    std::optional<QString> vlr_preco_total;
    QString obs;
    std::optional<QString> item_id_principal;   // options only: the parent item's item_id
    std::optional<QString> item_code;           // the iFood catalog id

    // Working fields, never read from nor written back to the row.
    QString linkStatus;                         // "linked", "unlinked" or "freelink"
    QString productId;
    QString ean;
    std::optional<double> peso;
    QString valor_acrescimo = QStringLiteral("0");
    QList<OrderItensBase> options;

    static OrderItensBase fromJson(const ordered_json &row);
    ordered_json toJson() const;
    bool operator==(const OrderItensBase &) const = default;
};

// The payment row of an order, as far as the flows need it.
struct OrderPgtoBase {
    QString metodo;
    QString tipo;
    QString bandeira;
    QString valor_troco = QStringLiteral("0");

    static OrderPgtoBase fromJson(const ordered_json &row);
    bool operator==(const OrderPgtoBase &) const = default;
};

} // namespace zelmo
