#pragma once
// The local server's record of one NF-e submission ("/func_ConsultarPedido").


#include <QString>
#include <nlohmann/json.hpp>
#include <optional>

namespace zelmo {

using ordered_json = nlohmann::ordered_json;

struct CarrinhoNFE {
    std::optional<QString> autonum;   // absent when missing
    std::optional<QString> id;        // the cart id; absent when missing
    QString cod_vnd_nota;             // the sale document the local server created
    QString flg_tipo_documento;
    QString cod_fun;
    QString seq_cxa;
    QString data_emissao;
    QString data_resposta;
    QString nf_modelo;
    QString nf_serie;
    QString nf_numero;
    QString nf_chave;
    QString status_envio;             // "C" issued, "R" rejected, "V" invalid, else undecided
    QString txt_resposta;
    QString flg_gerar_venda;
    QString msg_interativa;
    QString chk_assinar;
    QString chk_finalizado;
    QString vlr_total;

    static CarrinhoNFE fromJson(const ordered_json &row);
    ordered_json toJson() const;
    bool operator==(const CarrinhoNFE &) const = default;
};

} // namespace zelmo
