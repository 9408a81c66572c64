/*
 * Reads the pending record from the app state, with a placeholder for blank values.
 */
#include "ui/regpreregisteredcontroller.h"

#include "core/appstate.h"
#include "ui/appui.h"
#include "workflow/registration.h"

namespace zelmo {

namespace {

QString shown(const QString &value)
{
    // Trimming serves the test only: a value of two spaces gives the placeholder, while " 12 "
    // comes back with its spaces.
    return value.trimmed().isEmpty() ? QStringLiteral("Não informado") : value;
}

} // namespace

QString RegPreRegisteredController::cnpj() const
{
    return ui() ? shown(state().regCNPJ) : QString();
}

QString RegPreRegisteredController::description() const
{
    return ui() ? shown(state().regDescription) : QString();
}

QString RegPreRegisteredController::token() const
{
    return ui() ? shown(state().regToken) : QString();
}

void RegPreRegisteredController::restart()
{
    if (ui())
        registration::restartStartUp(context());
}

} // namespace zelmo
