#pragma once
// The sale cart ("carrinho") the local server turns into a sale and an NF-e: "pedido",
// "itens", "forma_pag" and "json_config", in this order. The builders here are pure: the
// caller looks the lines' iFood products up first (see invoicing.h).

#include "core/context.h"
#include "core/records/ifoodrecords.h"

#include <QDateTime>
#include <functional>
#include <stdexcept>

namespace zelmo::Functions {

// A cart that cannot be built; its text follows "Erro ao montar carrinho - ".
class CartError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A random number in [0, bound); the default draws from the system's generator.
using RandomSource = std::function<int(int bound)>;

// 32 characters, each "A" to "Z" or "0" to "9".
QString newCartId(const RandomSource &random = {});

// The brand whose "COD_BANDEIRAS" is `brandCode`; a missing or repeated code is a CartError.
Brands configuredBrand(const QList<Brands> &brands, const QString &brandCode);

// "pedido". Throws CartError when a total cannot be read.
ordered_json buildCartNota(const OrderBase &order, const Brands &brand, const QString &operatorCode, const QDateTime &now,
                           const RandomSource &random = {});
// One cart line from a chosen line, its iFood product and the local products.
ordered_json buildCartItems(const OrderItensBase &line, const MarketPlaceProducts &product,
                            const QList<LocalProducts> &products);
// "forma_pag".
ordered_json buildCartFormaPag(const OrderBase &order, const Brands &brand);
// "json_config", one "itens" object per chosen line.
ordered_json buildJsonConfig(const OrderBase &order, const QList<OrderItensBase> &lines, const Brands &brand);

// Everything a cart is made of once the lines' products were looked up.
struct CartInputs {
    OrderBase order;
    QList<OrderItensBase> lines;            // the chosen lines, productId set
    QList<MarketPlaceProducts> products;    // the iFood product of each line, same order
    QList<LocalProducts> localProducts;
    QList<Brands> brands;
    QString brandCode;
    QString operatorCode;
    QDateTime now;
    RandomSource random;
};

struct CartBuild {
    ordered_json cart = ordered_json::object();
    QStringList warnings;   // shown while the build went on ("Erro ao montar carrinho", ...)
    QString error;          // the cart cannot be built: "Erro ao montar carrinho - " + error
    // Only a whole cart is ever sent: no error, and "pedido" and "forma_pag" present.
    bool sendable() const { return error.isEmpty() && cart.contains("pedido") && cart.contains("forma_pag"); }
};
CartBuild buildCart(const CartInputs &inputs);

inline const QString cartNotaFailedMessage = QStringLiteral("Erro ao montar carrinho");
inline const QString cartFormaPagFailedMessage = QStringLiteral("Erro ao montar forma Pag");
inline const QString cartErrorPrefix = QStringLiteral("Erro ao montar carrinho - ");

} // namespace zelmo::Functions
