#pragma once
// RegNotFound: this workstation is not registered. Shows its id, with a copy button, and
// starts the registration ("Cadastrar"). The screen has no way back.

#include "ui/copynotice.h"
#include "ui/registrationcontroller.h"

#include <QString>

namespace zelmo {

class RegNotFoundController : public zelmo::RegistrationController {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString deviceId READ deviceId NOTIFY changed)
    Q_PROPERTY(bool copied READ copied NOTIFY changed)

public:
    using RegistrationController::RegistrationController;

    QString deviceId() const;
    // The button says "Copiado" (and ignores clicks) for the copy notice after a copy.
    bool copied() const { return m_copy.shown(); }

    // "Copiar": deviceId onto the clipboard, at most once per copy notice.
    Q_INVOKABLE void copyDeviceId();
    // "Cadastrar": the naming screen slides in.
    Q_INVOKABLE void startRegistration();

private:
    CopyNotice m_copy;
};

} // namespace zelmo
