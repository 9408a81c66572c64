/*
 * Turns the [settings] section of an ini file into the running app's installation settings.
 * loadInstallSettings does the reading and puts any failure into a text in its result;
 * applyInstallSettings copies a complete result into the app state, registers two of the values
 * for log redaction and hands the extra CA file to the HTTP client. Nothing reaches the state
 * unless the load succeeded.
 */
#include "core/installsettings.h"

#include "core/appstate.h"
#include "core/http.h"
#include "core/log.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace zelmo {

QString defaultInstallSettingsPath()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("zelmo-ifood.ini"));
}

// Kept apart from the reads in loadInstallSettings: a key made required or optional has to change
// in both places.
QStringList requiredInstallSettingKeys()
{
    return {QStringLiteral("ifoodApiHost"),     QStringLiteral("ifoodClientId"),
            QStringLiteral("ifoodClientSecret"), QStringLiteral("ifoodGrantType"),
            QStringLiteral("registryServerUrl"), QStringLiteral("cloudApiUrl"),
            QStringLiteral("cloudLoginEmail"),   QStringLiteral("cloudLoginPassword"),
            QStringLiteral("installerUrl"),      QStringLiteral("productPageUrl")};
}

InstallSettingsLoad loadInstallSettings(const QString &path)
{
    InstallSettingsLoad load;
    const QFileInfo info(path);
    // QSettings reports no error for a file that does not exist, so without this check a wrong
    // path would show up as ten missing keys.
    if (!info.exists()) {
        load.error = QStringLiteral("Arquivo de configuração da instalação não encontrado: %1").arg(path);
        return load;
    }
    if (!info.isFile() || !info.isReadable()) {
        load.error = QStringLiteral("Arquivo de configuração da instalação sem permissão de leitura: %1").arg(path);
        return load;
    }
    QSettings ini(path, QSettings::IniFormat);
    if (ini.status() != QSettings::NoError) {
        load.error = QStringLiteral("Arquivo de configuração da instalação inválido: %1").arg(path);
        return load;
    }
    ini.beginGroup(QStringLiteral("settings"));
    QStringList missing;
    // An absent key leaves the field at its default, so serverClass stays "TZelmoFood". A key that
    // is present with an empty value counts as found.
    auto read = [&](const QString &key, QString &field, bool required) {
        if (ini.contains(key))
            field = ini.value(key).toString();
        else if (required)
            missing << key;
    };
    InstallSettings &s = load.settings;
    read(QStringLiteral("ifoodApiHost"), s.ifoodApiHost, true);
    read(QStringLiteral("ifoodClientId"), s.ifoodClientId, true);
    read(QStringLiteral("ifoodClientSecret"), s.ifoodClientSecret, true);
    read(QStringLiteral("ifoodGrantType"), s.ifoodGrantType, true);
    read(QStringLiteral("registryServerUrl"), s.registryServerUrl, true);
    read(QStringLiteral("cloudApiUrl"), s.cloudApiUrl, true);
    read(QStringLiteral("cloudLoginEmail"), s.cloudLoginEmail, true);
    read(QStringLiteral("cloudLoginPassword"), s.cloudLoginPassword, true);
    read(QStringLiteral("installerUrl"), s.installerUrl, true);
    read(QStringLiteral("productPageUrl"), s.productPageUrl, true);
    read(QStringLiteral("serverClass"), s.serverClass, false);
    read(QStringLiteral("trustedCaFile"), s.trustedCaFile, false);
    // A relative path counts from the ini file's folder, not the working directory: "ca.pem" named
    // in /opt/app/x.ini becomes /opt/app/ca.pem.
    if (!s.trustedCaFile.isEmpty() && QFileInfo(s.trustedCaFile).isRelative())
        s.trustedCaFile = info.dir().filePath(s.trustedCaFile);
    if (!missing.isEmpty())
        load.error = QStringLiteral("Configuração da instalação incompleta em %1; faltam as chaves: %2")
                         .arg(path, missing.join(QStringLiteral(", ")));
    return load;
}

QString applyInstallSettings(const QString &path, AppState &state, Http &http)
{
    const InstallSettingsLoad load = loadInstallSettings(path);
    if (!load.ok())
        return load.error;
    // Overwrites just the InstallSettings part of the state; its other fields keep their values.
    static_cast<InstallSettings &>(state) = load.settings;
    registerSecret(state.ifoodClientSecret);
    registerSecret(state.cloudLoginPassword);
    QString error;
    // A CA file that cannot be added fails the start, though the state is already filled by then.
    if (!state.trustedCaFile.isEmpty() && !http.addTrustedCaFile(state.trustedCaFile, &error))
        return QStringLiteral("Certificado confiável da instalação (trustedCaFile) inutilizável: ") + error;
    return {};
}

} // namespace zelmo
