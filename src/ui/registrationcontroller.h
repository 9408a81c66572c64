#pragma once
// What the six registration screens share: the padding of their buttons, which is wider
// on a desktop than on a touch device.

#include "ui/pagecontroller.h"

namespace zelmo {

class RegistrationController : public zelmo::PageController {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(int buttonPadding READ buttonPadding NOTIFY changed)

public:
    using PageController::PageController;

    // The inner padding of a button: 18 when deviceType is "Desktop", 12 otherwise.
    int buttonPadding() const;
};

} // namespace zelmo
