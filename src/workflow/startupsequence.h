#pragma once
// The start-up sequence: identifies the workstation, asks the maker's services whether it is
// registered and where the local server is (or takes that from the offline cache when they do
// not answer), loads the device settings, finds the local server and checks its version, loads
// the reference data, signs in to iFood and reads the shop, and ends on the login screen, a
// registration screen or an error page that names the failed step.
//
// App-state fields written here: splashMessage, installerPath, deviceId, appVersion,
// serverAddress (and cloudOnline, cleared before the version request so that only this start's
// answer decides between the online and the offline start). Everything else is written by the
// operations it calls.

#include "core/context.h"

#include <QObject>
#include <QPointer>

namespace zelmo {

// The start-up screen as its sequence sees it: the screen redraws on statusChanged(), and once
// it has been replaced (by "Tentar Novamente", a registration screen, a new start) the sequence
// stops at its next step and touches nothing more. A destroyed screen counts as replaced.
class StartupScreen : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    bool isReplaced() const { return m_replaced; }
    void markReplaced() { m_replaced = true; }

signals:
    void statusChanged();

private:
    bool m_replaced = false;
};

// Where a start-up ended.
enum class StartupEnd {
    Login,             // the login screen replaced every page
    PreRegistered,     // the pre-registration screen replaced every page
    NotRegistered,     // the registration's first screen opened on top
    ErrorPage,         // an error page names the failed step (this sequence's or an operation's own)
    SettingsWarning,   // the device settings could not be read; the warning was closed
    Replaced,          // the start-up screen went away before the sequence ended
};

// Status lines, in the order in which they appear.
namespace startup {
inline const QString waitStatus = QStringLiteral("Aguarde...");
inline const QString versionStatus = QStringLiteral("Buscando dados da versão...");
inline const QString deviceStatus = QStringLiteral("Verificando dispositivo...");
inline const QString authStatus = QStringLiteral("Buscando dados de autenticação...");
inline const QString serverConfigStatus = QStringLiteral("Buscando configurações do servidor local...");
inline const QString ifoodStatus = QStringLiteral("Buscando dados do iFood...");
inline const QString settingsStatus = QStringLiteral("Buscando configurações Locais do dispositivo...");
inline const QString connectionStatus = QStringLiteral("Verificando conexão com o servidor local...");
inline const QString localDataStatus = QStringLiteral("Buscando dados locais...");

// The warning when the device settings cannot be read; the store's error follows it.
inline const QString settingsReadWarning = QStringLiteral("Falha ao ler o arquivo. Error: ");
} // namespace startup

// The app's own version: version + "." + build number ("1.0.0.7").
namespace Functions {
QString getCurrentAppVersion();
} // namespace Functions

// Reads the machine id (braces removed) into deviceId; empty when the platform has none.
void _getWindowsId(Context &ctx);

// Shows the device-settings status line and loads the device settings; the store's error
// text when they cannot be read, empty on success.
QString readLocalDate(Context &ctx, StartupScreen &screen);

// The whole sequence, on the given start-up screen. The screen's owner starts it without
// waiting for it; the result says where it ended (for tests and diagnostics).
QCoro::Task<StartupEnd> getInitialConfig(Context &ctx, QPointer<StartupScreen> screen);

} // namespace zelmo
