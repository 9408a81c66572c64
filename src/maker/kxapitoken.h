#pragma once
// Login of this app at the maker's cloud API, for the bearer token of its other requests.

#include "core/context.h"

namespace zelmo::KxApiToken {

// Logs in with cloudLoginEmail / cloudLoginPassword; true when the cloud answered 201 with a
// token, which is then in cloudToken. Anything else leaves cloudToken as it was.
QCoro::Task<bool> request(Context &ctx);

// Logs in; on failure opens the "Falha ao buscar autenticação KXAPI" error page and waits
// until it closes. The caller goes on either way.
QCoro::Task<void> getToken(Context &ctx);

// The "Falha ao buscar autenticação KXAPI" error page of a failed login; completes when
// it closes. For callers that must clear the screen (a waiting overlay) before it shows.
QCoro::Task<void> showLoginFailure(Context &ctx);

} // namespace zelmo::KxApiToken
