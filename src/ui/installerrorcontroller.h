#pragma once
// The page shown instead of the start-up when the installation's settings file cannot be
// used: it says what is wrong and closes the app.

#include "ui/pagecontroller.h"

#include <QString>

namespace zelmo {

class InstallErrorController : public zelmo::PageController {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString message READ message WRITE setMessage NOTIFY changed)

public:
    using PageController::PageController;

    QString message() const { return m_message; }
    void setMessage(const QString &message);

    // "Fechar": ends the app.
    Q_INVOKABLE void close();

private:
    QString m_message;
};

} // namespace zelmo
