/*
 * Hands the retry to the registration workflow, and does nothing without ui().
 */
#include "ui/regfailedcontroller.h"

#include "ui/appui.h"
#include "workflow/registration.h"

namespace zelmo {

void RegFailedController::retry()
{
    if (ui())
        registration::restartRegistration(context());
}

} // namespace zelmo
