#include "ui/pagecontroller.h"

#include "ui/appui.h"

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

} // namespace zelmo
