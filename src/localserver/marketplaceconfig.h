#pragma once
// The shop's marketplace configuration at the local server: the operation type
// ("C" kitchen tickets, "V" automatic invoicing) and the card brand used for invoicing.

#include "core/context.h"

#include <optional>

namespace zelmo {

namespace GetMarketPlaceConfig {
// Sets operationType and brandCode. A shop without a configuration (or without an
// operation type) gets "C" written back and used, with an empty brand.
QCoro::Task<bool> getMarketplaceConfig(Context &ctx);
} // namespace GetMarketPlaceConfig

namespace PostMarktPlaceConfig {
// Writes the configuration; each value only when given. true exactly on status 200.
QCoro::Task<bool> postConfig(Context &ctx, std::optional<QString> codBrand, std::optional<QString> operationType);
} // namespace PostMarktPlaceConfig

} // namespace zelmo
