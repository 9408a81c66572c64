#pragma once
// The end of a fault campaign: iFood's orders compared with what the local server keeps,
// per order: its row, item and option rows and payment (lost or duplicated), its kitchen
// tickets (at most one), the sale carts taken for it (at most one: one sale per order),
// whether its events were all acknowledged, and whether it reached its final state. A
// ticket or cart must hold every linked line of its order (a half taken-in order must not
// reach the kitchen or the cash desk short of lines).

#include "campaign/staffdesk.h"
#include "sandbox/sandbox.h"

#include <QStringList>

namespace zelmo::campaign {

struct Verdict {
    int orders = 0;
    int lost = 0;
    int duplicatedRows = 0;
    int duplicatedTickets = 0;
    int duplicatedNfe = 0;
    int unacknowledgedButWritten = 0;
    int shortTickets = 0;  // a kitchen ticket without every linked line of its order
    int shortCarts = 0;    // a sale cart without every stored line of its order that has a code and price
    int wrongStatus = 0;   // the local row's status is not iFood's
    int stuck = 0;         // neither concluded nor cancelled at iFood, or the local row lags behind
    int concluded = 0;
    int cancelled = 0;
    int invoiced = 0;      // "V" orders concluded with their invoice linked
    int notInvoiced = 0;   // "V" orders concluded without
    QStringList findings;  // one line per order that went wrong, for the log
    QStringList findingOrders;   // their ids

    int duplicated() const { return duplicatedRows + duplicatedTickets + duplicatedNfe; }
};

Verdict compare(const sandbox::Sandbox &sandbox, const StaffDesk &staff);

} // namespace zelmo::campaign
