#pragma once
// What every request to the iFood Merchant API shares: "https://" + ifoodApiHost + path,
// the bearer header read from the app state at the moment of the request, and telling a
// transport failure (made here, never received) from an answer of iFood.

#include "core/appstate.h"
#include "core/http.h"

#include <QByteArray>
#include <QString>
#include <optional>

namespace zelmo::ifood {

// "https://" + ifoodApiHost + path; the path's outside values are already encoded.
QString url(const AppState &state, const QString &path);

// "Bearer " + the current access token.
QByteArray bearer(const AppState &state);

// "/merchants/" + merchantId as one encoded path segment, or nothing when the merchant id
// is unset (no request can be addressed then).
std::optional<QString> merchantSegment(const AppState &state);

// The request failed in transport (refused, reset, unreachable, TLS): a substitute 500.
inline bool transportFailed(const HttpAnswer &answer)
{
    return answer.substitute && answer.status == 500;
}

// The error text of a transport failure (the substitute's body).
inline QString transportError(const HttpAnswer &answer)
{
    return answer.body;
}

// The text shown when the merchant id is unset.
QString missingMerchantError();

} // namespace zelmo::ifood
