#pragma once
// The full-screen error page on which the start-up and the maker-service requests end:
// title, message, the device id with its copy button, the app version and a new start.

#include "ui/copynotice.h"
#include "ui/pagecontroller.h"

#include <QString>
#include <chrono>

namespace zelmo {

class ErrorPageController : public zelmo::PageController {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY changed)
    Q_PROPERTY(QString message READ message WRITE setMessage NOTIFY changed)
    Q_PROPERTY(QString deviceId READ deviceId NOTIFY changed)
    Q_PROPERTY(QString appVersionText READ appVersionText NOTIFY changed)
    Q_PROPERTY(bool appVersionKnown READ appVersionKnown NOTIFY changed)
    Q_PROPERTY(bool copied READ copied NOTIFY changed)

public:
    // How long the copy button says "Copiado" (and ignores clicks), as every copy button.
    static constexpr std::chrono::milliseconds copyNotice = zelmo::copyNotice;

    using PageController::PageController;

    QString title() const { return m_title; }
    void setTitle(const QString &title);
    QString message() const { return m_message; }
    void setMessage(const QString &message);
    QString deviceId() const;
    // The app version, or "Não disponível" while it is not known.
    QString appVersionText() const;
    bool appVersionKnown() const;
    bool copied() const { return m_copy.shown(); }

    // Puts the device id on the clipboard, at most once per copy notice.
    Q_INVOKABLE void copyDeviceId();
    // "Tentar Novamente": a new start-up screen replaces every page.
    Q_INVOKABLE void retry();

private:
    QString m_title;
    QString m_message;
    CopyNotice m_copy;
};

} // namespace zelmo
