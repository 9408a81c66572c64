/*
 * Feeds the login page from the shared app state and passes its actions on: the typed texts to
 * m_login, the device id to m_copy, the update entry to the navigator. The state is read afresh on
 * every getter call, so a binding catches up once changed is emitted. Until ui() is set, the state
 * getters return false or an empty text and those three actions do nothing.
 */
#include "ui/logincontroller.h"

#include "core/appstate.h"
#include "core/pagenames.h"
#include "ui/appui.h"

namespace zelmo {

LoginController::LoginController(QObject *parent)
    : PageController(parent)
{
    // Passes a change in m_login on as the signal loggingIn is bound to; without it the page would
    // keep showing the old value.
    connect(&m_login, &OperatorLogin::changed, this, &PageController::changed);
}

bool LoginController::offline() const
{
    return ui() && !state().cloudOnline;
}

QString LoginController::codigoMM() const
{
    return ui() ? state().codigoMM : QString();
}

QString LoginController::merchantName() const
{
    return ui() ? state().merchantName : QString();
}

QString LoginController::serverAddress() const
{
    return ui() ? state().serverAddress : QString();
}

QString LoginController::deviceId() const
{
    return ui() ? state().deviceId : QString();
}

QString LoginController::appVersion() const
{
    return ui() ? state().appVersion : QString();
}

bool LoginController::updateAvailable() const
{
    return ui() && state().updateAvailable;
}

QString LoginController::availableVersion() const
{
    // An unset version reads as an empty text.
    return ui() ? state().formatedServerAppVersion.value_or(QString()) : QString();
}

void LoginController::login(const QString &code, const QString &password)
{
    if (!ui())
        return;
    m_login.login(context(), code, password);
}

void LoginController::toggleDeviceInfo()
{
    m_showDeviceInfo = !m_showDeviceInfo;
    emit changed();
}

void LoginController::togglePasswordHidden()
{
    m_passwordHidden = !m_passwordHidden;
    emit changed();
}

void LoginController::copyDeviceId()
{
    if (ui())
        m_copy.copy(this, context().clipboard, state().deviceId, [this] { emit changed(); });
}

void LoginController::openUpdate()
{
    if (ui() && context().navigator)
        context().navigator->push(Page{pages::update, {}}, Navigator::Transition::SlideFromRight);
}

} // namespace zelmo
