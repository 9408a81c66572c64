#pragma once
// The print sheet's action: a production order ("COZINHA") or an order copy (any other
// kind, "ESPELHO"), with the outcome told to the user in a warning.

#include "core/context.h"

namespace zelmo::Functions {

// Sets order.alreadyPrinted when the production order went out.
QCoro::Task<bool> printOrder(Context &ctx, OrderBase &order, QString kind);

inline const QString printKitchenSentMessage = QStringLiteral("Ordem de impressão enviada com sucesso.");
inline const QString printKitchenFailedMessage = QStringLiteral("Falha ao enviar ordem de impressão.");
inline const QString printNoPrinterMessage =
    QStringLiteral("Defina uma impressora para realizar a impressão do espelho dos pedidos.");
inline const QString printCopySentMessage = QStringLiteral("Impressão do espelho do pedido enviada com sucesso.");
inline const QString printCopyFailedMessage = QStringLiteral("Falha ao enviar a impressão do espelho do pedido.");

} // namespace zelmo::Functions
