/*
 * Builds the application's context from installation settings and a mix of real and fake ports,
 * then hands it to the QML harness that opens the window.
 */
#include "support/inprocessapp.h"

#include "core/installsettings.h"
#include "localserver/gravalog.h"
#include "support/qmlharness.h"
#include "ui/networkdownloader.h"
#include "ui/systemmachineid.h"

namespace zelmo::test {

InProcessApp::InProcessApp(const QString &configFile, double timeScale)
{
    state.deviceType = QStringLiteral("Desktop");
    // Comes before the downloader is created, which takes its TLS configuration from `http`; an
    // error is kept for open() to pass on.
    m_settingsError = applyInstallSettings(configFile, state, http);
    http.setTimeScale(timeScale);
    m_remoteLog = std::make_unique<GravaLog>(state, http);
    m_machineId = std::make_unique<SystemMachineId>();
    m_downloader = std::make_unique<NetworkDownloader>(http.tlsConfiguration());
    ctx.preferences = &preferences;
    ctx.credentials = &credentials;
    ctx.remoteLog = m_remoteLog.get();
    ctx.clipboard = &clipboard;
    ctx.launcher = &launcher;
    ctx.machineId = m_machineId.get();
    ctx.alarm = &alarm;
    ctx.downloader = m_downloader.get();
    // Built last, once every port in `ctx` is set.
    m_qml = std::make_unique<QmlHarness>(ctx);
}

InProcessApp::~InProcessApp()
{
    // The window and its pages go before the context they use.
    m_qml.reset();
}

bool InProcessApp::open()
{
    return m_qml->openApp(m_settingsError);
}

} // namespace zelmo::test
