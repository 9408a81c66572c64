// The polling loop's own behaviour, without any service behind it: the countdown and the
// poll it leads to, pausing and starting from the tab pages, the alarm rules and the
// application states that change its volume, and the end of the screen.

#include "support/fakeports.h"
#include "support/recordingserver.h"
#include "workflow/orderpolling.h"

#include <QCoro/QCoroTask>
#include <QSignalSpy>
#include <QtTest>

using namespace zelmo;
using namespace zelmo::test;

namespace {

// A screen's context with nothing behind it: the poll fails at once on every request.
struct LoopHarness {
    // Order matters: ctx refers to the members above it and the loop works on ctx, so the loop
    // comes last and is destroyed first.
    AppState state;
    Http http;
    MemoryRemoteLog remoteLog;
    FakeDialogs dialogs;
    FakeAlarmPlayer alarm;
    Context ctx{state, http, &remoteLog, &dialogs};
    std::unique_ptr<OrderPolling> loop;

    // The scale shortens the loop's waits: at 0.005 a one-second tick takes about 5 ms and the
    // full 30 seconds about 0.15 s. Tests with a real local server pass 1.0, so that its delay and
    // the loop's seconds keep their true proportion.
    explicit LoopHarness(double timeScale = 0.005)
    {
        http.setTimeScale(timeScale);
        // The alarm and the volume are in place before the loop is built on this context; 0.7 is
        // the volume that the alarm tests expect to hear.
        ctx.alarm = &alarm;
        state.volumeAlert = 0.7;
        loop = std::make_unique<OrderPolling>(ctx);
    }

    // Replaces the whole list, as a reload would, rather than adding to it. The ids count from the
    // list's size before each append: pedido-0, pedido-1 and so on.
    void ordersWaiting(const QStringList &statuses)
    {
        QList<OrderBase> orders;
        for (const QString &status : statuses) {
            OrderBase order;
            order.order_id = QStringLiteral("pedido-%1").arg(orders.size());
            order.order_status = status;
            orders << order;
        }
        state.marketPlaceData.acceptedOrders = orders;
    }
};

// The application states under names of the test's own, so that a table row can list them in the
// order they happen; qtState() turns them into Qt's values.
enum class AppMoment { Active, Inactive, Hidden, Suspended };

Qt::ApplicationState qtState(AppMoment moment)
{
    // There is no default case, so the compiler can warn when a moment is added without its Qt
    // state. The return after the switch covers values outside the enum.
    switch (moment) {
    case AppMoment::Active: return Qt::ApplicationActive;
    case AppMoment::Inactive: return Qt::ApplicationInactive;
    case AppMoment::Hidden: return Qt::ApplicationHidden;
    case AppMoment::Suspended: return Qt::ApplicationSuspended;
    }
    return Qt::ApplicationActive;
}

} // namespace

// Lets a list of moments be a table column; like any such declaration it must stand outside the
// unnamed namespace.
Q_DECLARE_METATYPE(QList<AppMoment>)

class PollingLoopTest : public QObject {
    Q_OBJECT

private slots:
    void countdownLeadsToAPollAndStartsAgain()
    {
        LoopHarness h;
        QList<int> seen;
        connect(h.loop.get(), &OrderPolling::countdownChanged, this, [&] { seen << h.loop->countdown(); });
        QList<bool> searching;
        connect(h.loop.get(), &OrderPolling::searchingOrdersChanged, this, [&] { searching << h.loop->searchingOrders(); });
        struct AfterPoll {
            int countdown = 0;
            bool ticking = false;
            int progress = 0;
        };
        // Holds the state at the end of the first poll only; a later poll would find it filled and
        // leave it alone.
        std::optional<AfterPoll> after;
        // The values are copied before stopTimer(), which would otherwise turn ticking to false
        // and hide that the countdown had started again. Stopping here also keeps a second round
        // from adding to the numbers seen.
        connect(h.loop.get(), &OrderPolling::pollFinished, this, [&] {
            if (!after)
                after = AfterPoll{h.loop->countdown(), h.loop->ticking(), h.loop->pollProgress()};
            h.loop->stopTimer();
        });
        QCOMPARE(h.loop->countdown(), 30);
        h.loop->startTimer();
        QTRY_VERIFY_WITH_TIMEOUT(after.has_value(), 20000);

        // Thirty signals in all: 29 down to 1 makes twenty-nine, and the thirtieth shows 30
        // instead of 0.
        QList<int> expected;
        for (int left = 29; left >= 1; --left)
            expected << left;
        expected << 30;   // the 30th tick: back to 30, then the poll
        QCOMPARE(seen, expected);
        QCOMPARE(after->countdown, 30);
        QVERIFY(after->ticking);
        QCOMPARE(after->progress, 100);   // no events: all done at once
        // One search, switched on and off once, even though its request failed.
        QCOMPARE(searching, QList<bool>({true, false}));
        // With no server address set the local read fails; the loop writes this line and still
        // finishes the poll, so one failure does not end the countdown.
        QVERIFY(h.remoteLog.lines.contains(QStringLiteral("Falha ao buscar os pedidos da Base Local")));
    }

    void pausedCountdownContinuesFromTheSecondsLeft()
    {
        LoopHarness h;
        // The callback for changing tabs does nothing, because this test uses the hooks just for
        // their timer commands.
        const TabHooks hooks = h.loop->tabHooks([](OrderTab) {});
        connect(h.loop.get(), &OrderPolling::countdownChanged, this, [&] {
            // Pausing from inside the signal stops the countdown at exactly 12; a pause sent from
            // the waiting test could come a few ticks late.
            if (h.loop->countdown() == 12)
                hooks.controllTimer(QStringLiteral("pause"));
        });
        h.loop->startTimer();
        QTRY_VERIFY_WITH_TIMEOUT(!h.loop->ticking(), 20000);
        QCOMPARE(h.loop->countdown(), 12);

        hooks.controllTimer(QStringLiteral("continuar"));   // not a command
        // At about 5 ms a tick, 60 ms would leave room for some twelve ticks, so a countdown
        // wrongly started by the unknown word would show.
        QTest::qWait(60);
        QVERIFY(!h.loop->ticking());
        QCOMPARE(h.loop->countdown(), 12);

        // Counts from the pause on, so each signal stands for one second less than 12.
        QSignalSpy ticks(h.loop.get(), &OrderPolling::countdownChanged);
        hooks.controllTimer(QStringLiteral("start"));
        QVERIFY(h.loop->ticking());
        QTRY_VERIFY_WITH_TIMEOUT(!ticks.isEmpty(), 20000);
        h.loop->stopTimer();
        // Several ticks may pass before the wait notices the first, so the expected value is
        // computed: three ticks, for example, leave 12 - 3 = 9. The timer is stopped first so that
        // both numbers hold still.
        QCOMPARE(h.loop->countdown(), 12 - int(ticks.count()));
    }

    void startTimerNeverRunsTwoCountdowns()
    {
        LoopHarness h;
        QList<int> seen;
        connect(h.loop.get(), &OrderPolling::countdownChanged, this, [&] { seen << h.loop->countdown(); });
        h.loop->startTimer();
        h.loop->startTimer();
        h.loop->startTimer();
        QTRY_VERIFY_WITH_TIMEOUT(seen.size() >= 5, 20000);
        h.loop->stopTimer();
        for (qsizetype i = 1; i < seen.size(); ++i)
            QCOMPARE(seen.at(i), seen.at(i - 1) - 1);   // one second per tick, never two
    }

    // A flow that starts or ends while a poll runs: the countdown waits for the poll's end,
    // and a flow still working after it keeps the countdown stopped until it says "start".
    void flowsDuringAPoll_data()
    {
        QTest::addColumn<QStringList>("commands");
        QTest::addColumn<bool>("tickingAfterPoll");
        QTest::newRow("pause and start during the poll") << QStringList{"pause", "start"} << true;
        QTest::newRow("paused while the poll runs") << QStringList{"pause"} << false;
        QTest::newRow("start alone during the poll") << QStringList{"start"} << true;
    }
    void flowsDuringAPoll()
    {
        QFETCH(QStringList, commands);
        QFETCH(bool, tickingAfterPoll);
        // Real time is used so that the answer takes 300 ms while a tick takes a second. The
        // countdown can therefore still be read as 30 right after the poll, before its first tick.
        LoopHarness h(1.0);
        RecordingServer local;
        local.setDefault(RecordingServer::delayed(RecordingServer::json("[]"), 300));
        h.state.serverAddress = QStringLiteral("127.0.0.1");
        h.state.port = QString::number(local.port());
        QSignalSpy polls(h.loop.get(), &OrderPolling::pollFinished);
        // The coroutine runs at once up to its first wait, so the poll is already under way when
        // the call returns and no event loop is needed before the check below.
        QCoro::Task<void> poll = h.loop->_getEvents();
        QVERIFY(h.loop->polling());
        const TabHooks hooks = h.loop->tabHooks([](OrderTab) {});
        // No command may start the countdown while the poll runs. "start" takes effect when the
        // poll ends, and a "pause" with no "start" after it keeps the countdown stopped.
        for (const QString &command : commands) {
            hooks.controllTimer(command);
            QVERIFY(!h.loop->ticking());
        }
        // This call finds a poll running and must end without one of its own, which the single
        // pollFinished below confirms.
        QCoro::Task<void> second = h.loop->_getEvents();   // one poll at a time
        QCoro::waitFor(std::move(poll));
        QCoro::waitFor(std::move(second));
        QCOMPARE(polls.count(), 1);
        QCOMPARE(h.loop->ticking(), tickingAfterPoll);
        QCOMPARE(h.loop->countdown(), 30);
        // Nothing but the flow's own "start" brings the countdown back, and with the poll over it
        // works at once.
        if (!tickingAfterPoll) {
            hooks.controllTimer(QStringLiteral("start"));
            QVERIFY(h.loop->ticking());
        }
    }

    // A play needs three things together: an output device, at least one order still in "PLC", and
    // no sound already playing. Each silent row takes away one of them.
    void alarmOnATick_data()
    {
        QTest::addColumn<QStringList>("devices");
        QTest::addColumn<QStringList>("statuses");
        QTest::addColumn<bool>("alreadyPlaying");
        QTest::addColumn<int>("plays");
        QTest::newRow("a new order rings") << QStringList{"Alto-falantes"} << QStringList{"CFM", "PLC"} << false << 1;
        QTest::newRow("never two at once") << QStringList{"Alto-falantes"} << QStringList{"PLC"} << true << 0;
        QTest::newRow("confirmed orders only") << QStringList{"Alto-falantes"} << QStringList{"CFM", "CFM"} << false << 0;
        QTest::newRow("no order") << QStringList{"Alto-falantes"} << QStringList{} << false << 0;
        QTest::newRow("no output device") << QStringList{} << QStringList{"PLC"} << false << 0;
    }
    void alarmOnATick()
    {
        QFETCH(QStringList, devices);
        QFETCH(QStringList, statuses);
        QFETCH(bool, alreadyPlaying);
        QFETCH(int, plays);
        LoopHarness h;
        h.alarm.devices = devices;
        h.alarm.playing = alreadyPlaying;
        // The device list is read here, so the fake's devices have to be set before this call.
        h.loop->initAudioConfig();
        h.ordersWaiting(statuses);
        // Performs one tick directly, without the timer. From 30 it goes to 29, so no poll gets
        // mixed into the alarm checks.
        h.loop->setCountDown();
        QCOMPARE(h.alarm.plays.size(), plays);
        QCOMPARE(h.alarm.overlapping, 0);
        // Rows that expect silence have an empty list, on which first() is not allowed.
        if (plays > 0)
            QCOMPARE(h.alarm.plays.first(), 0.7);
    }

    void alarmRingsAgainAfterEachPlayUntilTheOrderIsConfirmed()
    {
        LoopHarness h;
        h.loop->initAudioConfig();
        h.ordersWaiting({QStringLiteral("PLC")});
        h.loop->setCountDown();
        h.loop->setCountDown();   // still playing: nothing new
        QCOMPARE(h.alarm.plays.size(), 1);
        // The fake keeps a sound playing until it is told to end, so the next tick may ring only
        // after this.
        h.alarm.finish();
        h.loop->setCountDown();
        QCOMPARE(h.alarm.plays.size(), 2);
        h.alarm.finish();
        h.ordersWaiting({QStringLiteral("CFM")});   // the lists were reloaded
        h.loop->setCountDown();
        QCOMPARE(h.alarm.plays.size(), 2);
        QCOMPARE(h.alarm.overlapping, 0);
    }

    void withoutAudioDeviceTheAlarmIsNeverSetUp()
    {
        LoopHarness h;
        h.alarm.devices.clear();
        h.loop->initAudioConfig();
        // The whole log is compared, so exactly these two lines may be written: the empty device
        // list and the notice that follows from it.
        QCOMPARE(h.remoteLog.lines,
                 QStringList({QStringLiteral("Lista de dispositivos de áudio = []"),
                              QStringLiteral("Não há dispositivos de áudio disponível!")}));
        // Set by hand, so that a suspension would have something to stop if the loop were
        // following the application state.
        h.alarm.playing = true;
        h.loop->didChangeAppLifecycleState(Qt::ApplicationSuspended);
        QCOMPARE(h.alarm.stops, 0);   // the application state is not followed
    }

    // Only a suspended application is "paused": a minimised, hidden or inactive window keeps
    // ringing at volumeAlert.
    void volumeFollowsTheApplicationState_data()
    {
        // The moments are applied in order, and the volume is that of the first play after the
        // last of them.
        QTest::addColumn<QList<AppMoment>>("moments");
        QTest::addColumn<double>("volume");
        QTest::newRow("minimised or covered") << QList<AppMoment>{AppMoment::Inactive} << 0.7;
        QTest::newRow("hidden") << QList<AppMoment>{AppMoment::Hidden} << 0.7;
        QTest::newRow("suspended") << QList<AppMoment>{AppMoment::Suspended} << 0.0;
        QTest::newRow("suspended, then active") << QList<AppMoment>{AppMoment::Suspended, AppMoment::Active} << 0.7;
        // Leaving suspension for any other state brings the volume back; the application need not
        // become active.
        QTest::newRow("suspended, then inactive") << QList<AppMoment>{AppMoment::Suspended, AppMoment::Inactive} << 0.7;
        QTest::newRow("hidden, then suspended") << QList<AppMoment>{AppMoment::Hidden, AppMoment::Suspended} << 0.0;
    }
    void volumeFollowsTheApplicationState()
    {
        QFETCH(QList<AppMoment>, moments);
        QFETCH(double, volume);
        LoopHarness h;
        h.loop->initAudioConfig();
        // value(0) gives an empty text when nothing was logged, so the test then fails with a
        // comparison instead of an assertion.
        QCOMPARE(h.remoteLog.lines.value(0), QStringLiteral("Lista de dispositivos de áudio = [Alto-falantes]"));
        h.ordersWaiting({QStringLiteral("PLC")});
        h.loop->setCountDown();
        QCOMPARE(h.alarm.plays, QList<double>{0.7});

        for (AppMoment moment : moments)
            h.loop->didChangeAppLifecycleState(qtState(moment));
        // A suspension silences the sound that was playing.
        QCOMPARE(h.alarm.stops > 0, moments.contains(AppMoment::Suspended));
        // In the rows without a suspension the first sound is still playing, and the next tick
        // would stay silent without this. A suspended application still starts its second play,
        // but at volume 0.
        h.alarm.finish();
        h.loop->setCountDown();
        QCOMPARE(h.alarm.plays, QList<double>({0.7, volume}));
    }

    void disposeEndsTheCountdownAndTheAlarm()
    {
        LoopHarness h;
        h.loop->initAudioConfig();
        h.ordersWaiting({QStringLiteral("PLC")});
        h.loop->startTimer();
        // The first tick is enough to ring, as the waiting order is already in the state when the
        // timer starts.
        QTRY_VERIFY_WITH_TIMEOUT(h.alarm.playing, 20000);
        h.loop->dispose();
        QVERIFY(!h.loop->ticking());
        QVERIFY(!h.alarm.playing);
        // After dispose() both calls must do nothing: the countdown stays stopped and the order
        // still in "PLC" does not ring again, so the play count remains 1.
        h.loop->startTimer();
        h.loop->setCountDown();
        QVERIFY(!h.loop->ticking());
        QCOMPARE(h.alarm.plays.size(), 1);
        // Turns the sound on by hand; if the loop still followed the application state, the
        // suspension would stop it and the last check would fail.
        h.alarm.playing = true;
        h.loop->didChangeAppLifecycleState(Qt::ApplicationSuspended);   // no longer followed
        QVERIFY(h.alarm.playing);
    }

    // The screen goes away while its poll waits for an answer: the poll ends quietly.
    void screenGoneDuringAPoll()
    {
        // Real time again, so that the 200 ms delay outlasts the lines that destroy the loop.
        LoopHarness h(1.0);
        RecordingServer local;
        local.setDefault(RecordingServer::delayed(RecordingServer::json("[]"), 200));
        h.state.serverAddress = QStringLiteral("127.0.0.1");
        h.state.port = QString::number(local.port());
        QCoro::Task<void> poll = h.loop->_getEvents();
        // Destroys the loop while its coroutine is waiting. The state, http and context it used
        // live on in the harness; only the loop itself is gone.
        h.loop.reset();
        // Has to return: a coroutine that touched the destroyed loop could crash here, and one
        // that was never resumed would hang the test.
        QCoro::waitFor(std::move(poll));
        // The one request had been sent before the loop went away, and no further one follows its
        // answer.
        QTRY_COMPARE_WITH_TIMEOUT(local.requests().size(), 1, 20000);
    }
};

// Gives the timers, the local server and the coroutines an event loop to run on, without a window.
QTEST_GUILESS_MAIN(PollingLoopTest)
#include "tst_pollingloop.moc"
