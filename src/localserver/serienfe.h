#pragma once
// The NF-e series of this terminal, known to the local server by the token "IFOOD" + CNPJ.

#include "core/context.h"

namespace zelmo {

// Sets serieNFE ("" when the terminal has none); a failure leaves it as it was.
QCoro::Task<void> getSerieNFE(Context &ctx);

} // namespace zelmo
