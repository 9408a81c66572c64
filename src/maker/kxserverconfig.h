#pragma once
// The shop's local server as the registry server knows it: its Basic-auth credentials and
// its two addresses with the port.

#include "core/context.h"

namespace zelmo {

// True when userNameAuth and passwordAuth were stored from the answer. The credentials are
// never written to the console or a log.
QCoro::Task<bool> getKXServerAuth(Context &ctx);

// True when hostName, localName and port were stored (for the shop's clienteCNPJ).
QCoro::Task<bool> getKXServerConfig(Context &ctx);

} // namespace zelmo
