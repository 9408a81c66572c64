/*
 * Declares the schemas of the simulated server's tables and turns the store's state into one JSON
 * document and back. The constructor fixes the columns, key and running id of each table; the
 * table code then checks, matches and renders rows from that description alone. Saving and
 * restoring both walk the list from tables() and handle the plain lists, texts and counters beside
 * it by name, so the two must stay in step. Rows and lists are reached directly through public
 * members, with order() as a shortcut for iFood orders.
 */
#include "sandbox/localstore.h"

namespace zelmo::sandbox {

namespace {

using K = LocalColumn::Kind;

// Shortens the schemas whose columns are all Text, which take values without a format check and
// compare them exactly as written.
QList<LocalColumn> texts(const QStringList &names)
{
    QList<LocalColumn> columns;
    for (const QString &n : names)
        columns.append({n, K::Text});
    return columns;
}

} // namespace

// Arguments run: table name, columns, key columns, id column. Columns without a kind are Text. Key
// names must be spelled as in the column list, because the key search looks cells up by exact name
// even though incoming rows may use another case. Tables built without the fourth argument hand
// out no running number.
LocalStore::LocalStore()
    : orders(QStringLiteral("MARKETPLACE_PEDIDOS"),
             {{"id"}, {"api"}, {"order_id"}, {"order_status"}, {"flg_status"}, {"data", K::Day},
              {"sigla_tipo_pedido"}, {"cliente_nome"}, {"hora_pedido", K::Moment}, {"num_pedido"},
              {"data_entrega", K::Moment}, {"ent_cep"}, {"ent_endereco"}, {"ent_numero"}, {"ent_bairro"},
              {"ent_complemento"}, {"ent_cidade"}, {"ent_uf"}, {"vlr_taxa", K::Number},
              {"vlr_subtotal", K::Number}, {"vlr_entrega", K::Number}, {"vlr_desconto", K::Number},
              {"vlr_total", K::Number}, {"entregue_pelo"}, {"cod_coleta"}, {"cliente_cpf"}, {"OBS"},
              {"localizador"}, {"vlr_desconto_merchant", K::Number}, {"flg_canc_origem"}, {"flg_vinc"},
              {"doc_vinc"}},
             {"api", "order_id"}, "id")
    , items(QStringLiteral("MARKETPLACE_PEDIDOS_ITENS"),
            {{"id"}, {"api"}, {"order_id"}, {"item_id"}, {"item_id_principal"}, {"cod_pdv"}, {"descricao"},
             {"quantidade", K::Number}, {"obs"}, {"vlr_preco_unitario", K::Number},
             {"vlr_preco_total", K::Number}, {"item_code"}},
            {"api", "order_id", "item_id", "item_id_principal"}, "id")
    , payments(QStringLiteral("MARKETPLACE_PEDIDOS_PGTO"),
               {{"id"}, {"api"}, {"order_id"}, {"pgto_id"}, {"metodo"}, {"tipo"}, {"bandeira"},
                {"valor_pago", K::Number}, {"valor_pendente", K::Number}, {"valor_troco", K::Number}},
               {"api", "order_id", "pgto_id"}, "id")
    , links(QStringLiteral("MARKETPLACE_PRODUTOS"),
            {{"id"}, {"api"}, {"id_produto"}, {"descricao"}, {"cod_prod"}, {"id_categoria"},
             {"categoria_descricao"}, {"perc_acrescimo", K::Number}, {"vlr_preco_market", K::Number},
             {"peso", K::Number}, {"ean"}},
            {"api", "id_produto"}, "id")
    , config(QStringLiteral("MARKETPLACE_CONFIG"), texts({"api", "cod_bandeira", "flg_tipo_op"}), {"api"})
    , products(QStringLiteral("PRODUTOS"),
               {{"cod_prod"}, {"descricao"}, {"flg_unidade_venda"}, {"vlr_preco", K::Number}}, {"cod_prod"})
    , printers(QStringLiteral("IMPRESSORAS"), texts({"COD_IMP", "DESCRICAO", "PORTA_IMPRESSAO"}), {"COD_IMP"})
    , brands(QStringLiteral("TEF_BANDEIRAS"),
             texts({"COD_BANDEIRAS", "BANDEIRA", "FLG_TIPO", "COD_REDE", "chk_ativo", "chk_exibir_caixa",
                    "ID_IMAGEM"}),
             {"COD_BANDEIRAS"})
    , nfeTerminals(QStringLiteral("NFE_TERMINAL"), texts({"token", "serie_nf", "descricao"}), {"token"})
    , operators(QStringLiteral("FUNCIONARIOS"), texts({"cod_func", "nome", "SENHA"}), {"cod_func"})
    , nfeRecords(QStringLiteral("NFE_DOCUMENTOS"),
                 {{"autonum"}, {"id"}, {"cod_vnd_nota"}, {"flg_tipo_documento"}, {"cod_fun"}, {"seq_cxa"},
                  {"data_emissao"}, {"data_resposta"}, {"nf_modelo"}, {"nf_serie"}, {"nf_numero"}, {"nf_chave"},
                  {"status_envio"}, {"txt_resposta"}, {"flg_gerar_venda"}, {"msg_interativa"}, {"chk_assinar"},
                  {"chk_finalizado"}, {"vlr_total", K::Number}},
                 {"id"}, "autonum")
    , printControl(QStringLiteral("IMP_CONTROLE"),
                   texts({"TIPO", "CHAVE", "CODIGO", "FLG_IMPRESSAO", "DATA_IMPRESSAO"}), {"TIPO", "CHAVE", "CODIGO"})
{
}

// The one list that save() and restore() share: a table added as a member but not here would lose
// its rows over a save and restore. The pointers refer to this object's own members.
QList<LocalTable *> LocalStore::tables()
{
    return {&orders, &items, &payments, &links, &config, &products, &printers, &brands,
            &nfeTerminals, &operators, &nfeRecords, &printControl};
}

// Scans the rows for an exact match on both fields. The pointer leads into the table's row array,
// so edits through it change the stored row, and appending a row or restoring the table can leave
// it dangling.
Json *LocalStore::order(const QString &orderId)
{
    for (Json &row : orders.rows())
        if (row["api"] == "ifood" && row["order_id"] == str(orderId))
            return &row;
    return nullptr;
}

Json LocalStore::save() const
{
    Json tablesJson = Json::object();
    // tables() is not const because restore() needs writable tables. The cast is sound here since
    // the loop calls just name() and save(), both const.
    for (LocalTable *table : const_cast<LocalStore *>(this)->tables())
        tablesJson[str(table->name())] = table->save();
    return Json{{"tables", tablesJson},
                {"tickets", tickets},
                {"prints", prints},
                {"logLines", logLines},
                {"nfeQueries", nfeQueries},
                {"carts", carts},
                {"username", str(username)},
                {"password", str(password)},
                {"serverVersion", str(serverVersion)},
                {"nfeOutcome", str(nfeOutcome)},
                {"nfeQueriesBeforeDecision", nfeQueriesBeforeDecision},
                {"nextDocument", nextDocument},
                {"nextSale", nextSale},
                {"nextInvoice", nextInvoice}};
}

void LocalStore::restore(const Json &saved)
{
    // Anything but an object leaves the current state untouched, so a store filled beforehand
    // keeps its content.
    if (!saved.is_object())
        return;
    const Json tablesJson = saved.value("tables", Json::object());
    // A table the saved state does not mention keeps its present rows, while one it does mention
    // is replaced completely.
    for (LocalTable *table : tables())
        if (tablesJson.contains(str(table->name())))
            table->restore(tablesJson[str(table->name())]);
    // Unlike the tables, a list missing from the saved state becomes empty rather than keeping its
    // entries.
    tickets = saved.value("tickets", Json::array());
    prints = saved.value("prints", Json::array());
    logLines = saved.value("logLines", Json::array());
    nfeQueries = saved.value("nfeQueries", Json::object());
    carts = saved.value("carts", Json::array());
    // The current value is the fallback for texts and counters, so a state without one of these
    // keys leaves that setting as it was.
    username = qstr(saved.value("username", str(username)));
    password = qstr(saved.value("password", str(password)));
    serverVersion = qstr(saved.value("serverVersion", str(serverVersion)));
    nfeOutcome = qstr(saved.value("nfeOutcome", str(nfeOutcome)));
    nfeQueriesBeforeDecision = saved.value("nfeQueriesBeforeDecision", nfeQueriesBeforeDecision);
    // The counters must come back with the rows and lists; starting again at their defaults would
    // give new documents numbers already used in the saved state.
    nextDocument = saved.value("nextDocument", nextDocument);
    nextSale = saved.value("nextSale", nextSale);
    nextInvoice = saved.value("nextInvoice", nextInvoice);
}

} // namespace zelmo::sandbox
