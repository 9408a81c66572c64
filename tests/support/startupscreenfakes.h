#pragma once
// Fakes that let a UI test look at the start-up screen while its sequence runs: a registry
// server that never answers (the screen stays on the version request's line) and a machine
// id that notes the status line shown while the workstation is identified.

#include "core/appstate.h"
#include "core/ports.h"

#include <QHostAddress>
#include <QString>
#include <QTcpServer>

namespace zelmo::test {

// Takes every connection and never answers: a request to it waits for its own time-out.
class SilentServer {
public:
    SilentServer() { m_server.listen(QHostAddress::LocalHost, 0); }
    QString baseUrl() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort()); }

private:
    QTcpServer m_server;
};

class WatchedMachineId : public MachineId {
public:
    explicit WatchedMachineId(const AppState &state)
        : m_state(state)
    {
    }
    // The status lines shown at each read, in order.
    mutable QStringList shownWhileRead;
    QString read() const override
    {
        shownWhileRead << m_state.splashMessage;
        return QStringLiteral("{0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0}");
    }

private:
    const AppState &m_state;
};

} // namespace zelmo::test
