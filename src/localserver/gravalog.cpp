/*
 * Posts one log line to the local server and reports the result on the console alone. The message
 * is redacted while the body is built, so a secret must be registered before the line that
 * mentions it is logged. Reporting through ctx.log would start another post from inside this one.
 */
#include "localserver/gravalog.h"

#include "core/log.h"
#include "localserver/localserverlink.h"

namespace zelmo {

namespace {

HttpRequest logRequest(const AppState &state, const QString &message)
{
    nlohmann::ordered_json body = nlohmann::ordered_json::object();
    body["api"] = "ZelmoForIfood";
    body["msg"] = redact(message).toStdString();
    HttpRequest request = localserver::post(state, QStringLiteral("/savelogapi"));
    request.json(body).withTimeout(timeouts::short5s, QStringLiteral("timeout"));
    return request;
}

} // namespace

QCoro::Task<void> GravaLog::fGravaLog(AppState &state, Http &http, QString message)
{
    const HttpRequest request = logRequest(state, message);
    const HttpAnswer answer = co_await http.send(request);
    if (answer.status != 200)
        co_return;
    // {"result":["777"]} is confirmed on the console and {"result":[]} passes in silence. A body
    // without that list is printed, cut to 200 characters.
    switch (localserver::writeOutcome(answer)) {
    case localserver::WriteOutcome::Written:
        consoleLine(QStringLiteral("Log Gravado com sucesso"));
        break;
    case localserver::WriteOutcome::Refused:
        break;
    case localserver::WriteOutcome::Unreadable:
        consoleLine(QStringLiteral("Error: resposta sem lista \"result\": ") + answer.body.left(200));
        break;
    }
}

} // namespace zelmo
