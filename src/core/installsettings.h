#pragma once
// The settings supplied with an installation: where the outside services are and the
// app's own accounts at them. Read once at start from an ini file, section [settings].

#include <QString>
#include <QStringList>

namespace zelmo {

struct AppState;
class Http;

struct InstallSettings {
    QString ifoodApiHost;
    QString ifoodClientId;
    QString ifoodClientSecret;
    QString ifoodGrantType;
    QString registryServerUrl;
    QString cloudApiUrl;
    QString cloudLoginEmail;
    QString cloudLoginPassword;
    QString installerUrl;
    QString productPageUrl;
    QString serverClass = QStringLiteral("TZelmoFood");
    QString trustedCaFile;   // optional PEM file of extra trusted CAs for HTTPS
};

struct InstallSettingsLoad {
    InstallSettings settings;
    QString error;   // empty when the file was read and every required key was there
    bool ok() const { return error.isEmpty(); }
};

// The file next to the executable when no --config is given.
QString defaultInstallSettingsPath();

// Reads the file; names the missing keys or the unreadable file in `error`.
InstallSettingsLoad loadInstallSettings(const QString &path);

// The start of every run of the app (with a window or --diagnose): loads the file into the
// state, registers its secrets for redaction and adds its extra trusted CA to `http`.
// The text that says why the installation cannot be used, or empty when it can.
QString applyInstallSettings(const QString &path, AppState &state, Http &http);

// The keys every installation file must hold (serverClass and trustedCaFile are optional).
QStringList requiredInstallSettingKeys();

} // namespace zelmo
