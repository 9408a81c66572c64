/*
 * Talks to a running Sandbox over HTTP and blocks until each answer is there, so callers can write
 * plain sequential code. Requests to the local server, the registry and iFood pass through send(),
 * while the control interface has its own path through m_control. Credentials are fetched by the
 * first call that needs them and then kept: the local server's from the registry, iFood's token
 * from a sign-in with values out of configValues().
 */
#include "sandbox/sandboxclient.h"

#include <QCoro/QCoroTask>
#include <QEventLoop>
#include <QNetworkReply>
#include <QTimer>

namespace zelmo::sandbox {

// An empty body, as after a timeout in control(), gives null too, and textAt() then returns its
// fallback.
Json answerJson(const HttpAnswer &answer)
{
    return parseJson(answer.rawBody).value_or(Json());
}

// Keeps a reference and no copy, so the sandbox must outlive this client.
SandboxClient::SandboxClient(const Sandbox &sandbox)
    : m_sandbox(sandbox)
{
    m_http.addTrustedCaFile(sandbox.caFile());
}

HttpAnswer SandboxClient::send(HttpRequest request)
{
    // Only a request without a timeout of its own gets 15 seconds, so a service that stays silent
    // cannot block the caller forever.
    if (request.timeout == timeouts::none)
        request.withTimeout(std::chrono::milliseconds(15000), QStringLiteral("timeout"));
    // Waiting spins a nested event loop. A sandbox in the same thread can answer meanwhile, but
    // other slots may also run before this returns.
    return QCoro::waitFor(m_http.send(std::move(request)));
}

QString SandboxClient::url(Sandbox::Service service, const QString &path) const
{
    return m_sandbox.baseUrl(service) + path;
}

QString SandboxClient::setting(const QString &key) const
{
    for (const auto &[k, v] : m_sandbox.configValues())
        if (k == key)
            return v;
    // An unknown key gives empty text, not an error.
    return QString();
}

QByteArray SandboxClient::localAuthorization()
{
    // Only a non-empty array fills the member. After another answer it stays empty and the next
    // call asks the registry again.
    if (m_localAuthorization.isEmpty()) {
        const Json auth = answerJson(send(HttpRequest::post(url(Sandbox::Registry, QStringLiteral("/getdadosjson/getauth")))
                                              .json(Json{{"par1", "20"}})));
        if (auth.is_array() && !auth.empty())
            m_localAuthorization = basicAuthorization(textAt(auth[0], "username"), textAt(auth[0], "password"));
    }
    return m_localAuthorization;
}

HttpAnswer SandboxClient::localGet(const QString &path)
{
    return send(HttpRequest::get(url(Sandbox::Local, QStringLiteral("/datasnap/rest/TZelmoFood") + encodePath(path)))
                    .header("authorization", localAuthorization()));
}

HttpAnswer SandboxClient::localPost(const QString &path, const Json &body)
{
    return send(HttpRequest::post(url(Sandbox::Local, QStringLiteral("/datasnap/rest/TZelmoFood") + encodePath(path)))
                    .header("authorization", localAuthorization())
                    .json(body));
}

// Does not parse the body, so text that is no JSON can be sent as well. Invalid UTF-8 turns into
// replacement characters on the way through QString.
HttpAnswer SandboxClient::localPostRaw(const QString &path, const QByteArray &body)
{
    return send(HttpRequest::post(url(Sandbox::Local, QStringLiteral("/datasnap/rest/TZelmoFood") + encodePath(path)))
                    .header("authorization", localAuthorization())
                    .text(QString::fromUtf8(body)));
}

QString SandboxClient::ifoodToken()
{
    // Expiry is not tracked: a token is sent until forgetToken() clears it. A sign-in without an
    // accessToken leaves it empty, so the next call signs in again.
    if (m_token.isEmpty()) {
        const HttpAnswer answer =
            send(HttpRequest::post(url(Sandbox::Ifood, QStringLiteral("/authentication/v1.0/oauth/token")))
                     .header("Content-Type", "application/x-www-form-urlencoded")
                     .form({{QStringLiteral("clientId"), setting(QStringLiteral("ifoodClientId"))},
                            {QStringLiteral("clientSecret"), setting(QStringLiteral("ifoodClientSecret"))},
                            {QStringLiteral("grantType"), setting(QStringLiteral("ifoodGrantType"))}}));
        m_token = textAt(answerJson(answer), "accessToken");
    }
    return m_token;
}

QString SandboxClient::merchantId()
{
    // Asks the control interface on each call. On a null state, operator[] yields a null member
    // and the id comes out empty.
    return textAt(state()["ifood"], "merchantId");
}

HttpAnswer SandboxClient::ifoodGet(const QString &path)
{
    return send(HttpRequest::get(url(Sandbox::Ifood, path))
                    .header("Content-Type", "application/json")
                    .header("Accept", "application/json")
                    .header("Authorization", "Bearer " + ifoodToken().toLatin1()));
}

HttpAnswer SandboxClient::ifoodPost(const QString &path, const Json &body)
{
    HttpRequest request = HttpRequest::post(url(Sandbox::Ifood, path))
                              .header("Content-Type", "application/json")
                              .header("Authorization", "Bearer " + ifoodToken().toLatin1());
    // Null means a POST without a JSON body; an empty object would be sent as {}.
    if (!body.is_null())
        request.json(body);
    return send(request);
}

HttpAnswer SandboxClient::poll()
{
    return send(HttpRequest::get(url(Sandbox::Ifood, QStringLiteral("/order/v1.0/events:polling?types=PLC,CFM,PRS,RTP,DSP,CON,CAN")))
                    .header("Content-Type", "application/json")
                    .header("Accept", "application/json")
                    .header("Connecteion", "Close")
                    .header("Authorization", "Bearer " + ifoodToken().toLatin1())
                    .header("x-polling-merchants", merchantId().toUtf8()));
}

HttpAnswer SandboxClient::control(const QByteArray &method, const QString &path, const Json &body)
{
    QNetworkRequest request(QUrl(url(Sandbox::Control, path)));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    QNetworkReply *reply = m_control.sendCustomRequest(request, method, body.is_null() ? QByteArray() : dumpJson(body));
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // The loop is the timer's context, so the timer goes away with it and cannot fire after this
    // method returns.
    QTimer::singleShot(15000, &loop, &QEventLoop::quit);
    // If the reply had already finished, its signal would be missed and the loop would run until
    // the timer.
    if (!reply->isFinished())
        loop.exec();
    HttpAnswer answer;
    // Without an HTTP answer the attribute is invalid and the status becomes 0.
    answer.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    answer.rawBody = reply->readAll();
    answer.body = QString::fromUtf8(answer.rawBody);
    // Stops a request still running after the timeout. It comes after readAll(), because aborting
    // closes the reply.
    reply->abort();
    reply->deleteLater();
    return answer;
}

Json SandboxClient::state()
{
    return answerJson(control("GET", QStringLiteral("/state")));
}

Json SandboxClient::placeOrder(const Json &recipe)
{
    return answerJson(control("POST", QStringLiteral("/orders"), recipe));
}

} // namespace zelmo::sandbox
