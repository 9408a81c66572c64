#pragma once
// The polling loop the main screen owns: a countdown of 30 one-second ticks leads to one
// poll of iFood's order events, whose events are taken in (OrderIntake); then the four
// order lists are reloaded from the local server, the new-order count and the merchant
// status refreshed, and the countdown starts again. On every tick the alarm rings while
// an order in acceptedOrders is still "PLC".
//
// Reads and writes of the app state: marketPlaceEvents, the four order lists and their
// loading flags, searchDate (fixed at the first load), newOrdersCount, merchantOpen,
// ifoodAccessToken (signed in again when a poll answers 401); volumeAlert is read.
//
// Only the countdown is a periodic timer; the 1 s tick and the 800 ms wait before the
// first poll shrink with the HTTP client's time scale in tests (production keeps 1).
// Warnings raised while a poll writes orders are shown without holding the poll.

#include "core/context.h"
#include "core/records/ifoodevents.h"
#include "workflow/tabhooks.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <chrono>
#include <functional>
#include <memory>

namespace zelmo {

// The volume the alarm plays at for a volume setting: a near-silent setting (below 0.1)
// is silent.
inline double audibleVolume(double setting)
{
    return setting < 0.1 ? 0.0 : setting;
}

class OrderPolling : public QObject {
    Q_OBJECT
    Q_PROPERTY(int countdown READ countdown NOTIFY countdownChanged)
    Q_PROPERTY(bool searchingOrders READ searchingOrders NOTIFY searchingOrdersChanged)
    Q_PROPERTY(int pollProgress READ pollProgress NOTIFY pollProgressChanged)
    Q_PROPERTY(int newOrdersCount READ newOrdersCount NOTIFY newOrdersCountChanged)

public:
    static constexpr int countdownStart = 30;
    static constexpr std::chrono::milliseconds tickPeriod{1000};
    static constexpr std::chrono::milliseconds firstPollDelay{800};

    // The local time "now" (the system clock in production; tests set their own).
    using Clock = std::function<QDateTime()>;

    explicit OrderPolling(Context &ctx, QObject *parent = nullptr);
    ~OrderPolling() override;

    void setClock(Clock clock) { m_clock = std::move(clock); }

    int countdown() const { return m_countdown; }
    bool searchingOrders() const { return m_searchingOrders; }
    int pollProgress() const { return m_pollProgress; }
    int newOrdersCount() const { return m_ctx.state.newOrdersCount; }
    bool ticking() const { return m_tickTimer.isActive(); }
    bool polling() const { return m_polling; }
    QStringList audioDevices() const { return m_audioDevices; }

    // The screen's start: the audio set-up, the four tabs marked loading, and the first
    // poll 800 ms later (not waited for).
    void init();

    // The countdown. startTimer continues from the seconds left (at most one countdown
    // runs); stopTimer keeps them; resetTimer stops and goes back to 30.
    void startTimer();
    void stopTimer();
    void resetTimer();
    // One tick: the alarm test, then one second less, or a poll when the last one ran out.
    void setCountDown();
    // "pause" stops the countdown while a flow changes an order, "start" starts it again;
    // any other text does nothing. A countdown started while a poll runs waits for its end.
    void controllTimer(const QString &command);

    // One poll with its intake; at most one runs at a time (a second call while one runs
    // does nothing). Every way out starts the countdown again, unless a flow paused it.
    QCoro::Task<void> _getEvents(bool isStart = false);
    // Takes one event in on its own (the poll takes its events in through one intake).
    QCoro::Task<void> postOrder(MarketPlaceEvents event);

    // Starts the alarm when an order in acceptedOrders is "PLC", an output device was found
    // and no alarm is playing (never looped, never two at once).
    void _alarmForNewOrders();
    // Lists the output devices; without any the alarm never plays and the application
    // state is not followed.
    void initAudioConfig();
    // Only a suspended application mutes the alarm (volume 0: the sound playing now stops and
    // the next plays are silent); a hidden, minimised or inactive window keeps it audible.
    // Leaving suspension, whatever the new state, gives the next plays volumeAlert again.
    Q_SLOT void didChangeAppLifecycleState(Qt::ApplicationState state);
    // Ends everything: no countdown, no application state followed, the alarm stopped. A
    // poll still running finishes its requests but touches nothing of the screen.
    void dispose();

    // The tab pages' hooks: controllTimer bound to this loop, changePage from the screen.
    TabHooks tabHooks(std::function<void(OrderTab)> changePage);

signals:
    void countdownChanged();
    void searchingOrdersChanged();
    void pollProgressChanged();
    void newOrdersCountChanged();
    // Redraw: a poll changed the lists or the merchant status.
    void changed();
    // A poll ended (the countdown has been started again unless paused).
    void pollFinished();

private:
    struct Session;
    // false when iFood could not be reached to acknowledge and the rest was left.
    QCoro::Task<bool> takeInEvents(std::shared_ptr<Session> session, QList<MarketPlaceEvents> events);
    QCoro::Task<void> reloadLists(std::shared_ptr<Session> session);
    void finishPoll();
    std::chrono::milliseconds scaled(std::chrono::milliseconds duration) const;
    double alarmVolume() const;
    QDate today() const;
    void setCountdownValue(int seconds);
    void setSearchingOrders(bool searching);
    void setPollProgress(int percent);
    void setNewOrdersCount(int count);

    Context &m_ctx;
    std::shared_ptr<Session> m_session;
    Clock m_clock;
    QTimer m_tickTimer;
    int m_countdown = countdownStart;
    bool m_searchingOrders = false;
    int m_pollProgress = 0;
    bool m_polling = false;
    bool m_pausedByFlow = false;
    bool m_disposed = false;
    QStringList m_audioDevices;
    bool m_followingLifecycle = false;
    bool m_suspended = false;
};

} // namespace zelmo
