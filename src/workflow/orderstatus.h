#pragma once
// The stages an order goes through at the local server, and the rule that its stored
// status never moves back. A status a flow writes from a list that is out of date must not
// put an order that moved on back to an earlier stage: it would be listed on the wrong
// tab, offered the wrong action, and never reach its end. (The intake keeps its events of
// one order in order instead, with no read: see OrderIntake.)

#include "core/context.h"

#include <QCoro/QCoroTask>
#include <QString>

namespace zelmo {

// True when writing `next` over `stored` would move the order back: to an earlier stage
// (PLC, CFM, PRS, RTP, DSP), or out of its end (CON, CAN). A status outside these stages,
// and no stored status at all, never count as moving back.
bool movesBack(const QString &stored, const QString &next);

enum class StatusWrite {
    Write,     // the order has not moved past `next` (or has no row): write it
    Keep,      // the order has moved on: keep what is stored (logged)
    Unknown,   // the stored status could not be read (logged)
};

// Reads the order's stored status and tells whether `next` may be written over it.
QCoro::Task<StatusWrite> statusWriteFor(Context &ctx, QString orderId, QString next);

} // namespace zelmo
