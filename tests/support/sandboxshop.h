#pragma once
// A shop on the in-process sandbox, for workflow tests, benchmarks and the fault campaign:
// the sandbox started on free loopback ports, and an app context that went through the
// start-up chain the app runs (registry, local server credentials and address, iFood
// configuration and token, the product links), with the fake ports attached.

#include "core/context.h"
#include "sandbox/sandbox.h"
#include "sandbox/sandboxclient.h"
#include "support/fakeports.h"

#include <QTemporaryDir>
#include <memory>

namespace zelmo::test {

class SandboxShop {
public:
    // remoteLogToServer: every logged line is posted to the sandbox's local server, as the
    // app does; otherwise it is kept in remoteLog.
    explicit SandboxShop(bool remoteLogToServer = false);
    ~SandboxShop();

    // Starts the sandbox and runs the start-up chain; the reason in `error` when it failed.
    bool start(QString *error);

    sandbox::Sandbox &sandbox() { return *m_sandbox; }
    sandbox::SandboxClient &client() { return *m_client; }

    // A new order placed through the control interface; its id.
    QString placeOrder(const sandbox::Json &recipe = sandbox::Json::object());
    // A fault through the control interface (see the sandbox's README).
    void addFault(const sandbox::Json &fault);
    void clearFaults();

    // The local server's row counts of one order: order rows, item and option rows,
    // payment rows (from GET /state).
    struct Rows {
        int orders = 0;
        int lines = 0;
        int payments = 0;
        QString status;
    };
    Rows rowsOf(const QString &orderId);

    AppState state;
    Http http;
    MemoryRemoteLog remoteLog;
    FakeDialogs dialogs;
    FakeNavigator navigator;
    FakeAlarmPlayer alarm;
    Context ctx;

private:
    QTemporaryDir m_dir;
    std::unique_ptr<sandbox::Sandbox> m_sandbox;
    std::unique_ptr<sandbox::SandboxClient> m_client;
    std::unique_ptr<RemoteLog> m_serverLog;
};

} // namespace zelmo::test
