/*
 * Compares the installed app version with the newest one at the registry, and reports the
 * installed one back. reqServerAppVersion reads and checks the whole answer into local variables
 * first and writes the state in one go at the end, so a bad answer cannot leave a mix of old and
 * new values. Versions are compared as whole numbers with the dots taken out. The report is
 * independent of that check and leaves the state alone.
 */
#include "maker/appversion.h"

#include "core/log.h"
#include "core/records/jsonfields.h"
#include "maker/makerrequest.h"

namespace zelmo {

namespace {

// A text of decimal digits read as a number; nothing for anything else.
std::optional<qulonglong> versionNumber(const QString &digits)
{
    if (digits.isEmpty())
        return std::nullopt;
    for (const QChar c : digits) {
        // toULongLong alone would also take surrounding blanks or a plus sign, so the characters
        // are checked one by one first.
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    }
    bool ok = false;
    const qulonglong number = digits.toULongLong(&ok);
    // With digits alone in the text, ok is false here just when the number does not fit in 64
    // bits.
    return ok ? std::optional<qulonglong>(number) : std::nullopt;
}

} // namespace

QString formatServerVersion(const QString &version)
{
    if (version.size() < 4)
        return version;
    return version.left(1) + QLatin1Char('.') + version.mid(1, 1) + QLatin1Char('.') + version.mid(2, 1)
           + QLatin1Char('.') + version.mid(3);
}

QCoro::Task<void> reqServerAppVersion(Context &ctx)
{
    auto request = HttpRequest::get(maker::registryUrl(ctx.state, QStringLiteral("/getdadosfuncao/kavroversaoapp/") + maker::appAcronym))
                       .withTimeout(timeouts::medium10s, QStringLiteral("timeout"));
    const HttpAnswer answer = co_await ctx.http.send(std::move(request));
    if (answer.status != 200)
        co_return;

    // Nothing is stored unless the whole answer can be used.
    QString serverVersion;
    std::optional<qulonglong> serverNumber;
    std::optional<qulonglong> localNumber;
    // Each throw below ends the lambda and comes back as the text in failure, so one place after
    // it logs the reason and leaves.
    const auto failure = jsonfield::attempt([&] {
        const auto document = jsonfield::parse(answer.body);
        const auto &list = jsonfield::asArray(document, "a resposta");
        if (list.empty())
            throw jsonfield::JsonFieldError(QStringLiteral("a resposta não traz a versão"));
        const auto &record = jsonfield::asObject(list.front(), "o registro de versão");
        const auto version = jsonfield::optText(record, "VERSAO_APP");
        if (!version)
            throw jsonfield::JsonFieldError(QStringLiteral("\"VERSAO_APP\" ausente"));
        // The value is not kept, but a record without this key is rejected as a whole.
        if (!jsonfield::optText(record, "URL_UPD"))
            throw jsonfield::JsonFieldError(QStringLiteral("\"URL_UPD\" ausente"));
        serverVersion = *version;
        serverNumber = versionNumber(serverVersion);
        if (!serverNumber)
            throw jsonfield::JsonFieldError(QStringLiteral("\"VERSAO_APP\" não é um número: ") + serverVersion);
        localNumber = versionNumber(QString(ctx.state.appVersion).remove(QLatin1Char('.')));
        if (!localNumber)
            throw jsonfield::JsonFieldError(QStringLiteral("versão do aplicativo ilegível: ") + ctx.state.appVersion);
    });
    if (failure) {
        consoleLine(QStringLiteral("Error: ") + *failure);
        co_return;
    }
    ctx.state.serverAppVersion = serverVersion;
    ctx.state.formatedServerAppVersion = formatServerVersion(serverVersion);
    // Both numbers hold a value here, because a missing one has thrown above and left through the
    // failure branch.
    ctx.state.updateAvailable = *localNumber < *serverNumber;
    ctx.state.cloudOnline = true;
}

QCoro::Task<void> postVersaoServerAppClient(Context &ctx)
{
    // The values go in as a bare list without keys, so their order matters and must be kept.
    const auto body = maker::parBody({ctx.state.clienteCNPJ, maker::appAcronym, ctx.state.deviceId,
                                      ctx.state.appVersion, QStringLiteral("0"), ctx.state.deviceDescription});
    auto request = HttpRequest::post(maker::registryUrl(ctx.state, QStringLiteral("/getdadosjson/postversaoappcliente")))
                       .json(body)
                       .withTimeout(timeouts::medium10s, QStringLiteral("timeout"));
    const HttpAnswer answer = co_await ctx.http.send(std::move(request));
    // Other statuses pass without a console line, and the caller gets no result to test.
    if (answer.status == 408)
        consoleLine(QStringLiteral("Timeout postversaoappcliente"));
    else if (answer.status == 200)
        consoleLine(QStringLiteral("postversaoappcliente OK"));
}

} // namespace zelmo
