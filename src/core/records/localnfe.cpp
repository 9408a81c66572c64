/*
 * Reads one submission row into a record and writes it back under the same keys. Both directions
 * walk one table of key and member pairs, so a text added there is read and written alike. Only
 * "autonum" and "id" stand outside it, because they alone keep "absent" apart from an empty text.
 */
#include "core/records/localnfe.h"

#include "core/records/jsonfields.h"

namespace zelmo {

using namespace jsonfield;

namespace {

// The nineteen texts besides "autonum" and "id", in their order.
template <typename Record, typename Visit>
void eachText(Record &record, Visit visit)
{
    visit("cod_vnd_nota", record.cod_vnd_nota);
    visit("flg_tipo_documento", record.flg_tipo_documento);
    visit("cod_fun", record.cod_fun);
    visit("seq_cxa", record.seq_cxa);
    visit("data_emissao", record.data_emissao);
    visit("data_resposta", record.data_resposta);
    visit("nf_modelo", record.nf_modelo);
    visit("nf_serie", record.nf_serie);
    visit("nf_numero", record.nf_numero);
    visit("nf_chave", record.nf_chave);
    visit("status_envio", record.status_envio);
    visit("txt_resposta", record.txt_resposta);
    visit("flg_gerar_venda", record.flg_gerar_venda);
    visit("msg_interativa", record.msg_interativa);
    visit("chk_assinar", record.chk_assinar);
    visit("chk_finalizado", record.chk_finalizado);
    visit("vlr_total", record.vlr_total);
}

} // namespace

CarrinhoNFE CarrinhoNFE::fromJson(const ordered_json &row)
{
    CarrinhoNFE record;
    record.autonum = optText(row, "autonum");
    record.id = optText(row, "id");
    // The null fallback marks a missing or null key; a value that is not a text throws out of the
    // walk, and no record is returned.
    eachText(record, [&row](const char *key, QString &field) { field = text(row, key, QString()); });
    return record;
}

ordered_json CarrinhoNFE::toJson() const
{
    ordered_json out = ordered_json::object();
    out["autonum"] = textOrNull(autonum);
    out["id"] = textOrNull(id);
    // A null text becomes "" here, not JSON null.
    eachText(*this, [&out](const char *key, const QString &field) { out[key] = field.toStdString(); });
    return out;
}

} // namespace zelmo
