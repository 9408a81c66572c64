#pragma once
// Electronic invoices (NF-e): the local server takes the sale cart, makes the sale, issues
// the invoice and keeps a record of the submission whose status it updates as the tax
// authority answers.

#include "core/context.h"

#include <optional>

namespace zelmo {

namespace DocumentoEletronico {
// Submits PravikData.orderCart in the operator's name. true when the local server took it.
QCoro::Task<bool> enviarNFE(Context &ctx);
// The submission record of the cart, or none when it cannot be had.
QCoro::Task<std::optional<CarrinhoNFE>> consultaNFE(Context &ctx, QString cartId);

// The same query, telling "the local server holds no such cart" (an answer without rows)
// apart from a failed or unreadable answer, after which nobody knows.
struct NfeLookup {
    enum class Outcome { Found, Missing, Unknown };
    Outcome outcome = Outcome::Unknown;
    CarrinhoNFE record;   // when found
};
QCoro::Task<NfeLookup> lookUpNFE(Context &ctx, QString cartId);
} // namespace DocumentoEletronico

// The last concluded submission of a sale document; a blank record (no "id") when none.
QCoro::Task<CarrinhoNFE> getNFEFromDoc(Context &ctx, QString document);

// Links the order to its sale document ("V" with the document) or marks it rejected ("R",
// no document). True when the local server wrote it.
QCoro::Task<bool> postUpdateOrderDoc(Context &ctx, QString orderId, QString linkFlag, std::optional<QString> document = {});

// The cart id: the "id" of the cart's "pedido".
QString cartId(const nlohmann::ordered_json &cart);

} // namespace zelmo
