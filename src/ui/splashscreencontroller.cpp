#include "ui/splashscreencontroller.h"

#include "core/appstate.h"
#include "core/log.h"
#include "ui/appui.h"

namespace zelmo {

QString currentAppVersion()
{
    return QStringLiteral(ZELMO_VERSION "." ZELMO_BUILD_NUMBER);
}

QString SplashScreenController::splashMessage() const
{
    return ui() ? state().splashMessage : QString();
}

QString SplashScreenController::appVersion() const
{
    return ui() ? state().appVersion : QString();
}

void SplashScreenController::showStatus(const QString &message)
{
    state().splashMessage = message;
    emit changed();
}

void SplashScreenController::started()
{
    // The workstation is identified first; the rest of the start-up follows from here.
    showStatus(QStringLiteral("Aguarde..."));
    state().appVersion = currentAppVersion();
    consoleLine(QStringLiteral("Current App Version: ") + state().appVersion);
    emit changed();
}

} // namespace zelmo
