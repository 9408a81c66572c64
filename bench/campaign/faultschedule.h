#pragma once
// The fault campaign's seeded schedule: one fault at a time, at random, from a catalogue
// that covers the intake (local-server 500s, late answers, connections dropped before or
// after the write; iFood 401s, 5xx, late answers and dropped connections on the poll, the
// details and the acknowledgment; expired tokens; unreadable bodies; customer
// cancellations) and the staff's flows (the kitchen ticket, the order's lines and links,
// the status and document writes, the prints, the sale cart and its status queries, and
// iFood's confirm / start / ready / dispatch of one open order).

#include "sandbox/sandbox.h"

#include <QStringList>
#include <random>

namespace zelmo::campaign {

class FaultSchedule {
public:
    FaultSchedule(sandbox::Sandbox &sandbox, quint32 seed, double timeScale);

    int between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_random); }
    bool chance(int percent) { return between(0, 99) < percent; }

    // One fault of the catalogue; false when it could not be placed (nothing to cancel or
    // no open order yet). `placed`: every order placed so far; `open`: those not finished.
    bool injectOne(const QStringList &placed, const QStringList &open);

    // Faults that took effect: requests answered by a fault, expired tokens, cancellations.
    int faultsSoFar() const { return m_sandbox.faults.faultsHit() + m_other; }

private:
    bool intakeFault(sandbox::Fault &fault, int kind, const QStringList &placed);
    bool flowFault(sandbox::Fault &fault, int kind, const QStringList &open);
    // A transport fault: late (the work done), dropped before the work, or dropped after it.
    void transportFault(sandbox::Fault &fault, bool afterWorkAllowed);

    sandbox::Sandbox &m_sandbox;
    double m_timeScale;
    std::mt19937 m_random;
    int m_other = 0;
};

} // namespace zelmo::campaign
