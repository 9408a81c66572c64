#pragma once
// The login screen: the operator's login, the device information panel with its copy
// button, the offline notice and the update entry.

#include "ui/copynotice.h"
#include "ui/pagecontroller.h"
#include "workflow/operatorlogin.h"

#include <QString>

namespace zelmo {

class LoginController : public zelmo::PageController {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool offline READ offline NOTIFY changed)
    Q_PROPERTY(QString codigoMM READ codigoMM NOTIFY changed)
    Q_PROPERTY(QString merchantName READ merchantName NOTIFY changed)
    Q_PROPERTY(QString serverAddress READ serverAddress NOTIFY changed)
    Q_PROPERTY(QString deviceId READ deviceId NOTIFY changed)
    Q_PROPERTY(QString appVersion READ appVersion NOTIFY changed)
    Q_PROPERTY(bool updateAvailable READ updateAvailable NOTIFY changed)
    Q_PROPERTY(QString availableVersion READ availableVersion NOTIFY changed)
    Q_PROPERTY(bool loggingIn READ loggingIn NOTIFY changed)
    Q_PROPERTY(bool deviceIdCopied READ deviceIdCopied NOTIFY changed)
    Q_PROPERTY(bool showDeviceInfo READ showDeviceInfo NOTIFY changed)
    Q_PROPERTY(bool passwordHidden READ passwordHidden NOTIFY changed)

public:
    explicit LoginController(QObject *parent = nullptr);

    // The app started without the maker's services (from the cache).
    bool offline() const;
    QString codigoMM() const;
    QString merchantName() const;
    QString serverAddress() const;
    QString deviceId() const;
    QString appVersion() const;
    bool updateAvailable() const;
    // The newest version, formatted ("1.0.3.6").
    QString availableVersion() const;
    bool loggingIn() const { return m_login.loggingIn(); }
    bool deviceIdCopied() const { return m_copy.shown(); }
    bool showDeviceInfo() const { return m_showDeviceInfo; }
    bool passwordHidden() const { return m_passwordHidden; }

    // "Acessar" or Enter in "Senha": logs in with the typed texts, unless a login runs.
    Q_INVOKABLE void login(const QString &code, const QString &password);
    Q_INVOKABLE void toggleDeviceInfo();
    Q_INVOKABLE void togglePasswordHidden();
    // Puts the device id on the clipboard; "Copiado" for the copy notice, during which
    // further clicks do nothing.
    Q_INVOKABLE void copyDeviceId();
    // The update entry: the update screen slides in from the right.
    Q_INVOKABLE void openUpdate();

private:
    OperatorLogin m_login;
    CopyNotice m_copy;
    bool m_showDeviceInfo = false;
    bool m_passwordHidden = true;
};

} // namespace zelmo
