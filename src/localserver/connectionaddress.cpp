#include "localserver/connectionaddress.h"

#include "core/log.h"
#include "localserver/localserverlink.h"

namespace zelmo {

namespace {

QCoro::Task<bool> answersOnline(Context &ctx, const QString &address)
{
    const QString base = localserver::baseAddressFor(ctx.state, address);
    const HttpAnswer answer = co_await ctx.http.send(
        HttpRequest::get(base.isEmpty() ? QString() : base + QStringLiteral("/echostring/online"))
            .header("authorization", localserver::authorizationValue(ctx.state))
            .withTimeout(timeouts::short5s, QStringLiteral("timeOut"), 480));
    co_return answer.status == 200;
}

} // namespace

QCoro::Task<QString> getConnectionAddress(Context &ctx)
{
    const QString host = ctx.state.hostName.value_or(QString());
    if (!host.isEmpty() && co_await answersOnline(ctx, host))
        co_return host;
    const QString local = ctx.state.localName.value_or(QString());
    if (!local.isEmpty() && co_await answersOnline(ctx, local))
        co_return local;
    co_return QString();
}

QCoro::Task<bool> getKxServerVersion(Context &ctx)
{
    const HttpAnswer answer = co_await ctx.http.send(
        localserver::get(ctx.state, QStringLiteral("/getserverversion")).withTimeout(timeouts::short5s, QStringLiteral("timeOut")));
    if (answer.status != 200)
        co_return false;
    const auto document = answer.json();
    if (!document || !document->is_object() || !document->contains("result") || !(*document)["result"].is_array()
        || (*document)["result"].empty()) {
        consoleLine(QStringLiteral("KXServer05 version: resposta ilegível: ") + answer.body.left(200));
        co_return false;
    }
    const auto &first = (*document)["result"].front();
    QString digits;
    if (first.is_string())
        digits = QString::fromStdString(first.get<std::string>());
    else if (first.is_number_integer())
        digits = QString::number(first.get<qint64>());
    bool ok = false;
    const qint64 version = digits.trimmed().toLongLong(&ok);
    if (!ok) {
        consoleLine(QStringLiteral("KXServer05 version: não é um número: ") + QString::fromStdString(first.dump()));
        co_return false;
    }
    consoleLine(QStringLiteral("KXServer05 version: %1").arg(version));
    co_return version >= minimumKxServerVersion;
}

} // namespace zelmo
