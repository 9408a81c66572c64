#pragma once
// Records of the local server (reference data and the order store). Their full field
// lists and JSON forms come with the local server client.

#include <QList>
#include <QString>

namespace zelmo {

struct LocalProducts {};
struct MarkeplaceProdLocal {};
struct Printers {};
struct Brands {};
struct OrderBase {};
struct OrderItensBase {};
struct OrderPgtoBase {};

} // namespace zelmo
