/*
 * Finds a local server address that answers, then checks the version of the server behind it. The
 * address probes try the candidates one after the other and build their URLs from the candidate
 * itself. The version check goes through state.serverAddress instead, so the caller has to store
 * the chosen address there before asking for the version.
 */
#include "localserver/connectionaddress.h"

#include "core/log.h"
#include "localserver/localserverlink.h"

// Coroutines here await only named values: temporaries inside a co_await expression are
// destroyed twice by this compiler (g++ 12).

namespace zelmo {

namespace {

HttpRequest probeRequest(const AppState &state, const QString &address)
{
    // An address or port that is turned down gives an empty base. It must stay empty, because
    // adding the path would hide the rejection behind a URL that is not blank.
    const QString base = localserver::baseAddressFor(state, address);
    HttpRequest request = HttpRequest::get(base.isEmpty() ? QString() : base + QStringLiteral("/echostring/online"));
    request.header("authorization", localserver::authorizationValue(state))
        .withTimeout(timeouts::short5s, QStringLiteral("timeOut"), 480);
    return request;
}

QCoro::Task<bool> answersOnline(Context &ctx, QString address)
{
    const HttpRequest request = probeRequest(ctx.state, address);
    const HttpAnswer answer = co_await ctx.http.send(request);
    // The echoed text is not compared; the status alone decides.
    co_return answer.status == 200;
}

// The first element of "result" as a whole number, or nothing.
std::optional<qint64> versionNumber(const HttpAnswer &answer)
{
    const auto document = answer.json();
    if (!document || !document->is_object())
        return std::nullopt;
    const auto result = document->find("result");
    if (result == document->end() || !result->is_array() || result->empty())
        return std::nullopt;
    const auto &first = result->front();
    // The version may come as text or as a whole number: {"result":["2565"]} and {"result":[2565]}
    // both give 2565. Any other type leaves digits empty, which the conversion below rejects.
    QString digits;
    if (first.is_string())
        digits = QString::fromStdString(first.get<std::string>());
    else if (first.is_number_integer())
        digits = QString::number(first.get<qint64>());
    bool ok = false;
    const qint64 version = digits.trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(version) : std::nullopt;
}

} // namespace

QCoro::Task<QString> getConnectionAddress(Context &ctx)
{
    const QString host = ctx.state.hostName.value_or(QString());
    if (!host.isEmpty()) {
        // The second address is probed only after the first has failed, so a working hostName wins
        // even when localName would answer too.
        const bool online = co_await answersOnline(ctx, host);
        if (online)
            co_return host;
    }
    const QString local = ctx.state.localName.value_or(QString());
    if (!local.isEmpty()) {
        const bool online = co_await answersOnline(ctx, local);
        if (online)
            co_return local;
    }
    co_return QString();
}

QCoro::Task<bool> getKxServerVersion(Context &ctx)
{
    HttpRequest request = localserver::get(ctx.state, QStringLiteral("/getserverversion"));
    request.withTimeout(timeouts::short5s, QStringLiteral("timeOut"));
    const HttpAnswer answer = co_await ctx.http.send(request);
    if (answer.status != 200)
        co_return false;
    const std::optional<qint64> version = versionNumber(answer);
    if (!version) {
        consoleLine(QStringLiteral("KXServer05 version: resposta ilegível: ") + answer.body.left(200));
        co_return false;
    }
    consoleLine(QStringLiteral("KXServer05 version: %1").arg(*version));
    // The versions are compared as plain whole numbers: 2565 passes and 2564 does not.
    co_return *version >= minimumKxServerVersion;
}

} // namespace zelmo
