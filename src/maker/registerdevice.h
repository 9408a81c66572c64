#pragma once
// Creates this workstation's registration at the cloud API, pending until the maker
// activates it.

#include "core/context.h"

namespace zelmo {

// Sends regDescription, regCNPJ, regClientCode, regToken and regOperatingSystem with the
// cloud token; true when the cloud answered 200 with a body other than "[]".
QCoro::Task<bool> registerDevice(Context &ctx);

} // namespace zelmo
