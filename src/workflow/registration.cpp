/*
 * Carries a workstation through its registration: the device name goes into regDescription, a CNPJ
 * then fills the other registration fields, and the cloud login and the registration request
 * follow. submitName and sendRegister test their input before they change any state. Page changes
 * go through ctx.navigator and are skipped when it is null.
 */
#include "workflow/registration.h"

#include "core/pagenames.h"
#include "core/textforms.h"
#include "maker/kxapitoken.h"
#include "maker/registerdevice.h"

namespace zelmo::registration {

QString failureMessage()
{
    return QStringLiteral("Houve um problema ao tentar cadastrar o seu dispositivo, tente novamente, caso o problema "
                          "persista, entre em contato com o nosso suporte técnico.");
}

bool nameAccepted(const QString &name)
{
    // The blank test trims the name, while the forbidden-character test gets it as typed.
    return !name.trimmed().isEmpty() && !hasForbiddenNameCharacter(name);
}

void openNaming(Context &ctx)
{
    if (ctx.navigator)
        ctx.navigator->push(Page{pages::regNamingDevice, {}}, Navigator::Transition::SlideFromRight);
}

bool submitName(Context &ctx, const QString &name)
{
    if (!nameAccepted(name))
        return false;
    ctx.state.regDescription = name.trimmed();
    if (ctx.navigator)
        ctx.navigator->push(Page{pages::regByCnpj, {}}, Navigator::Transition::SlideFromRight);
    return true;
}

QCoro::Task<void> sendRegister(Context &ctx, QString cnpjText, QPointer<QObject> screen)
{
    if (!cnpjValid(cnpjText))
        co_return;
    AppState &s = ctx.state;
    s.regCNPJ = digitsOnly(cnpjText);   // the 14 digits that passed the check
    s.regToken = s.deviceId;
    s.regOperatingSystem = QStringLiteral("Windows");

    Dialogs *dialogs = ctx.dialogs;
    if (dialogs)
        dialogs->openOverlay(Dialogs::Overlay::FullScreenLoading);
    const bool loggedIn = co_await KxApiToken::request(ctx);
    // A failed login does not end the flow: after its error page the overlay opens again and the
    // registration is still sent, provided the screen exists.
    if (!loggedIn) {
        // The login's error page must not open under the overlay, where nobody sees it.
        if (dialogs)
            dialogs->closeOverlay();
        co_await KxApiToken::showLoginFailure(ctx);
        if (!screen)
            co_return;
        if (dialogs)
            dialogs->openOverlay(Dialogs::Overlay::FullScreenLoading);
    }
    const bool registered = co_await registerDevice(ctx);
    // Closed before the screen is checked, because a page that went away during the wait must not
    // leave the overlay open.
    if (dialogs)
        dialogs->closeOverlay();
    if (!screen || !ctx.navigator)
        co_return;
    if (registered)
        ctx.navigator->push(Page{pages::regSuccess, {}}, Navigator::Transition::SlideFromRight);
    else
        ctx.navigator->push(Page{pages::regFailed, {{QStringLiteral("message"), failureMessage()}}},
                            Navigator::Transition::SlideFromRight);
}

void restartStartUp(Context &ctx)
{
    if (ctx.navigator)
        ctx.navigator->replaceAll(Page{pages::splashScreen, {}});
}

void restartRegistration(Context &ctx)
{
    if (ctx.navigator)
        ctx.navigator->replaceAll(Page{pages::regNotFound, {}});
}

} // namespace zelmo::registration
