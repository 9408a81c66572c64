/*
 * Chooses the button padding by device type; without ui() it is 12.
 */
#include "ui/registrationcontroller.h"

#include "core/appstate.h"

namespace zelmo {

int RegistrationController::buttonPadding() const
{
    return ui() && state().deviceType == QLatin1String("Desktop") ? 18 : 12;
}

} // namespace zelmo
