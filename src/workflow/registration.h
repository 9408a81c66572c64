#pragma once
// Registering an unregistered workstation under the shop's CNPJ: the steps behind the
// buttons of the registration screens. The screens stack in the flow's order (start-up,
// RegNotFound, RegNamingDevice, RegByCNPJPage, then RegSuccess or RegFailed); a pending
// registration waits for its activation in the maker's back office, and the next start-up
// finds it (RegPreRegistered while pending, the login once active).

#include "core/context.h"

#include <QObject>
#include <QPointer>
#include <QString>

namespace zelmo::registration {

// RegFailed's message when the cloud did not create the registration.
QString failureMessage();

// "Próximo" is offered for a name that is neither blank nor holds a forbidden character.
bool nameAccepted(const QString &name);

// RegNotFound "Cadastrar": the naming screen slides in.
void openNaming(Context &ctx);

// RegNamingDevice "Próximo": the name (without surrounding blanks) becomes regDescription
// and the CNPJ screen slides in. False, and nothing changes, for a name not accepted.
bool submitName(Context &ctx, const QString &name);

// RegByCNPJPage "Enviar Cadastro": regCNPJ <- the CNPJ's 14 digits, regToken <-
// deviceId, regOperatingSystem <- "Windows"; under the full-screen waiting overlay, logs
// in to the cloud API and sends the registration; then RegSuccess slides in, or RegFailed
// with failureMessage(). A failed login closes the overlay first so that its error page
// is seen. Nothing is sent for a CNPJ that fails the check-digit rule. Once `screen` is
// gone (its page was replaced while waiting) the flow stops without opening a page.
QCoro::Task<void> sendRegister(Context &ctx, QString cnpjText, QPointer<QObject> screen);

// RegSuccess / RegPreRegistered "Reiniciar": a new start-up screen replaces every page.
void restartStartUp(Context &ctx);

// RegFailed "Tentar novamente": RegNotFound replaces every page.
void restartRegistration(Context &ctx);

} // namespace zelmo::registration
