/*
 * Feeds the error page its texts from its own fields and the app state, and restarts the app's
 * start-up from it. Readers of the state ask ui() first and give a fallback until the page has
 * one.
 */
#include "ui/errorpagecontroller.h"

#include "core/appstate.h"
#include "core/pagenames.h"
#include "ui/appui.h"

namespace zelmo {

void ErrorPageController::setTitle(const QString &title)
{
    // An unchanged text sends no signal, so bindings are not evaluated again for nothing.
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
    if (m_copied || !ui())
        return;
    if (context().clipboard)
        context().clipboard->setText(state().deviceId);
    m_copied = true;
    emit changed();
    after(copyNotice, [this] {
        m_copied = false;
        emit changed();
    });
}

void ErrorPageController::retry()
{
    // Every page is replaced, this one included, so nothing may follow this call that needs the
    // page.
    if (ui() && context().navigator)
        context().navigator->replaceAll(Page{pages::splashScreen, {}});
}

} // namespace zelmo
