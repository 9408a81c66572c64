/*
 * Connects the start-up page to its sequence and keeps a single sequence current. The current
 * screen is held in one function-local static; a page that starts marks the one before it as
 * replaced, then registers itself and runs getInitialConfig.
 */
#include "ui/splashscreencontroller.h"

#include "core/appstate.h"
#include "ui/appui.h"

#include <QPointer>

namespace zelmo {

namespace {

// The start-up screen whose sequence runs now.
QPointer<StartupScreen> &currentStartupScreen()
{
    // A QPointer becomes null when its screen is destroyed, so a closed page leaves no dangling
    // pointer.
    static QPointer<StartupScreen> screen;
    return screen;
}

} // namespace

QString currentAppVersion()
{
    return Functions::getCurrentAppVersion();
}

SplashScreenController::SplashScreenController(QObject *parent)
    : PageController(parent)
{
    connect(&m_screen, &StartupScreen::statusChanged, this, &PageController::changed);
}

SplashScreenController::~SplashScreenController()
{
    // Covers a page destroyed without leave() having been called.
    m_screen.markReplaced();
}

QString SplashScreenController::splashMessage() const
{
    return ui() ? state().splashMessage : QString();
}

QString SplashScreenController::appVersion() const
{
    return ui() ? state().appVersion : QString();
}

void SplashScreenController::leave()
{
    m_screen.markReplaced();
}

void SplashScreenController::started()
{
    // The comparison keeps a page that is already current from marking itself as replaced.
    if (QPointer<StartupScreen> &current = currentStartupScreen(); current && current != &m_screen)
        current->markReplaced();
    currentStartupScreen() = &m_screen;
    getInitialConfig(context(), &m_screen);
}

} // namespace zelmo
