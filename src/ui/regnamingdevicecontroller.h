#pragma once
// RegNamingDevice: the name the workstation will carry at the maker's services. A name
// with one of the forbidden characters is flagged ("Não use caracteres especiais.") and
// cannot go on; "Próximo" stores it in regDescription and opens the CNPJ screen.

#include "ui/registrationcontroller.h"

#include <QString>

namespace zelmo {

class RegNamingDeviceController : public zelmo::RegistrationController {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY changed)
    Q_PROPERTY(bool specialCharacter READ specialCharacter NOTIFY changed)
    Q_PROPERTY(bool canProceed READ canProceed NOTIFY changed)

public:
    using RegistrationController::RegistrationController;

    QString name() const { return m_name; }
    // The field's text, on every change.
    void setName(const QString &name);
    // The name holds a character a name may not use.
    bool specialCharacter() const { return m_specialCharacter; }
    // "Próximo" is enabled: the name is not blank and holds no forbidden character.
    bool canProceed() const;

    // "Próximo" (or Enter): regDescription <- the name; the CNPJ screen slides in.
    Q_INVOKABLE void proceed();
    // The back arrow (or Escape): back to RegNotFound.
    Q_INVOKABLE void back();

private:
    QString m_name;
    bool m_specialCharacter = false;
};

} // namespace zelmo
