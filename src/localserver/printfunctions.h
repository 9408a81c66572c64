#pragma once
// Print jobs: the local server owns the printers, the kitchen sectors and the layouts.
// Each print answers true when the local server accepted the job (status 200 and a body
// other than "[]"), not when paper came out.

#include "core/context.h"

namespace zelmo::PrintFunctions {

// The production order of an order stored from iFood, by the iFood order id.
QCoro::Task<bool> getImprimeCozinhaMarketPlace(Context &ctx, QString orderId);
// The production order of a stored kitchen ticket, by its document number ("doc_vinc").
QCoro::Task<bool> getImprimirCozinhaCmdNota(Context &ctx, QString document);
// The order copy, on the printer at `printerPort`.
QCoro::Task<bool> getImprimirPedidoMarketPlace(Context &ctx, QString printerPort, QString orderId);
// The fiscal document of an NF-e record (its "id"), on the printer at `printerPort`.
QCoro::Task<bool> getImprimirDocumentoFiscal(Context &ctx, QString printerPort, QString recordId);

} // namespace zelmo::PrintFunctions
