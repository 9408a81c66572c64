#pragma once
// Taking one poll's iFood events in: a new order ("PLC") is fetched in full and written to
// the local server (order row, payment row, item and option rows, product links); any
// other event updates the order's status there. An event is acknowledged at iFood only
// when everything it asked for was written, so an event that failed comes back at the
// next poll and is written again (every write is an upsert at the local server).
//
// Beyond the plain steps, the intake holds to these rules:
// - events are taken in creation order, so a status never runs before its new order;
// - events of today and of the day the order lists were first loaded are taken in; an
//   event of any other day is logged and acknowledged without being written;
// - an order never moves back: a new-order event that comes back after the order was
//   confirmed keeps the status the local server holds, and a status event left for the
//   next poll (its write or its acknowledgment failed) holds the later events of its
//   order in this poll, so that it is never written after them;
// - an order (or event) whose creation time cannot be read, or whose id is missing, is
//   not written: it is logged and left unacknowledged;
// - a later event of an order whose new-order event was not taken in this poll waits for
//   it (left unacknowledged);
// - the intake tells which new orders it could not write in full (their order row may be
//   written without all its lines) and which it wrote in full, so that the lists offer no
//   half-written order to staff.

#include "core/context.h"
#include "core/records/ifoodevents.h"

#include <QDate>
#include <QList>
#include <QSet>
#include <optional>

namespace zelmo {

// The local calendar day of an ISO-8601 time; an invalid date when it cannot be read.
QDate localDayOf(const std::optional<QString> &iso8601);

// The events ordered by creation time, equal times in their poll order, events whose time
// cannot be read last.
QList<MarketPlaceEvents> inCreationOrder(QList<MarketPlaceEvents> events);

// The days whose events are taken in: today, and the day the lists were first loaded.
struct IntakeDays {
    QDate today;
    std::optional<QDate> listsDay;
    bool contains(const QDate &day) const { return day.isValid() && (day == today || day == listsDay); }
};

struct IntakeOutcome {
    enum class Kind {
        Acknowledged,     // written (or of another day) and acknowledged at iFood
        Unacknowledged,   // left for the next poll
    };
    Kind kind = Kind::Unacknowledged;
    // The acknowledgment could not reach iFood: the poll stops taking events in.
    QString escapedError;
    bool acknowledged() const { return kind == Kind::Acknowledged; }
};

class OrderIntake {
public:
    OrderIntake(Context &ctx, IntakeDays days)
        : m_ctx(ctx)
        , m_days(days)
    {
    }

    QCoro::Task<IntakeOutcome> takeIn(MarketPlaceEvents event);

    // New orders of this intake that were not written in full, and those that were.
    const QSet<QString> &unfinishedOrders() const { return m_waitingOrders; }
    const QSet<QString> &writtenOrders() const { return m_writtenOrders; }

private:
    QCoro::Task<bool> writeNewOrder(MarketPlaceEvents event);
    // Registers an item or option that has no product link yet (or one without a code),
    // with its external code or "0"; true when nothing was needed or it was written.
    QCoro::Task<bool> linkIfUnlinked(QString ifoodId, QString name, QString code, std::optional<double> price, QString ean);
    QCoro::Task<bool> writeStatus(MarketPlaceEvents event);
    QCoro::Task<IntakeOutcome> acknowledge(MarketPlaceEvents event);

    Context &m_ctx;
    IntakeDays m_days;
    QSet<QString> m_waitingOrders;   // new orders of this poll that were not taken in
    QSet<QString> m_writtenOrders;   // new orders of this poll written in full
    QSet<QString> m_heldOrders;      // orders with a status event left for the next poll
};

} // namespace zelmo
