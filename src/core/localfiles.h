#pragma once
// The device settings kept in the per-user preferences store: printer choice, automatic
// printing, preparation and kitchen-display switches and the alarm volume.

#include "core/appstate.h"
#include "core/ports.h"

#include <QStringList>
#include <QVariant>

namespace zelmo {

struct PreferencesResult {
    QString error;   // empty on success: the store's error text otherwise
    bool ok() const { return error.isEmpty(); }
};

namespace LocalFiles {

// The keys in the order they are written, with their defaults.
QList<std::pair<QString, QVariant>> defaultValues();

// Writes every default whose key holds nothing; answers the keys it wrote.
QStringList ensureDefaultValues(PreferencesStore &store);

// Fills the device-settings fields of the app state (defaults written first).
PreferencesResult loadLocalData(PreferencesStore &store, AppState &state);

// Writes every device-settings field of the app state.
PreferencesResult saveLocalData(PreferencesStore &store, const AppState &state);

// Stores one value with the store type that matches its kind.
void _setValue(PreferencesStore &store, const QString &key, const QVariant &value);

// The stored text form of "dateCheck" ("2024-03-05 14:07:09.120") and its reader.
QString dateCheckText(const QDateTime &moment);
std::optional<QDateTime> parseDateCheck(const QString &text);

} // namespace LocalFiles
} // namespace zelmo
