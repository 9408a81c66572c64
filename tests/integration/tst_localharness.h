#pragma once
// What the local server client's integration tests share: a client harness whose
// recording loopback server stands in for the local server, with known credentials.

#include "support/clientharness.h"
#include "support/fixtures.h"

#include <QtTest>

namespace zelmo::test {

inline const QString localUser = QStringLiteral("kx-operador");
inline const QString localPassword = QStringLiteral("s3nh@-do-KX");
inline const QByteArray localAuthorization = "Basic " + QByteArray("kx-operador:s3nh@-do-KX").toBase64();
inline const QByteArray localPrefix = "/datasnap/rest/TZelmoFood";

// A Late answer comes after every scaled deadline (15 s become 750 ms).
inline constexpr int lateMs = 2000;

struct LocalHarness : ClientHarness {
    LocalHarness()
        : ClientHarness(RecordingServer::Scheme::Http, lateMs)
    {
        state.serverAddress = QStringLiteral("127.0.0.1");
        state.port = QString::number(server.port());
        state.userNameAuth = localUser;
        state.passwordAuth = localPassword;
    }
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
    return fixtureBytes(QStringLiteral("local/") + name);
}

// Some line starts with `start`.
inline bool anyStartsWith(const QStringList &lines, const QString &start)
{
    return std::any_of(lines.begin(), lines.end(), [&](const QString &line) { return line.startsWith(start); });
}

} // namespace zelmo::test
