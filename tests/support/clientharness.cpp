#include "support/clientharness.h"

#include "core/log.h"

namespace zelmo::test {

RecordingServer &sharedServer(RecordingServer::Scheme scheme)
{
    static RecordingServer *https = nullptr;
    static RecordingServer *http = nullptr;
    RecordingServer *&server = scheme == RecordingServer::Scheme::Https ? https : http;
    if (!server)
        server = new RecordingServer(scheme);
    return *server;
}

ClientHarness::ClientHarness(RecordingServer::Scheme scheme, int lateMs)
    : server(sharedServer(scheme))
    , m_lateMs(lateMs)
{
    static const bool installed = [] {
        installRedactingMessageHandler();
        return true;
    }();
    Q_UNUSED(installed);
    server.reset();
    if (scheme == RecordingServer::Scheme::Https)
        http.addTrustedCaFile(server.caFile());
    // 5 s become 250 ms, 10 s 500 ms, 30 s 1.5 s: short, yet far above a loopback answer
    // on a busy machine.
    http.setTimeScale(0.05);
    setLogSink([this](const QString &line) { console << line; });
}

ClientHarness::~ClientHarness()
{
    setLogSink({});
}

void ClientHarness::answer(const Answer &answer)
{
    switch (answer.kind) {
    case Answer::Reply:
        server.setDefault(RecordingServer::json(answer.body, answer.status));
        break;
    case Answer::Late:
        server.setDefault(RecordingServer::delayed(RecordingServer::json(answer.body, answer.status), m_lateMs));
        break;
    case Answer::Dropped:
        server.setDefault(RecordingServer::dropped());
        break;
    case Answer::Refused:
        refuse();
        break;
    }
}

void ClientHarness::refuse()
{
    const quint16 port = refusedPort();
    const QString hostPort = QStringLiteral("127.0.0.1:%1").arg(port);
    state.ifoodApiHost = hostPort;
    state.registryServerUrl = QStringLiteral("http://") + hostPort;
    state.cloudApiUrl = QStringLiteral("https://") + hostPort;
    // The local server's address is part of what some cases check (the registry hands it
    // out), so move it only where the harness had set it.
    if (state.port) {
        state.serverAddress = QStringLiteral("127.0.0.1");
        state.port = QString::number(port);
    }
}

} // namespace zelmo::test
