#pragma once
// RegSuccess: the registration was created and waits for its activation in the back
// office. "Reiniciar" starts the app again; "Clique aqui" opens the maker's product page,
// where the help on activating a workstation is. The screen has no way back.

#include "ui/registrationcontroller.h"

namespace zelmo {

class RegSuccessController : public zelmo::RegistrationController {
    Q_OBJECT
    QML_ELEMENT

public:
    using RegistrationController::RegistrationController;

    // "Reiniciar": a new start-up screen replaces every page.
    Q_INVOKABLE void restart();
    // "Clique aqui": the product page (productPageUrl) in the browser.
    Q_INVOKABLE void openHelp();
};

} // namespace zelmo
