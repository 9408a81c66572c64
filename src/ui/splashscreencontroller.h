#pragma once
// The start-up screen: the status line and the app version under the logo.

#include "ui/pagecontroller.h"

#include <QString>

namespace zelmo {

// The app's own version: version + "." + build number ("1.0.0.7").
QString currentAppVersion();

class SplashScreenController : public PageController {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString splashMessage READ splashMessage NOTIFY changed)
    Q_PROPERTY(QString appVersion READ appVersion NOTIFY changed)

public:
    using PageController::PageController;

    QString splashMessage() const;
    QString appVersion() const;

    // Shows the status line that the start-up has reached.
    void showStatus(const QString &message);

protected:
    void started() override;
};

} // namespace zelmo
