#pragma once
// The shop at iFood: whether it is open, and its name.

#include "core/context.h"

namespace zelmo {

// Sets merchantOpen from the first state of the status answer ("OK" open, "CLOSED"
// closed); any other answer leaves it as it was. Never fails.
QCoro::Task<void> getMerchantState(Context &ctx);

// Converts to true when merchantName was set. When iFood forbids the app access to the
// shop, the error page has already been opened (pageShown) and the start-up must stop
// there instead of opening a page of its own.
struct MerchantNameResult {
    bool nameSet = false;
    bool pageShown = false;
    operator bool() const { return nameSet; }
};

QCoro::Task<MerchantNameResult> getMerchantName(Context &ctx);

} // namespace zelmo
