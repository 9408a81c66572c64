#pragma once
// The link to the local server: which of its two addresses answers, and whether its
// version is recent enough.

#include "core/context.h"

namespace zelmo {

// hostName first, localName only when hostName is empty or did not answer 200 within 5 s.
// The address that answered, or "" when neither did. serverAddress is left to the caller.
QCoro::Task<QString> getConnectionAddress(Context &ctx);

// The first version of the local server this app works with: 2.5.6.5.
inline constexpr int minimumKxServerVersion = 2565;

// true when the local server reports version 2565 (2.5.6.5) or newer.
QCoro::Task<bool> getKxServerVersion(Context &ctx);

} // namespace zelmo
