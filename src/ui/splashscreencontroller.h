#pragma once
// The start-up screen: the status line and the app version under the logo, while the
// start-up sequence runs on it.

#include "ui/pagecontroller.h"
#include "workflow/startupsequence.h"

#include <QString>

namespace zelmo {

// The app's own version: version + "." + build number ("1.0.0.7").
QString currentAppVersion();

class SplashScreenController : public zelmo::PageController {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString splashMessage READ splashMessage NOTIFY changed)
    Q_PROPERTY(QString appVersion READ appVersion NOTIFY changed)

public:
    explicit SplashScreenController(QObject *parent = nullptr);
    ~SplashScreenController() override;

    QString splashMessage() const;
    QString appVersion() const;

    // The page left the page stack: its sequence goes no further.
    Q_INVOKABLE void leave();

protected:
    // Starts the start-up sequence (without waiting for it). A newer start-up screen
    // replaces this one: the newest screen's sequence is the only one that goes on.
    void started() override;

private:
    StartupScreen m_screen;
};

} // namespace zelmo
