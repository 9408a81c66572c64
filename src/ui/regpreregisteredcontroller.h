#pragma once
// RegPreRegistered: this workstation is registered but its registration still waits for
// activation. Shows the pending record (the shop's CNPJ, the workstation's name and id)
// and "Reiniciar". No way back.

#include "ui/registrationcontroller.h"

#include <QString>

namespace zelmo {

class RegPreRegisteredController : public zelmo::RegistrationController {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString cnpj READ cnpj NOTIFY changed)
    Q_PROPERTY(QString description READ description NOTIFY changed)
    Q_PROPERTY(QString token READ token NOTIFY changed)

public:
    using RegistrationController::RegistrationController;

    // The pending record's values: regCNPJ, regDescription, regToken. A value that the
    // registry left empty reads "Não informado".
    QString cnpj() const;
    QString description() const;
    QString token() const;

    // "Reiniciar": a new start-up screen replaces every page.
    Q_INVOKABLE void restart();
};

} // namespace zelmo
