#pragma once
// The shop's marketplace configuration at the local server: the operation type
// ("C" kitchen tickets, "V" automatic invoicing) and the card brand used for invoicing.

#include "core/context.h"

#include <optional>

namespace zelmo {

// The configuration as the local server holds it for iFood.
struct MarketplaceConfig {
    std::optional<QString> operationType;   // nothing: no configuration, or one without a type
    QString brand;                          // "" when none
};

namespace GetMarketPlaceConfig {
// Reads the configuration and writes nothing, neither to the app state nor to the local
// server. Nothing when it could not be read: another status, a time-out, a transport
// failure or an unreadable answer (each logged to the remote log).
QCoro::Task<std::optional<MarketplaceConfig>> readMarketplaceConfig(Context &ctx);

// Reads the configuration and sets operationType and brandCode. A shop without a
// configuration (or without an operation type) gets "C" written back and used, with an
// empty brand. False when it could not be read (the state is then untouched).
QCoro::Task<bool> getMarketplaceConfig(Context &ctx);
} // namespace GetMarketPlaceConfig

namespace PostMarktPlaceConfig {
// Writes the configuration; each value only when given. true exactly on status 200.
QCoro::Task<bool> postConfig(Context &ctx, std::optional<QString> codBrand, std::optional<QString> operationType);
} // namespace PostMarktPlaceConfig

} // namespace zelmo
