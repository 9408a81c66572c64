#pragma once
// What the order flows share: the countdown paused for the length of a flow, a waiting
// overlay that closes on every way out, awaited warnings, the linked-line rule, the
// fixed-decimal text form of computed amounts, and the scaled waits.

#include "core/context.h"
#include "workflow/tabhooks.h"

#include <QCoro/QCoroTask>
#include <chrono>
#include <functional>

namespace zelmo {

// Pauses the polling countdown when made and starts it again when it goes out of scope,
// so that every way out of a flow (early return, a failed step, an unreadable answer)
// lets the countdown run again. `start()` starts it earlier, once.
class CountdownPause {
public:
    explicit CountdownPause(TabHooks hooks);
    ~CountdownPause();
    CountdownPause(const CountdownPause &) = delete;
    CountdownPause &operator=(const CountdownPause &) = delete;
    void start();

private:
    TabHooks m_hooks;
    bool m_started = false;
};

// A waiting overlay shown while it is in scope; `close()` closes it earlier, once.
class OverlayGuard {
public:
    OverlayGuard(Dialogs *dialogs, Dialogs::Overlay overlay);
    ~OverlayGuard();
    OverlayGuard(const OverlayGuard &) = delete;
    OverlayGuard &operator=(const OverlayGuard &) = delete;
    void close();

private:
    Dialogs *m_dialogs;
};

// A warning the flow waits on until the user closed it (nothing when no dialogs are attached).
QCoro::Task<void> warn(Context &ctx, QString message);

// One step at iFood as the flows log it: `announce` to the remote log, then the action; when
// iFood refuses, `failureLine` to the remote log and the awaited warning `message`.
QCoro::Task<bool> stepAtIfood(Context &ctx, QString announce, std::function<QCoro::Task<bool>()> action,
                              QString failureLine, QString message);

// A code or price text that means "none": empty, or a number equal to 0 ("0", "0.0", "0,00"
// is not a number and so is not zero).
bool textIsZero(const QString &text);
// A line (item or option) goes on the ticket and into the cart when it has a local product
// code and a price.
bool lineLinked(const OrderItensBase &line);

// `value` with exactly `decimals` decimals, a point, no grouping, halves rounded away from
// zero on the exact binary value (1.005 is below the half: "1.00"; 3.125 gives "3.13").
// Empty for a value that is not finite.
QString fixedText(double value, int decimals);

// A decimal text read as a real; none when it is empty or not a number.
std::optional<double> realOf(const QString &text);

// Replaces the record with the same order id (the first one) in the list; nothing when none.
void replaceOrder(QList<OrderBase> &list, const OrderBase &order);
// The list without any record of this order id.
QList<OrderBase> withoutOrder(const QList<OrderBase> &list, const QString &orderId);

// A duration of the workflow, shrunk by the time scale tests set on the HTTP client.
std::chrono::milliseconds scaled(const Context &ctx, std::chrono::milliseconds duration);

} // namespace zelmo
