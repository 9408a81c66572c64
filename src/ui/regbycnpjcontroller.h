#pragma once
// RegByCNPJPage: the shop's CNPJ, typed into a masked field ("00.000.000/0000-00"), checked
// by its check digits once complete, and "Enviar Cadastro", which registers the workstation
// under it (registration::sendRegister) and ends on RegSuccess or RegFailed.

#include "ui/registrationcontroller.h"

#include <QString>

namespace zelmo {

class RegByCnpjController : public zelmo::RegistrationController {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString deviceName READ deviceName NOTIFY changed)
    Q_PROPERTY(QString cnpjText READ cnpjText WRITE setCnpjText NOTIFY changed)
    Q_PROPERTY(CnpjState cnpjState READ cnpjState NOTIFY changed)
    Q_PROPERTY(bool canSend READ canSend NOTIFY changed)

public:
    enum CnpjState { Incomplete, Valid, Invalid };
    Q_ENUM(CnpjState)

    using RegistrationController::RegistrationController;

    // regDescription as it was when the screen opened.
    QString deviceName() const { return m_deviceName; }
    // The CNPJ as the field shows it: its digits under the mask, as far as they go.
    QString cnpjText() const { return m_cnpj; }
    // The field's text on every change. Only digits count; a 15th digit is refused and
    // the text stays as it was.
    void setCnpjText(const QString &text);
    CnpjState cnpjState() const { return m_state; }
    // "Enviar Cadastro" is enabled: the CNPJ is complete and valid, and none is being sent.
    bool canSend() const { return m_state == Valid && !m_sending; }

    // Where the cursor goes in cnpjText so that `digits` digits stand before it.
    Q_INVOKABLE int cursorAfterDigits(int digits) const;
    // "Enviar Cadastro" (or Enter): registers the workstation under this CNPJ.
    Q_INVOKABLE void send();
    // The back arrow (or Escape): back to RegNamingDevice.
    Q_INVOKABLE void back();

protected:
    void started() override;

private:
    QString m_deviceName;
    QString m_cnpj;
    CnpjState m_state = Incomplete;
    bool m_sending = false;
};

} // namespace zelmo
