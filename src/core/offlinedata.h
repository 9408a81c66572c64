#pragma once
// The offline cache: what the maker's services told the last online start (shop identity,
// the local server's addresses and credentials, the iFood merchant id), so that the app
// can start when those services cannot be reached.

#include "core/appstate.h"
#include "core/ports.h"

#include <QCoro/QCoroTask>

namespace zelmo::OfflineData {

// Writes the cache from the app state. The local server's credentials go to the
// credential store (empty when unset); everything else to the preferences store, where a
// value still unset is removed, so the cache never mixes two starts. False when a write failed.
QCoro::Task<bool> saveOfflineData(PreferencesStore &preferences, CredentialStore &credentials, AppState state);

// Fills the app state from the cache: the first four values become "" when absent, the
// others stay unset.
QCoro::Task<void> readOfflineData(PreferencesStore &preferences, CredentialStore &credentials, AppState &state);

} // namespace zelmo::OfflineData
