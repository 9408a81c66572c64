/*
 * Keeps the typed name with its forbidden-character flag and hands the name to the registration
 * workflow on proceed.
 */
#include "ui/regnamingdevicecontroller.h"

#include "core/textforms.h"
#include "ui/appui.h"
#include "workflow/registration.h"

namespace zelmo {

void RegNamingDeviceController::setName(const QString &name)
{
    if (name == m_name)
        return;
    m_name = name;
    // Set before changed() goes out, because the name, the flag and canProceed are all re-read on
    // that one signal.
    m_specialCharacter = hasForbiddenNameCharacter(name);
    emit changed();
}

bool RegNamingDeviceController::canProceed() const
{
    return registration::nameAccepted(m_name);
}

void RegNamingDeviceController::proceed()
{
    if (ui())
        registration::submitName(context(), m_name);
}

void RegNamingDeviceController::back()
{
    if (ui() && context().navigator)
        context().navigator->pop();
}

} // namespace zelmo
