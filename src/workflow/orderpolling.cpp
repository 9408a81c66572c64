#include "workflow/orderpolling.h"

#include "core/log.h"
#include "ifood/marketplaceauth.h"
#include "ifood/marketplaceevents.h"
#include "ifood/merchant.h"
#include "localserver/orderreads.h"
#include "workflow/orderintake.h"
#include "workflow/unhelddialogs.h"

#include <QCoreApplication>
#include <QCoro/QCoroTimer>
#include <QLoggingCategory>
#include <QMetaMethod>
#include <algorithm>
#include <cmath>

// Coroutines here await only named values (g++ 12 destroys temporaries of a co_await
// expression twice).

namespace zelmo {

namespace {
Q_LOGGING_CATEGORY(lcPolling, "zelmo.polling", QtInfoMsg)

const QString pollErrorPrefix = QStringLiteral("Erro ao buscar novos pedidos: ");

// The new orders an intake left written only in part, until an intake writes them in full.
void noteNewOrders(QSet<QString> &unfinished, const OrderIntake &intake)
{
    unfinished.unite(intake.unfinishedOrders());
    unfinished.subtract(intake.writtenOrders());
}

// A new order whose intake was cut short (its row written, not all its lines) is neither
// offered for acceptance nor rung until a later poll has written it in full: a ticket or a
// sale made from it would lack lines.
void hideUnfinished(MarketPlaceData &lists, const QSet<QString> &unfinished)
{
    if (unfinished.isEmpty())
        return;
    QList<OrderBase> accepted;
    for (const OrderBase &order : lists.acceptedOrders)
        if (order.order_status != QStringLiteral("PLC") || !unfinished.contains(order.order_id))
            accepted.append(order);
    lists.acceptedOrders = std::move(accepted);
}
// The four order lists of a reload (with the read they came from), and the tabs no longer
// loading.
void takeLists(AppState &state, const AppState &read)
{
    MarketPlaceData &lists = state.marketPlaceData;
    lists.lastLocalRead = read.marketPlaceData.lastLocalRead;
    lists.acceptedOrders = read.marketPlaceData.acceptedOrders;
    lists.preparingOrders = read.marketPlaceData.preparingOrders;
    lists.deliveredOrders = read.marketPlaceData.deliveredOrders;
    lists.finishedOrders = read.marketPlaceData.finishedOrders;
    state.loadingAcceptTab = read.loadingAcceptTab;
    state.loadingPreparingTab = read.loadingPreparingTab;
    state.loadingDeliveredTab = read.loadingDeliveredTab;
    state.loadingFinishedTab = read.loadingFinishedTab;
}
} // namespace

// What a poll works with; shared with a running poll so that the screen may go away
// while the poll's requests finish.
struct OrderPolling::Session {
    explicit Session(const Context &screen)
        : dialogs(screen.dialogs)
        , ctx(screen)
    {
        ctx.dialogs = &dialogs;
    }
    UnheldDialogs dialogs;
    Context ctx;
    QSet<QString> unfinishedOrders;   // new orders written only in part
};

OrderPolling::OrderPolling(Context &ctx, QObject *parent)
    : QObject(parent)
    , m_ctx(ctx)
    , m_session(std::make_shared<Session>(ctx))
    , m_clock([] { return QDateTime::currentDateTime(); })
{
    m_tickTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_tickTimer, &QTimer::timeout, this, &OrderPolling::setCountDown);
}

OrderPolling::~OrderPolling()
{
    dispose();
}

std::chrono::milliseconds OrderPolling::scaled(std::chrono::milliseconds duration) const
{
    const double scale = m_ctx.http.timeScale();
    return std::chrono::milliseconds(std::max<qint64>(1, std::llround(double(duration.count()) * scale)));
}

void OrderPolling::init()
{
    initAudioConfig();
    m_ctx.state.loadingAcceptTab = true;
    m_ctx.state.loadingPreparingTab = true;
    m_ctx.state.loadingDeliveredTab = true;
    m_ctx.state.loadingFinishedTab = true;
    QCoro::Task<void> firstPoll = _getEvents(true);
    Q_UNUSED(firstPoll);
}

// --- Countdown ---------------------------------------------------------------------------

void OrderPolling::startTimer()
{
    if (m_disposed)
        return;
    m_tickTimer.stop();
    m_tickTimer.start(scaled(tickPeriod));
}

void OrderPolling::stopTimer()
{
    m_tickTimer.stop();
}

void OrderPolling::resetTimer()
{
    stopTimer();
    setCountdownValue(countdownStart);
}

void OrderPolling::setCountDown()
{
    _alarmForNewOrders();
    qCDebug(lcPolling).noquote() << QStringLiteral("timer tab0: %1sec").arg(m_countdown - 1);
    if (m_countdown <= 1) {
        resetTimer();
        QCoro::Task<void> poll = _getEvents();
        Q_UNUSED(poll);
        return;
    }
    setCountdownValue(m_countdown - 1);
}

void OrderPolling::controllTimer(const QString &command)
{
    if (command == QLatin1String("pause")) {
        m_pausedByFlow = true;
        stopTimer();
    } else if (command == QLatin1String("start")) {
        m_pausedByFlow = false;
        if (!m_polling)
            startTimer();
    }
}

TabHooks OrderPolling::tabHooks(std::function<void(OrderTab)> changePage)
{
    QPointer<OrderPolling> self(this);
    return TabHooks{std::move(changePage), [self](const QString &command) {
                        if (self)
                            self->controllTimer(command);
                    }};
}

// --- Poll ------------------------------------------------------------------------------

QCoro::Task<void> OrderPolling::_getEvents(bool isStart)
{
    if (m_polling || m_disposed)
        co_return;
    m_polling = true;
    QPointer<OrderPolling> self(this);
    std::shared_ptr<Session> session = m_session;
    Context &ctx = session->ctx;

    if (isStart) {
        const auto delay = scaled(firstPollDelay);
        co_await QCoro::sleepFor(delay);
        if (!self || m_disposed) {
            if (self)
                m_polling = false;
            co_return;
        }
    }
    setSearchingOrders(true);
    setPollProgress(0);
    emit changed();

    QString escaped;
    try {
        const int status = co_await getMarketplaceEvents(ctx);
        if (status == 401) {
            const QString line = QStringLiteral("Unauthorized - Updating Access Token");
            co_await ctx.log(line);
            co_await getMarkeplaceAuth(ctx);
            const int repeated = co_await getMarketplaceEvents(ctx);
            Q_UNUSED(repeated);
        }
        if (!self)
            co_return;
        const QList<MarketPlaceEvents> events = ctx.state.marketPlaceData.marketPlaceEvents;
        if (events.isEmpty()) {
            setPollProgress(100);
            setSearchingOrders(false);
            emit changed();
            co_await reloadLists(session);
        } else {
            const bool allTried = co_await takeInEvents(session, events);
            if (!self)
                co_return;
            // iFood could not be reached to acknowledge: the rest waits for the next poll.
            if (allTried)
                co_await reloadLists(session);
        }
    } catch (const std::exception &error) {
        escaped = QString::fromUtf8(error.what());
    }
    if (!escaped.isEmpty()) {
        const QString line = pollErrorPrefix + escaped;
        co_await ctx.log(line);
    }
    if (!self)
        co_return;
    finishPoll();
}

QCoro::Task<bool> OrderPolling::takeInEvents(std::shared_ptr<Session> session, QList<MarketPlaceEvents> events)
{
    QPointer<OrderPolling> self(this);
    Context &ctx = session->ctx;
    IntakeDays days{today(), ctx.state.searchDate};
    OrderIntake intake(ctx, days);
    const QList<MarketPlaceEvents> ordered = inCreationOrder(events);
    for (qsizetype done = 0; done < ordered.size(); ++done) {
        const IntakeOutcome outcome = co_await intake.takeIn(ordered.at(done));
        noteNewOrders(session->unfinishedOrders, intake);
        if (!outcome.escapedError.isEmpty()) {
            const QString line = pollErrorPrefix + outcome.escapedError;
            co_await ctx.log(line);
            co_return false;
        }
        if (!self)
            co_return false;
        setPollProgress(int(std::floor(double(done + 1) / double(ordered.size()) * 100.0)));
        emit changed();
    }
    co_return true;
}

QCoro::Task<void> OrderPolling::reloadLists(std::shared_ptr<Session> session)
{
    if (m_disposed)
        co_return;
    QPointer<OrderPolling> self(this);
    Context &ctx = session->ctx;
    // The lists show the day of their first load and, past midnight, today as well.
    const QDate day = today();
    if (!ctx.state.searchDate)
        ctx.state.searchDate = day;
    // The lists are read into a copy of the state and put in place only while the loop
    // runs: a reload still on its way when the screen let the loop go (logout) fills
    // nothing again.
    AppState read = ctx.state;
    Context reading{read, ctx.http, ctx.remoteLog};
    const bool reloaded = co_await GetOrders::getOrdersFromLocalBase(reading, day);
    if (!reloaded) {
        const QString line = QStringLiteral("Falha ao buscar os pedidos da Base Local");
        co_await ctx.log(line);
    }
    // The lists read are put in place on a later turn of the event loop: reading a full
    // day of orders and redrawing the tabs in the same turn held it for longer than a frame.
    const std::chrono::milliseconds nextTurn{0};
    co_await QCoro::sleepFor(nextTurn);
    if (!self || m_disposed)
        co_return;
    if (reloaded) {
        hideUnfinished(read.marketPlaceData, session->unfinishedOrders);
        takeLists(ctx.state, read);
    }
    setNewOrdersCount(int(ctx.state.marketPlaceData.acceptedOrders.size()));
    setSearchingOrders(false);
    emit changed();
    co_await getMerchantState(ctx);
    if (self)
        emit changed();
}

void OrderPolling::finishPoll()
{
    m_polling = false;
    setSearchingOrders(false);
    resetTimer();
    if (!m_pausedByFlow)
        startTimer();
    emit pollFinished();
}

QCoro::Task<void> OrderPolling::postOrder(MarketPlaceEvents event)
{
    std::shared_ptr<Session> session = m_session;
    OrderIntake intake(session->ctx, IntakeDays{today(), session->ctx.state.searchDate});
    const IntakeOutcome outcome = co_await intake.takeIn(event);
    noteNewOrders(session->unfinishedOrders, intake);
    if (!outcome.escapedError.isEmpty()) {
        const QString line = pollErrorPrefix + outcome.escapedError;
        co_await session->ctx.log(line);
    }
}

// --- Alarm -----------------------------------------------------------------------------

QDate OrderPolling::today() const
{
    return m_clock().toLocalTime().date();
}

double OrderPolling::alarmVolume() const
{
    return m_suspended ? 0.0 : audibleVolume(m_ctx.state.volumeAlert);
}

void OrderPolling::_alarmForNewOrders()
{
    if (m_disposed || !m_ctx.alarm || m_audioDevices.isEmpty())
        return;
    const QList<OrderBase> &accepted = m_ctx.state.marketPlaceData.acceptedOrders;
    const bool waiting = std::any_of(accepted.begin(), accepted.end(),
                                     [](const OrderBase &order) { return order.order_status == QLatin1String("PLC"); });
    if (waiting && !m_ctx.alarm->isPlaying())
        m_ctx.alarm->play(alarmVolume());
}

void OrderPolling::initAudioConfig()
{
    m_audioDevices = m_ctx.alarm ? m_ctx.alarm->outputDevices() : QStringList();
    QCoro::Task<void> listed = m_ctx.log(QStringLiteral("Lista de dispositivos de áudio = [")
                                         + m_audioDevices.join(QStringLiteral(", ")) + QStringLiteral("]"));
    Q_UNUSED(listed);
    if (m_audioDevices.isEmpty()) {
        QCoro::Task<void> none = m_ctx.log(QStringLiteral("Não há dispositivos de áudio disponível!"));
        Q_UNUSED(none);
        return;
    }
    if (!m_followingLifecycle) {
        m_followingLifecycle = true;
        // The application's state comes from the GUI application when there is one.
        QCoreApplication *app = QCoreApplication::instance();
        if (app && app->metaObject()->indexOfSignal("applicationStateChanged(Qt::ApplicationState)") >= 0)
            connect(app, SIGNAL(applicationStateChanged(Qt::ApplicationState)), this,
                    SLOT(didChangeAppLifecycleState(Qt::ApplicationState)));
    }
}

void OrderPolling::didChangeAppLifecycleState(Qt::ApplicationState state)
{
    if (!m_followingLifecycle || !m_ctx.alarm)
        return;
    const bool suspended = state == Qt::ApplicationSuspended;
    if (suspended == m_suspended)
        return;
    m_suspended = suspended;
    // Muted: the sound playing now stops; the next plays are at volume 0 until it resumes.
    if (m_suspended && m_ctx.alarm->isPlaying())
        m_ctx.alarm->stop();
}

void OrderPolling::dispose()
{
    if (m_disposed)
        return;
    m_disposed = true;
    if (m_followingLifecycle) {
        m_followingLifecycle = false;
        if (QCoreApplication *app = QCoreApplication::instance())
            disconnect(app, nullptr, this, nullptr);
    }
    m_tickTimer.stop();
    if (m_ctx.alarm && !m_audioDevices.isEmpty())
        m_ctx.alarm->stop();
}

// --- Properties ------------------------------------------------------------------------

void OrderPolling::setCountdownValue(int seconds)
{
    if (m_countdown == seconds)
        return;
    m_countdown = seconds;
    emit countdownChanged();
}

void OrderPolling::setSearchingOrders(bool searching)
{
    if (m_searchingOrders == searching)
        return;
    m_searchingOrders = searching;
    emit searchingOrdersChanged();
}

void OrderPolling::setPollProgress(int percent)
{
    if (m_pollProgress == percent)
        return;
    m_pollProgress = percent;
    emit pollProgressChanged();
}

void OrderPolling::setNewOrdersCount(int count)
{
    if (m_ctx.state.newOrdersCount == count)
        return;
    m_ctx.state.newOrdersCount = count;
    emit newOrdersCountChanged();
}

} // namespace zelmo
