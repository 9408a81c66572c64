#include "ui/mainhomecontroller.h"

#include "core/appstate.h"
#include "core/localfiles.h"
#include "core/pagenames.h"
#include "core/processmemory.h"
#include "core/textforms.h"
#include "maker/appversion.h"
#include "ui/appui.h"
#include "workflow/orderpolling.h"

#include <QCoro/QCoroTimer>
#include <QPointer>
#include <QTimer>
#include <algorithm>

// Coroutines here await only named values (g++ 12 destroys temporaries of a co_await
// expression twice) and check the controller after every co_await.

namespace zelmo {

MainHomeController::MainHomeController(QObject *parent) : PageController(parent) {}

MainHomeController::~MainHomeController() = default;

void MainHomeController::started()
{
    connect(&ui()->myApp(), &MyApp::changed, this, &MainHomeController::changed);
    m_polling = std::make_unique<OrderPolling>(context());
    OrderPolling *loop = m_polling.get();
    for (auto signal : {&OrderPolling::searchingOrdersChanged, &OrderPolling::pollProgressChanged,
                        &OrderPolling::newOrdersCountChanged})
        connect(loop, signal, this, &MainHomeController::changed);
    connect(loop, &OrderPolling::changed, this, &MainHomeController::followNewOrders);
    connect(loop, &OrderPolling::countdownChanged, this, &MainHomeController::ticked);
    // The heap's free pages go back to the system after each poll: on the next turn of the
    // event loop (a poll that found nothing new frees all it read by then, and otherwise
    // held about 0.5 MiB until the next return), and again once the tabs show the new lists
    // (the hidden ones reload on later turns, the shown one makes its cards over a few
    // frames) and the lists they replaced are freed. Each return takes under a millisecond.
    connect(loop, &OrderPolling::pollFinished, this, [this] {
        QTimer::singleShot(0, this, &returnFreeHeapPages);
        QTimer::singleShot(heapReturnDelay, this, &returnFreeHeapPages);
        QTimer::singleShot(heapReturnAgainDelay, this, &returnFreeHeapPages);
    });
    loop->init();
}

void MainHomeController::followNewOrders()
{
    QSet<QString> waiting;
    for (const OrderBase &order : state().marketPlaceData.acceptedOrders)
        if (order.order_status == QLatin1String("PLC"))
            waiting.insert(order.order_id);
    const bool arrived = !(waiting - m_waitingOrders).isEmpty();
    m_waitingOrders = waiting;
    emit changed();
    if (arrived)
        emit newOrderArrived();
}

void MainHomeController::changePage(int tab)
{
    const int next = std::clamp(tab, 0, 3);
    if (next == m_currentTab)
        return;
    m_currentTab = next;
    emit changed();
}

MainHomeController::ShopStatus MainHomeController::shopStatus() const
{
    if (!ui() || !state().merchantOpen)
        return StatusUnknown;
    return *state().merchantOpen ? ShopOpen : ShopClosed;
}

int MainHomeController::newOrdersCount() const
{
    return ui() ? state().newOrdersCount : 0;
}

bool MainHomeController::searchingOrders() const
{
    return m_polling && m_polling->searchingOrders();
}

int MainHomeController::pollProgress() const
{
    return m_polling ? std::clamp(m_polling->pollProgress(), 0, 100) : 0;
}

double MainHomeController::logoScale() const
{
    return ui() && state().screenHeight > 640 ? 2.0 : 2.5;
}

double MainHomeController::menuWidth() const
{
    return ui() && state().screenWidth > 500 ? 350 : 300;
}

QString MainHomeController::merchantName() const
{
    return ui() ? state().merchantName : QString();
}

QString MainHomeController::cnpjText() const
{
    return ui() ? formatCnpj(state().clienteCNPJ) : QString();
}

QString MainHomeController::deviceId() const
{
    return ui() ? state().deviceId : QString();
}

QString MainHomeController::operatorName() const
{
    return ui() ? state().operatorName : QString();
}

QString MainHomeController::printerName() const
{
    return ui() ? state().selectedPrinterName.value_or(QString()) : QString();
}

QString MainHomeController::appVersion() const
{
    return ui() ? state().appVersion : QString();
}

bool MainHomeController::updateAvailable() const
{
    return ui() && state().updateAvailable;
}

QString MainHomeController::serverVersion() const
{
    return ui() ? state().formatedServerAppVersion.value_or(QString()) : QString();
}

bool MainHomeController::smartPhone() const
{
    return ui() && state().deviceType == QLatin1String("SmartPhone");
}

// --- Side menu ---------------------------------------------------------------------------

void MainHomeController::copyDeviceId()
{
    if (!ui())
        return;
    if (context().clipboard)
        context().clipboard->setText(state().deviceId);
    if (m_deviceIdCopied)
        return;
    m_deviceIdCopied = true;
    emit changed();
    after(copyNotice, [this] {
        m_deviceIdCopied = false;
        emit changed();
    });
}

void MainHomeController::logout()
{
    if (!ui())
        return;
    MarketPlaceData &lists = state().marketPlaceData;
    lists.acceptedOrders = {};
    lists.preparingOrders = {};
    lists.deliveredOrders = {};
    lists.finishedOrders = {};
    lists.lastLocalRead = {};
    // The loop ends here: no countdown, no alarm, a running poll touches nothing more.
    m_polling.reset();
    m_waitingOrders.clear();
    emit changed();
    if (context().navigator)
        context().navigator->replaceAll(Page{pages::login, {}}, Navigator::Transition::Default);
}

QCoro::Task<QVariant> MainHomeController::openAfterMenu(Page page, bool slideFromRight)
{
    QPointer<MainHomeController> self(this);
    co_await QCoro::sleepFor(menuCloseDelay);
    if (!self || !ui() || !context().navigator)
        co_return QVariant();
    const auto transition = slideFromRight ? Navigator::Transition::SlideFromRight : Navigator::Transition::SlideFromLeft;
    Navigator *navigator = context().navigator;
    QVariant result = co_await navigator->pushForResult(std::move(page), transition);
    co_return result;
}

void MainHomeController::openPrinters()
{
    [](QPointer<MainHomeController> self) -> QCoro::Task<void> {
        Page page{pages::printers, {}};
        const QVariant choice = co_await self->openAfterMenu(std::move(page));
        // Leaving the printers screen by its back action chooses nothing: nothing is saved.
        if (!self || !self->ui() || !choice.isValid() || choice.isNull())
            co_return;
        if (self->context().preferences)
            LocalFiles::saveLocalData(*self->context().preferences, self->state());
        emit self->changed();
    }(this);
}

void MainHomeController::openCatalog()
{
    [](QPointer<MainHomeController> self) -> QCoro::Task<void> {
        Page page{pages::products, {}};
        const QVariant ignored = co_await self->openAfterMenu(std::move(page));
        Q_UNUSED(ignored);
    }(this);
}

void MainHomeController::openSettings()
{
    // The settings screen asks the alarm player itself whether an audio output exists.
    [](QPointer<MainHomeController> self) -> QCoro::Task<void> {
        Page page{pages::settings, {}};
        const QVariant ignored = co_await self->openAfterMenu(std::move(page));
        Q_UNUSED(ignored);
        if (self)
            emit self->changed();
    }(this);
}

void MainHomeController::checkForUpdate()
{
    if (m_checkingUpdate || !ui())
        return;
    m_checkingUpdate = true;
    emit changed();
    [](QPointer<MainHomeController> self, Context &ctx) -> QCoro::Task<void> {
        co_await reqServerAppVersion(ctx);
        if (!self)
            co_return;
        self->m_checkingUpdate = false;
        emit self->changed();
    }(this, context());
}

void MainHomeController::openUpdate()
{
    [](QPointer<MainHomeController> self) -> QCoro::Task<void> {
        co_await QCoro::sleepFor(menuCloseDelay);
        if (!self || !self->ui() || !self->context().navigator)
            co_return;
        if (self->m_polling)
            self->m_polling->controllTimer(QStringLiteral("pause"));
        Navigator *navigator = self->context().navigator;
        Page page{pages::update, {}};
        const QVariant ignored = co_await navigator->pushForResult(std::move(page), Navigator::Transition::SlideFromRight);
        Q_UNUSED(ignored);
        if (self && self->m_polling)
            self->m_polling->controllTimer(QStringLiteral("start"));
    }(this);
}

QString formatCnpj(const QString &cnpj)
{
    // Twelve letters or digits (the new alphanumeric CNPJs) and two check digits.
    if (cnpj.size() != 14 || !everyCharacter(QStringView(cnpj).first(12), isAsciiLetterOrDigit)
        || !everyCharacter(QStringView(cnpj).sliced(12), isAsciiDigit))
        return cnpj;
    return QStringLiteral("%1.%2.%3/%4-%5")
        .arg(cnpj.first(2), cnpj.sliced(2, 3), cnpj.sliced(5, 3), cnpj.sliced(8, 4), cnpj.sliced(12));
}

} // namespace zelmo
