/*
 * Links a page to the app UI, starts its work once QML has set its properties, and runs delayed
 * work that is dropped if the page is gone.
 */
#include "ui/pagecontroller.h"

#include "ui/appui.h"

#include <QCoro/QCoroTimer>
#include <QTimer>

namespace zelmo {

PageController::PageController(QObject *parent) : QObject(parent) {}

AppUi *PageController::ui() const
{
    return m_ui;
}

void PageController::setUi(AppUi *ui)
{
    if (ui == m_ui)
        return;
    m_ui = ui;
    emit uiChanged();
    emit changed();
}

void PageController::componentComplete()
{
    if (m_ui)
        started();
}

Context &PageController::context() const
{
    return m_ui->context();
}

AppState &PageController::state() const
{
    return m_ui->context().state;
}

void PageController::after(std::chrono::milliseconds delay, std::function<void()> done)
{
    // The lambda captures nothing: its arguments live in the coroutine frame, so they outlast this
    // call and the temporary lambda.
    [](QPointer<PageController> self, std::chrono::milliseconds delay, std::function<void()> done) -> QCoro::Task<void> {
        QTimer timer;
        timer.setTimerType(Qt::PreciseTimer);
        timer.setSingleShot(true);
        timer.start(delay);
        co_await timer;
        if (self)
            done();
    }(this, delay, std::move(done));
}

} // namespace zelmo
