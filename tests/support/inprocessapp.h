#pragma once
// zelmo-ifood inside the test's process: its context wired the way its main() wires it
// (installation settings from the file, the remote log to the local server, this machine's
// id), with the ports that would touch the person's machine replaced (preferences and
// credentials in memory, a silent alarm, a recorded clipboard and launcher), and its window
// opened the way it opens it: on the start-up screen, which then runs the whole sequence.

#include "core/appstate.h"
#include "core/context.h"
#include "core/http.h"
#include "support/fakeports.h"

#include <memory>

namespace zelmo::test {

class QmlHarness;

class InProcessApp {
public:
    // Reads the installation settings; every deadline and pause of the app is multiplied
    // by `timeScale` (1 in production).
    InProcessApp(const QString &configFile, double timeScale);
    ~InProcessApp();

    // What reading the installation settings reported ("" when they were fine).
    QString settingsError() const { return m_settingsError; }
    // Opens the window on its first page; false when QML failed.
    bool open();
    QmlHarness &qml() { return *m_qml; }

    AppState state;
    Http http;
    MemoryPreferencesStore preferences;
    MemoryCredentialStore credentials;
    FakeClipboard clipboard;
    FakeLauncher launcher;
    FakeAlarmPlayer alarm;
    Context ctx{state, http};

private:
    QString m_settingsError;
    std::unique_ptr<RemoteLog> m_remoteLog;
    std::unique_ptr<MachineId> m_machineId;
    std::unique_ptr<Downloader> m_downloader;
    std::unique_ptr<QmlHarness> m_qml;
};

} // namespace zelmo::test
