/*
 * Copies part of the app state to two stores and back. Both directions use the same key strings:
 * user name and password go through the credential store, the other values through the preferences
 * as text. Saving deletes the key of an unset preference, and reading gives a missing one back as
 * unset, or as empty text for the first four fields.
 */
#include "core/offlinedata.h"

#include <QDateTime>

namespace zelmo::OfflineData {

namespace {

const QString kUser = QStringLiteral("userNameAuth");
const QString kPassword = QStringLiteral("passwordAuth");

// An empty text counts as a value and is stored; only nullopt deletes the key, which storedText
// later reads back as nullopt.
void storeText(PreferencesStore &store, const QString &key, const std::optional<QString> &value)
{
    if (value)
        store.setValue(key, *value);
    else
        store.remove(key);
}

std::optional<QString> storedText(PreferencesStore &store, const QString &key)
{
    const QVariant v = store.value(key);
    if (!v.isValid())
        return std::nullopt;
    return v.toString();
}

} // namespace

// The state is taken by value, so the coroutine keeps its own copy while it waits; the two stores
// are references and must outlive the task.
QCoro::Task<bool> saveOfflineData(PreferencesStore &preferences, CredentialStore &credentials, AppState state)
{
    preferences.setValue(QStringLiteral("lastCloudServerConnection"),
                         QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")));
    storeText(preferences, QStringLiteral("formatedServerAppVersion"), state.formatedServerAppVersion);
    storeText(preferences, QStringLiteral("codigoMM"), state.codigoMM);
    storeText(preferences, QStringLiteral("clienteCNPJ"), state.clienteCNPJ);
    storeText(preferences, QStringLiteral("deviceDescription"), state.deviceDescription);
    // Each awaited call on its own statement: temporaries inside a co_await expression
    // that also holds && or ?: are mishandled by GCC 12.
    const QString user = state.userNameAuth.value_or(QString());
    const QString password = state.passwordAuth.value_or(QString());
    // Both with one write where the store can (one forced disk sync instead of two).
    QList<std::pair<QString, QString>> secrets{{kUser, user}, {kPassword, password}};
    const bool ok = co_await credentials.writeAll(std::move(secrets));
    storeText(preferences, QStringLiteral("hostName"), state.hostName);
    storeText(preferences, QStringLiteral("localName"), state.localName);
    storeText(preferences, QStringLiteral("port"), state.port);
    storeText(preferences, QStringLiteral("merchantId"), state.merchantId);
    storeText(preferences, QStringLiteral("actionEnabled"), state.actionEnabled);
    preferences.sync();
    // The sync comes first so that error() can reflect the file write. A failed credential write
    // does not stop the preferences from being saved, but still makes the result false.
    co_return ok && preferences.error().isEmpty();
}

// Writes straight into the caller's state, which must live until the task ends; during the
// credential reads it is only partly filled.
QCoro::Task<void> readOfflineData(PreferencesStore &preferences, CredentialStore &credentials, AppState &state)
{
    state.formatedServerAppVersion = storedText(preferences, QStringLiteral("formatedServerAppVersion")).value_or(QString());
    state.codigoMM = storedText(preferences, QStringLiteral("codigoMM")).value_or(QString());
    state.clienteCNPJ = storedText(preferences, QStringLiteral("clienteCNPJ")).value_or(QString());
    state.deviceDescription = storedText(preferences, QStringLiteral("deviceDescription")).value_or(QString());
    state.userNameAuth = co_await credentials.read(kUser);
    state.passwordAuth = co_await credentials.read(kPassword);
    state.hostName = storedText(preferences, QStringLiteral("hostName"));
    state.localName = storedText(preferences, QStringLiteral("localName"));
    state.port = storedText(preferences, QStringLiteral("port"));
    state.merchantId = storedText(preferences, QStringLiteral("merchantId"));
    state.actionEnabled = storedText(preferences, QStringLiteral("actionEnabled"));
}

} // namespace zelmo::OfflineData
