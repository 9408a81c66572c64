#pragma once
// Writing a product link: an iFood item or option joined to a local product code. Posting
// again for an id that already has a link changes that link.

#include "core/context.h"

#include <optional>

namespace zelmo {

// id: the iFood item or option id; name, code, ean and itemPeso are sent only when not
// empty (a code "0" is sent); price only when given, as its shortest text.
QCoro::Task<bool> postMarketplaceProdutoLocal(Context &ctx, QString id, QString name, QString code,
                                              std::optional<double> price, QString ean = {}, QString itemPeso = {});

// Corrects the product code of a stored order line (an option names its parent line).
QCoro::Task<void> postUpdateCodPdv(Context &ctx, QString orderId, QString lineId, QString code,
                                   std::optional<QString> parentLineId, QString itemCode);

} // namespace zelmo
