#pragma once
// What the tests of the iFood and maker clients share: a client harness (HTTPS for iFood
// and the cloud API, plain HTTP for the registry) with the iFood identity set, and checks
// of requests and log lines.

#include "support/clientharness.h"
#include "support/fixtures.h"

#include <QtTest>

namespace zelmo::test {

using HeaderPairs = QList<std::pair<QByteArray, QByteArray>>;

struct Harness : ClientHarness {
    // A Late answer comes after 5 s, far beyond every scaled deadline (30 s become 1.5 s).
    explicit Harness(RecordingServer::Scheme scheme = RecordingServer::Scheme::Https)
        : ClientHarness(scheme, 5000)
    {
        state.ifoodApiHost = server.hostPort();
        state.ifoodClientId = QStringLiteral("app-client");
        state.ifoodClientSecret = QStringLiteral("s&cret value");
        state.ifoodGrantType = QStringLiteral("client_credentials");
        state.ifoodAccessToken = QStringLiteral("token-atual");
        state.merchantId = QStringLiteral("merchant-1");
        state.registryServerUrl = server.baseUrl();
        state.cloudApiUrl = server.baseUrl();
    }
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

} // namespace zelmo::test
