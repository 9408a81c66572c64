#pragma once
// Sign-in to iFood: the app's client credentials for an access token.

#include "core/context.h"

namespace zelmo {

// Sets ifoodAccessToken when iFood answers 200 with a token; any other outcome leaves the
// token as it was (the next poll then answers 401 and signs in again). Never fails.
QCoro::Task<void> getMarkeplaceAuth(Context &ctx);

} // namespace zelmo
