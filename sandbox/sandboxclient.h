#pragma once
// A client of a running sandbox for tests, benchmarks and fault campaigns: it speaks to
// the five services over HTTP only, with the sandbox's certificate trusted, and fetches
// its credentials the way the app does (registry for the local server, the written
// settings for iFood and the cloud API).

#include "core/http.h"
#include "sandbox/sandbox.h"

#include <QNetworkAccessManager>

namespace zelmo::sandbox {

class SandboxClient {
public:
    explicit SandboxClient(const Sandbox &sandbox);

    Http &http() { return m_http; }
    HttpAnswer send(HttpRequest request);
    QString url(Sandbox::Service service, const QString &path) const;
    QString setting(const QString &key) const;

    // Local server: `path` follows "/datasnap/rest/TZelmoFood" and is encoded as the app
    // encodes filter paths; the Basic authorization comes from the registry.
    QByteArray localAuthorization();
    HttpAnswer localGet(const QString &path);
    HttpAnswer localPost(const QString &path, const Json &body);
    HttpAnswer localPostRaw(const QString &path, const QByteArray &body);

    // iFood: a token from the OAuth sign-in (kept until `forgetToken`).
    QString ifoodToken();
    void forgetToken() { m_token.clear(); }
    QString merchantId();
    HttpAnswer ifoodGet(const QString &path);
    HttpAnswer ifoodPost(const QString &path, const Json &body = Json());
    HttpAnswer poll();   // the event poll as the app sends it

    // Control interface (any HTTP method: GET, POST, PUT, DELETE).
    HttpAnswer control(const QByteArray &method, const QString &path, const Json &body = Json());
    Json state();
    Json placeOrder(const Json &recipe = Json::object());

private:
    const Sandbox &m_sandbox;
    Http m_http;
    QNetworkAccessManager m_control;
    QByteArray m_localAuthorization;
    QString m_token;
};

// The answer body as JSON (null when it is not JSON).
Json answerJson(const HttpAnswer &answer);

} // namespace zelmo::sandbox
