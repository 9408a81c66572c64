#pragma once
// Records of the iFood Merchant API (events and catalog). Their full field lists and
// JSON forms come with the iFood client.

#include <QList>
#include <QString>

namespace zelmo {

struct MarketPlaceEvents {};
struct MarketPlaceCatalog {};
struct MarketPlaceCatagory {};

} // namespace zelmo
