#pragma once
// Which iFood merchant belongs to the shop's CNPJ, as the maker's cloud API knows it.

#include "core/context.h"

namespace zelmo {

// True when merchantId and actionEnabled were stored from the first configuration of the
// shop (clienteCNPJ). An empty configuration list opens the "Identificação da loja não
// encontrada" page, a failed request or unreadable answer the "Erro ao buscar dados da
// loja" page (each waited for until it closes) and gives false; another status gives false
// without a page.
QCoro::Task<bool> getIfoodConfig(Context &ctx);

} // namespace zelmo
