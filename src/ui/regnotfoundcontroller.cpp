/*
 * Shows the device id, copies it through the context's clipboard and opens the naming step.
 */
#include "ui/regnotfoundcontroller.h"

#include "core/appstate.h"
#include "ui/appui.h"
#include "workflow/registration.h"

namespace zelmo {

QString RegNotFoundController::deviceId() const
{
    return ui() ? state().deviceId : QString();
}

void RegNotFoundController::copyDeviceId()
{
    // The callback lets the copy notice have the copied property read again.
    if (ui())
        m_copy.copy(this, context().clipboard, state().deviceId, [this] { emit changed(); });
}

void RegNotFoundController::startRegistration()
{
    if (ui())
        registration::openNaming(context());
}

} // namespace zelmo
