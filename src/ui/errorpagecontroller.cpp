#include "ui/errorpagecontroller.h"

#include "core/appstate.h"
#include "core/pagenames.h"
#include "ui/appui.h"

namespace zelmo {

void ErrorPageController::setTitle(const QString &title)
{
    if (title == m_title)
        return;
    m_title = title;
    emit changed();
}

void ErrorPageController::setMessage(const QString &message)
{
    if (message == m_message)
        return;
    m_message = message;
    emit changed();
}

QString ErrorPageController::deviceId() const
{
    return ui() ? state().deviceId : QString();
}

bool ErrorPageController::appVersionKnown() const
{
    return ui() && !state().appVersion.isEmpty();
}

QString ErrorPageController::appVersionText() const
{
    return appVersionKnown() ? state().appVersion : QStringLiteral("Não disponível");
}

void ErrorPageController::copyDeviceId()
{
    if (ui())
        m_copy.copy(this, context().clipboard, state().deviceId, [this] { emit changed(); });
}

void ErrorPageController::retry()
{
    if (ui() && context().navigator)
        context().navigator->replaceAll(Page{pages::splashScreen, {}});
}

} // namespace zelmo
