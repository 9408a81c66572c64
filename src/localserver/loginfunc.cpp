/*
 * Checks an operator's code and password with the local server and, on success, stores that
 * operator in ctx.state. Each failure shows a warning where dialogs exist and returns false,
 * leaving the previous operator untouched. The stored code and password are used later, when an
 * electronic document is submitted.
 */
#include "localserver/loginfunc.h"

#include "core/log.h"
#include "core/records/jsonfields.h"
#include "localserver/localserverlink.h"

namespace zelmo {

namespace {

struct Operator {
    QString code, name, password;
};

HttpRequest loginRequest(const AppState &state, const QString &code, const QString &password)
{
    nlohmann::ordered_json body = nlohmann::ordered_json::object();
    body["cod_func"] = code.toStdString();
    body["senha"] = password.toStdString();
    HttpRequest request = localserver::post(state, QStringLiteral("/func_LoginFunc/T"));
    request.json(body).withTimeout(timeouts::long15s, QStringLiteral("TimeOut!")).onTransportError(QStringLiteral("Error: "));
    return request;
}

// The operator of the first row, or nothing when the answer cannot be read that way.
std::optional<Operator> readOperator(const HttpAnswer &answer)
{
    try {
        const auto list = localserver::rows(answer);
        if (list.empty())
            return std::nullopt;
        const auto &first = list.front();
        // The answer spells the key "SENHA" while the request uses "senha"; JSON keys are
        // case-sensitive, so the two must not be made alike.
        return Operator{jsonfield::text(first, "cod_func", QString()), jsonfield::text(first, "nome", QString()),
                        jsonfield::text(first, "SENHA", QString())};
    } catch (const jsonfield::JsonFieldError &) {
        // The error text may quote the answer, and the answer holds the password.
        return std::nullopt;
    }
}

QCoro::Task<bool> warn(Context &ctx, QString message)
{
    // The result is false with or without a dialog, which lets the login show its warning and fail
    // in a single statement.
    if (ctx.dialogs)
        co_await ctx.dialogs->warning(message);
    co_return false;
}

} // namespace

QCoro::Task<bool> postLoginFunc(Context &ctx, QString code, QString password)
{
    // Registration comes first, so the password is already known as a secret when the request is
    // built and sent.
    registerSecret(password);
    const HttpRequest request = loginRequest(ctx.state, code, password);
    const HttpAnswer answer = co_await ctx.http.send(request);
    // The status only: the answer carries the operator's password.
    consoleLine(QStringLiteral("postLoginFunc status: %1").arg(answer.status));
    if (answer.status != 200)
        co_return co_await warn(ctx, loginFailedMessage);
    // This check has to precede readOperator, which also gives nothing for an empty list; wrong
    // credentials would then be reported as a general login failure.
    if (localserver::noRows(answer))
        co_return co_await warn(ctx, loginWrongCredentialsMessage);
    const std::optional<Operator> op = readOperator(answer);
    if (!op) {
        consoleLine(QStringLiteral("postLoginFunc: resposta ilegível"));
        co_return co_await warn(ctx, loginFailedMessage);
    }
    // The password in the answer is registered separately, because nothing here ensures that it is
    // spelt like the one typed in.
    registerSecret(op->password);
    // The three fields are set together with no await between them, so other coroutines on this
    // thread never see a mix of two operators.
    ctx.state.operatorCode = op->code;
    ctx.state.operatorName = op->name;
    ctx.state.operatorPassword = op->password;
    co_return true;
}

} // namespace zelmo
