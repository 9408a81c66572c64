/*
 * Fetches two sets of server data from the registry: the user name and password, and the host,
 * local name and port. Both functions post a parameter list, read the first record into local
 * variables and store the values together when the record could be read. Keys missing from that
 * record are no failure; they are stored as no value. The configuration lookup sends clienteCNPJ,
 * so that must be set before the call.
 */
#include "maker/kxserverconfig.h"

#include "core/log.h"
#include "core/records/jsonfields.h"
#include "maker/makerrequest.h"

namespace zelmo {

namespace {

QCoro::Task<HttpAnswer> post(Context &ctx, const QString &path, nlohmann::ordered_json body)
{
    auto request = HttpRequest::post(maker::registryUrl(ctx.state, path))
                       .json(body)
                       .withTimeout(maker::serviceDeadline, QStringLiteral("timeout"));
    co_return co_await ctx.http.send(std::move(request));
}

// The first record of a registry answer; a JsonFieldError when there is none.
const ordered_json &firstRecord(const ordered_json &document)
{
    // The result is a reference into document, so the caller must keep the document alive while it
    // uses the record.
    const auto &list = jsonfield::asArray(document, "a resposta");
    if (list.empty())
        throw jsonfield::JsonFieldError(QStringLiteral("a resposta não traz nenhum registro"));
    return jsonfield::asObject(list.front(), "o registro");
}

} // namespace

QCoro::Task<bool> getKXServerAuth(Context &ctx)
{
    const QString path = QStringLiteral("/getdadosjson/getauth");
    const auto body = maker::parBody({QStringLiteral("20")});
    const HttpAnswer answer = co_await post(ctx, path, body);
    // A "[]" body is not caught here; it goes on to firstRecord, which throws, so an empty answer
    // ends in a console line and false.
    if (answer.status != 200)
        co_return false;

    // Kept apart from the state until both are read: an unreadable "password" must not leave the
    // new user name beside the old password.
    std::optional<QString> user, password;
    const auto failure = jsonfield::attempt([&] {
        const auto document = jsonfield::parse(answer.body);
        const auto &record = firstRecord(document);
        user = jsonfield::optText(record, "username");
        password = jsonfield::optText(record, "password");
    });
    if (failure) {
        // The reason names keys and types only, never a value of the answer.
        consoleLine(QStringLiteral("Error: ") + *failure);
        co_return false;
    }
    // Both are registered before they reach the state, and a missing one has nothing to register.
    if (user)
        registerSecret(*user);
    if (password)
        registerSecret(*password);
    ctx.state.userNameAuth = user;
    ctx.state.passwordAuth = password;
    co_return true;
}

QCoro::Task<bool> getKXServerConfig(Context &ctx)
{
    const QString path = QStringLiteral("/getdadosjson/serverconfig");
    const auto body = maker::parBody({QStringLiteral("S05"), ctx.state.clienteCNPJ});
    const HttpAnswer answer = co_await post(ctx, path, body);
    // An empty list leaves here without a console line, unlike in getKXServerAuth, and the stored
    // configuration stays as it was.
    if (answer.status != 200 || answer.body == QLatin1String("[]"))
        co_return false;

    std::optional<QString> host, local, port;
    const auto failure = jsonfield::attempt([&] {
        const auto document = jsonfield::parse(answer.body);
        const auto &record = firstRecord(document);
        host = jsonfield::optText(record, "hostname");
        local = jsonfield::optText(record, "localname");
        port = jsonfield::optText(record, "port");
    });
    if (failure) {
        consoleLine(QStringLiteral("Error: ") + *failure);
        co_return false;
    }
    // Replaced as a set, so a key missing from the new record clears the old value instead of
    // mixing two configurations. The port stays a text and is not checked as a number.
    ctx.state.hostName = host;
    ctx.state.localName = local;
    ctx.state.port = port;
    co_return true;
}

} // namespace zelmo
