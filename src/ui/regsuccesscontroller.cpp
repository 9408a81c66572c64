/*
 * Passes the restart to the registration workflow and the help link to the desktop launcher, each
 * only with ui().
 */
#include "ui/regsuccesscontroller.h"

#include "ui/appui.h"
#include "ui/desktoplauncher.h"
#include "workflow/registration.h"

namespace zelmo {

void RegSuccessController::restart()
{
    if (ui())
        registration::restartStartUp(context());
}

void RegSuccessController::openHelp()
{
    if (ui())
        launchExternalLink(context());
}

} // namespace zelmo
