#pragma once
// A client under test wired to a recording loopback server: an app state pointing at it,
// the HTTP client with scaled deadlines, the fake ports, and every console and remote-log
// line of the case. The service harnesses (tests/integration/tst_*harness.h) add the
// state their client needs.

#include "core/context.h"
#include "support/answer.h"
#include "support/fakeports.h"
#include "support/recordingserver.h"

#include <QCoro/QCoroTask>
#include <QStringList>

namespace zelmo::test {

// One server per scheme for the whole run (making a certificate takes a while); every
// harness resets it.
RecordingServer &sharedServer(RecordingServer::Scheme scheme);

class ClientHarness {
public:
    RecordingServer &server;
    AppState state;
    Http http;
    MemoryRemoteLog remoteLog;
    FakeDialogs dialogs;
    FakeNavigator navigator;
    Context ctx{state, http, &remoteLog, &dialogs, &navigator};
    QStringList console;   // console lines written during the case

    // A Late answer comes `lateMs` after the request: longer than every scaled deadline.
    ClientHarness(RecordingServer::Scheme scheme, int lateMs);
    ~ClientHarness();
    ClientHarness(const ClientHarness &) = delete;
    ClientHarness &operator=(const ClientHarness &) = delete;

    // Every request of the case gets this answer (routes set on the server come first).
    void answer(const Answer &answer);
    // Every service address (iFood, registry, cloud API, and the local server when set)
    // points at a closed port.
    void refuse();

    template <typename T>
    T run(QCoro::Task<T> task)
    {
        return QCoro::waitFor(std::move(task));
    }
    void run(QCoro::Task<void> task) { QCoro::waitFor(std::move(task)); }

    int requestCount() const { return int(server.requests().size()); }
    ServerRequest last() const { return server.last(); }

private:
    int m_lateMs;
};

} // namespace zelmo::test
