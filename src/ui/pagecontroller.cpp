#include "ui/pagecontroller.h"

#include "core/log.h"
#include "ui/appui.h"

namespace zelmo {

PageController::PageController(QObject *parent) : QObject(parent) {}

void PageController::classBegin()
{
    if (!m_ui)
        m_ui = AppUi::of(this);
    if (!m_ui)
        qCWarning(lcApp) << metaObject()->className() << "created outside the app's QML engine";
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
