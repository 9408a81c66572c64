#pragma once
// The settings supplied with an installation: where the outside services are and the
// app's own accounts at them. Read once at start from an ini file, section [settings].

#include <QString>
#include <QStringList>

namespace zelmo {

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

// The keys every installation file must hold (serverClass and trustedCaFile are optional).
QStringList requiredInstallSettingKeys();

} // namespace zelmo
