#pragma once
// One iFood order in full, for the intake of a new-order event.

#include "core/context.h"
#include "core/records/ifoodrecords.h"

namespace zelmo {

struct OrderDetails {
    // The order; blank (isBlank()) when iFood did not answer 200 or the answer could not
    // be read.
    MarketplaceOrder order;
    int status = 0;   // iFood's status; 0 when the request failed in transport
    // Why the order could not be fetched or read (a transport error, a body that is not an
    // order, a required amount missing); empty otherwise. The caller logs it and leaves the
    // event unacknowledged.
    QString error;
    bool failed() const { return !error.isEmpty(); }
};

// Fetches the order the event is about. A status other than 200 gives a blank order and
// no error.
QCoro::Task<OrderDetails> getOrderDetails(Context &ctx, MarketPlaceEvents event);

} // namespace zelmo
