#pragma once
// RegFailed: the registration could not be created; shows why. "Tentar novamente" starts
// the registration over at RegNotFound, with nothing below it. No way back.

#include "ui/registrationcontroller.h"

#include <QString>

namespace zelmo {

class RegFailedController : public zelmo::RegistrationController {
    Q_OBJECT
    QML_ELEMENT

public:
    using RegistrationController::RegistrationController;

    // "Tentar novamente": RegNotFound replaces every page.
    Q_INVOKABLE void retry();
};

} // namespace zelmo
