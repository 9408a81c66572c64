#pragma once
// What the local server client's integration tests share: a recording loopback server
// standing in for the local server, an app state pointing at it with known credentials,
// the fake ports, and every console and remote-log line of the run.

#include "core/context.h"
#include "core/log.h"
#include "support/fakeports.h"
#include "support/recordingserver.h"

#include <QCoro/QCoroTask>
#include <QFile>
#include <QtTest>

namespace zelmo::test {

inline const QString localUser = QStringLiteral("kx-operador");
inline const QString localPassword = QStringLiteral("s3nh@-do-KX");
inline const QByteArray localAuthorization = "Basic " + QByteArray("kx-operador:s3nh@-do-KX").toBase64();
inline const QByteArray localPrefix = "/datasnap/rest/TZelmoFood";

// How the stand-in local server answers.
enum class Reply {
    Answer,    // the given status and body
    Late,      // the body, but only after every deadline passed
    Dropped,   // the connection closes without an answer
    Refused,   // nothing listens on the port
};

// Later than every (scaled) deadline.
inline constexpr int lateMs = 2000;

struct LocalHarness {
    RecordingServer server;
    Http http;
    AppState state;
    MemoryRemoteLog remoteLog;
    FakeDialogs dialogs;
    FakeNavigator navigator;
    Context ctx{state, http, &remoteLog, &dialogs, &navigator};
    QStringList console;

    LocalHarness()
    {
        static const bool installed = [] {
            installRedactingMessageHandler();
            return true;
        }();
        Q_UNUSED(installed);
        state.serverAddress = QStringLiteral("127.0.0.1");
        state.port = QString::number(server.port());
        state.userNameAuth = localUser;
        state.passwordAuth = localPassword;
        // 5 s -> 250 ms, 10 s -> 500 ms, 15 s -> 750 ms: short, yet far above a loopback
        // answer on a busy machine.
        http.setTimeScale(0.05);
        setLogSink([this](const QString &line) { console << line; });
    }
    ~LocalHarness() { setLogSink({}); }

    void reply(Reply kind, const QByteArray &body = "[]", int status = 200)
    {
        switch (kind) {
        case Reply::Answer:
            server.setDefault(RecordingServer::json(body, status));
            break;
        case Reply::Late:
            server.setDefault(RecordingServer::delayed(RecordingServer::json(body, status), lateMs));
            break;
        case Reply::Dropped:
            server.setDefault(RecordingServer::dropped());
            break;
        case Reply::Refused:
            state.port = QString::number(refusedPort());
            break;
        }
    }

    template <typename T>
    T run(QCoro::Task<T> task)
    {
        return QCoro::waitFor(std::move(task));
    }
    void run(QCoro::Task<void> task) { QCoro::waitFor(std::move(task)); }

    int requestCount() const { return int(server.requests().size()); }
    ServerRequest last() const { return server.last(); }
};

// The request went out with this method, raw path (under the DataSnap prefix), and the one
// "authorization" header in lower case with the local server's Basic credentials.
inline bool isLocalRequest(const ServerRequest &request, const QByteArray &method, const QByteArray &rawPath,
                           const QByteArray &authorization = localAuthorization)
{
    bool ok = true;
    const auto fail = [&ok](const QString &why) {
        qWarning().noquote() << why;
        ok = false;
    };
    if (request.method != method)
        fail(QStringLiteral("method %1, expected %2").arg(QString::fromLatin1(request.method), QString::fromLatin1(method)));
    if (request.path != localPrefix + rawPath)
        fail(QStringLiteral("path %1\n expected %2").arg(QString::fromLatin1(request.path), QString::fromLatin1(localPrefix + rawPath)));
    int authorizations = 0;
    for (const auto &[key, value] : request.headers) {
        if (key.compare("authorization", Qt::CaseInsensitive) != 0)
            continue;
        ++authorizations;
        if (key != "authorization")
            fail(QStringLiteral("header key %1").arg(QString::fromLatin1(key)));
        if (value != authorization)
            fail(QStringLiteral("authorization %1").arg(QString::fromLatin1(value)));
    }
    if (authorizations != 1)
        fail(QStringLiteral("%1 authorization headers").arg(authorizations));
    return ok;
}

inline QString bodyText(const ServerRequest &request)
{
    return QString::fromUtf8(request.body);
}

// A JSON fixture of tests/data/local, as the local server would send it.
inline QByteArray localFixture(const QString &name)
{
    QFile file(QStringLiteral(ZELMO_TEST_DATA_DIR "/local/") + name);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", qPrintable(name));
    return file.readAll();
}

// Some line starts with `start`.
inline bool anyStartsWith(const QStringList &lines, const QString &start)
{
    return std::any_of(lines.begin(), lines.end(), [&](const QString &line) { return line.startsWith(start); });
}

} // namespace zelmo::test
