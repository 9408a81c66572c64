#pragma once
// The shop's iFood menu: its catalogs, and the categories of one catalog with their items.

#include "core/context.h"
#include "core/records/ifoodrecords.h"

#include <chrono>

namespace zelmo {

// A menu that does not come within this time is treated as not come: the screen and the
// start-up go on without it instead of waiting for ever.
inline constexpr std::chrono::milliseconds catalogDeadline{30000};

// Appends the merchant's catalogs to marketPlaceCatalogs, in answer order (the list is not
// emptied first). A failed or unreadable answer changes nothing.
QCoro::Task<void> getCatalogs(Context &ctx);

// Replaces marketPlaceCategories with the categories of the catalog, items included. The
// list is emptied before the request and stays empty when it fails.
QCoro::Task<void> getCategories(Context &ctx, MarketPlaceCatalog catalog);

// "https://" + ifoodApiHost + "/catalog/v2.0/merchants/" + merchantId + path, or nothing
// when the merchant id is unset.
std::optional<QString> catalogUrl(const AppState &state, const QString &path);

} // namespace zelmo
