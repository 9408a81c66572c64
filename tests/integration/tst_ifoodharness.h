#pragma once
// What the tests of the iFood and maker clients share: a context wired to recording
// loopback servers (HTTPS for iFood and the cloud API, plain HTTP for the registry), the
// remote log and console lines they wrote, and checks of requests and log lines.

#include "core/context.h"
#include "core/log.h"
#include "support/fakeports.h"
#include "support/recordingserver.h"

#include <QFile>
#include <QtTest>

namespace zelmo::test {

using HeaderPairs = QList<std::pair<QByteArray, QByteArray>>;

// Console lines seen since the current harness was made (installConsoleCapture first).
inline QStringList &consoleLines()
{
    static QStringList lines;
    return lines;
}

inline void installConsoleCapture()
{
    installRedactingMessageHandler();
    setLogSink([](const QString &line) { consoleLines() << line; });
}

// One server per scheme for the whole run (making a certificate takes a while); each
// harness resets it.
inline RecordingServer &sharedServer(RecordingServer::Scheme scheme)
{
    static RecordingServer *https = nullptr;
    static RecordingServer *http = nullptr;
    RecordingServer *&server = scheme == RecordingServer::Scheme::Https ? https : http;
    if (!server)
        server = new RecordingServer(scheme);
    return *server;
}

struct Harness {
    RecordingServer &server;
    AppState state;
    Http http;
    MemoryRemoteLog remoteLog;
    FakeDialogs dialogs;
    FakeNavigator navigator;
    Context ctx{state, http, &remoteLog, &dialogs, &navigator};

    explicit Harness(RecordingServer::Scheme scheme = RecordingServer::Scheme::Https)
        : server(sharedServer(scheme))
    {
        server.clear();
        server.setHandler({});
        server.setDefault(RecordingServer::json("{}"));
        if (scheme == RecordingServer::Scheme::Https)
            http.addTrustedCaFile(server.caFile());
        // 10 s become 0.5 s and 30 s 1.5 s: short, yet far above a loaded machine's answer time.
        http.setTimeScale(0.05);
        state.ifoodApiHost = server.hostPort();
        state.ifoodClientId = QStringLiteral("app-client");
        state.ifoodClientSecret = QStringLiteral("s&cret value");
        state.ifoodGrantType = QStringLiteral("client_credentials");
        state.ifoodAccessToken = QStringLiteral("token-atual");
        state.merchantId = QStringLiteral("merchant-1");
        state.registryServerUrl = server.baseUrl();
        state.cloudApiUrl = server.baseUrl();
        consoleLines().clear();
    }

    // Every service address points at a closed port.
    void refuse()
    {
        const QString hostPort = QStringLiteral("127.0.0.1:%1").arg(refusedPort());
        state.ifoodApiHost = hostPort;
        state.registryServerUrl = QStringLiteral("http://") + hostPort;
        state.cloudApiUrl = QStringLiteral("https://") + hostPort;
    }

    // Every request of the case gets this answer (no queue that could spill into the next case).
    void answerAlways(const ServerResponse &response)
    {
        server.setHandler([response](const ServerRequest &) { return response; });
    }

    // The answer a table row names: "status|body", "silent" (answers only long after any
    // deadline), "drop" (connection closed without an answer) or "refused".
    void answer(const QString &recipe)
    {
        if (recipe == QLatin1String("drop")) {
            answerAlways(RecordingServer::dropped());
        } else if (recipe == QLatin1String("refused")) {
            refuse();
        } else if (recipe == QLatin1String("silent")) {
            answerAlways(RecordingServer::delayed(RecordingServer::json("[]"), 5000));
        } else {
            const qsizetype bar = recipe.indexOf(QLatin1Char('|'));
            answerAlways(RecordingServer::json(recipe.mid(bar + 1).toUtf8(), recipe.left(bar).toInt()));
        }
    }
    bool reached(const QString &recipe) const { return recipe != QLatin1String("refused"); }
};

// Our headers arrive in this order, keys as written (headers the client adds may sit between).
inline void verifyHeaders(const HeaderPairs &got, const HeaderPairs &expected)
{
    qsizetype at = 0;
    for (const auto &[key, value] : expected) {
        while (at < got.size() && got[at].first != key)
            ++at;
        QVERIFY2(at < got.size(), "header missing or out of order: " + key);
        QCOMPARE(got[at].second, value);
    }
}

// Lines match exactly, or by prefix where the expected line ends with "*".
inline void verifyLines(const QStringList &got, const QStringList &expected)
{
    QVERIFY2(got.size() == expected.size(), qPrintable(got.join(QStringLiteral(" | "))));
    for (qsizetype i = 0; i < expected.size(); ++i) {
        if (expected[i].endsWith(QLatin1Char('*')))
            QVERIFY2(got[i].startsWith(expected[i].chopped(1)), qPrintable(got[i]));
        else
            QCOMPARE(got[i], expected[i]);
    }
}

inline QByteArray fixtureBytes(const QString &relative)
{
    QFile file(QStringLiteral(ZELMO_TEST_DATA_DIR "/") + relative);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", qPrintable(relative));
    return file.readAll();
}

} // namespace zelmo::test
