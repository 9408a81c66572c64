#pragma once
// Order events: the poll that fetches them and the acknowledgment of one event.

#include "core/context.h"

namespace zelmo {

// Polls iFood for the shop's order events and replaces marketPlaceEvents with them, in
// answer order. Gives the poll's status (200, 204, 401, 408 or any other), or 0 when the
// request could not be made or failed before a status was known.
QCoro::Task<int> getMarketplaceEvents(Context &ctx);

// How an acknowledgment went: iFood's status, or the transport error that kept it from
// getting through (the poll loop stops taking events in on such an error).
struct AcknowledgmentResult {
    int status = 0;
    QString transportError;
    bool failedInTransport() const { return !transportError.isEmpty(); }
};

// Tells iFood that the event was taken in; status 202 when it was accepted. Any status is
// left to the caller; a transport error is reported in the result.
QCoro::Task<AcknowledgmentResult> setAcknowledgment(Context &ctx, QString eventId);

} // namespace zelmo
