#pragma once
// What a request operation or a flow works with: the app state, the HTTP client, the
// remote log and the ports to the user and the platform. The app owns one; tests make
// a fresh one per case.

#include "core/appstate.h"
#include "core/http.h"
#include "core/ports.h"

namespace zelmo {

struct Context {
    AppState &state;
    Http &http;
    RemoteLog *remoteLog = nullptr;
    Dialogs *dialogs = nullptr;
    Navigator *navigator = nullptr;
    PreferencesStore *preferences = nullptr;
    CredentialStore *credentials = nullptr;
    Clipboard *clipboard = nullptr;
    Launcher *launcher = nullptr;
    AlarmPlayer *alarm = nullptr;
    MachineId *machineId = nullptr;
    Downloader *downloader = nullptr;

    // One line to the remote log, redacted; a no-op when no log is attached.
    QCoro::Task<void> log(QString message);
};

} // namespace zelmo
