/*
 * Builds the address and header parts of iFood requests from the app state on each call, so a
 * renewed token or a changed merchant id counts from the next request on.
 */
#include "ifood/ifoodrequest.h"

namespace zelmo::ifood {

QString url(const AppState &state, const QString &path)
{
    return QStringLiteral("https://") + state.ifoodApiHost + path;
}

QByteArray bearer(const AppState &state)
{
    return "Bearer " + state.ifoodAccessToken.toUtf8();
}

std::optional<QString> merchantSegment(const AppState &state)
{
    if (!state.merchantId)
        return std::nullopt;
    return QStringLiteral("/merchants/") + encodePathSegment(*state.merchantId);
}

QString missingMerchantError()
{
    return QStringLiteral("identificação da loja (merchantId) não definida");
}

} // namespace zelmo::ifood
