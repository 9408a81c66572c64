/*
 * Builds the list of installation checks, from the registration server through the cloud API and
 * the local server to iFood, and runs it as a text report with an exit code. Each check awaits the
 * app's own request functions and judges them by their return value, by what ctx.state holds
 * afterwards, or through CheckOutcome::byAnswers. The checks share that state and write to it, so
 * their order in the list matters: device id, addresses, CNPJ and merchant id are tested as
 * preconditions before the requests that follow.
 */
#include "workflow/diagnostics.h"

#include "ifood/catalogrequests.h"
#include "ifood/marketplaceauth.h"
#include "ifood/merchant.h"
#include "localserver/connectionaddress.h"
#include "localserver/marketplaceconfig.h"
#include "localserver/referencelists.h"
#include "localserver/serienfe.h"
#include "maker/appversion.h"
#include "maker/devicelookup.h"
#include "maker/ifoodconfig.h"
#include "maker/kxapitoken.h"
#include "maker/kxserverconfig.h"

// Every awaited result is put in a local before it is tested: g++ 12 miscompiles
// `if (co_await ...)` when a later co_await in the same coroutine has temporaries.

namespace zelmo {

namespace {

// An unset value and an empty one read the same in the report.
QString orNone(const std::optional<QString> &value)
{
    return value && !value->isEmpty() ? *value : QStringLiteral("(vazio)");
}

// Only stores the function; no request is made until the check is run with a Context.
DiagnosticCheck check(QString name, std::function<QCoro::Task<CheckOutcome>(Context &)> run)
{
    return {std::move(name), std::move(run)};
}

} // namespace

// The lambdas are coroutines and capture nothing. Captures would live in the closure, not in the
// coroutine frame, and would dangle if the closure went away while a request was suspended; pass
// anything new through ctx.
QList<DiagnosticCheck> startupDiagnosticChecks()
{
    QList<DiagnosticCheck> checks;
    checks << check(QStringLiteral("Servidor de registro: versão mais recente do app"), [](Context &ctx) -> QCoro::Task<CheckOutcome> {
        co_await reqServerAppVersion(ctx);
        // The request's outcome is read from cloudOnline, not from a return value.
        if (!ctx.state.cloudOnline)
            co_return CheckOutcome::fail();
        // The raw version text stands in when no formatted one was set.
        co_return CheckOutcome::pass(QStringLiteral("versão %1").arg(ctx.state.formatedServerAppVersion.value_or(ctx.state.serverAppVersion)));
    });
    checks << check(QStringLiteral("Servidor de registro: cadastro do dispositivo"), [](Context &ctx) -> QCoro::Task<CheckOutcome> {
        if (ctx.state.deviceId.isEmpty())
            co_return CheckOutcome::fail(QStringLiteral("identificação da máquina não encontrada"));
        // Pending activation is asked first, so such a device gets its own message and the
        // registration lookup is skipped.
        const bool pending = co_await checkDevicePreRegistered(ctx);
        if (pending)
            co_return CheckOutcome::fail(QStringLiteral("cadastro pendente de ativação"));
        const DeviceRegistration registration = co_await checkDeviceRegistered(ctx);
        if (registration == DeviceRegistration::NotRegistered)
            co_return CheckOutcome::fail(QStringLiteral("dispositivo %1 não cadastrado").arg(ctx.state.deviceId));
        // A failed lookup stays apart from "não cadastrado": it says nothing about whether the
        // device is registered.
        if (registration == DeviceRegistration::LookupFailed)
            co_return CheckOutcome::fail();
        co_return CheckOutcome::pass(ctx.state.deviceDescription);
    });
    checks << check(QStringLiteral("Servidor de registro: credenciais do servidor local"), [](Context &ctx) -> QCoro::Task<CheckOutcome> {
        const bool fetched = co_await getKXServerAuth(ctx);
        co_return CheckOutcome::when(fetched);
    });
    checks << check(QStringLiteral("Servidor de registro: endereço do servidor local"), [](Context &ctx) -> QCoro::Task<CheckOutcome> {
        const bool loaded = co_await getKXServerConfig(ctx);
        if (!loaded)
            co_return CheckOutcome::fail();
        // The three-argument arg() fills all places in one pass, so a "%1" inside a value is not
        // replaced again. With no hostName, localName "caixa" and port "8080" the note is "(vazio)
        // / caixa, porta 8080".
        co_return CheckOutcome::pass(QStringLiteral("%1 / %2, porta %3")
                                         .arg(orNone(ctx.state.hostName), orNone(ctx.state.localName), orNone(ctx.state.port)));
    });
    checks << check(QStringLiteral("API na nuvem: login"), [](Context &ctx) -> QCoro::Task<CheckOutcome> {
        co_await KxApiToken::getToken(ctx);
        co_return CheckOutcome::when(!ctx.state.cloudToken.isEmpty());
    });
    checks << check(QStringLiteral("API na nuvem: configuração iFood da loja"), [](Context &ctx) -> QCoro::Task<CheckOutcome> {
        if (ctx.state.clienteCNPJ.isEmpty())
            co_return CheckOutcome::fail(QStringLiteral("CNPJ da loja desconhecido"));
        const bool fetched = co_await getIfoodConfig(ctx);
        // A successful fetch is not enough: a configuration that leaves the merchant id unset or
        // empty fails too.
        co_return CheckOutcome::when(fetched && ctx.state.merchantId && !ctx.state.merchantId->isEmpty());
    });
    checks << check(QStringLiteral("Servidor local: conexão"), [](Context &ctx) -> QCoro::Task<CheckOutcome> {
        // Fails early only when both addresses are unset; one of them is enough to try a
        // connection.
        if (!ctx.state.hostName && !ctx.state.localName)
            co_return CheckOutcome::fail(QStringLiteral("nenhum endereço do servidor local conhecido"));
        const QString address = co_await getConnectionAddress(ctx);
        if (address.isEmpty())
            co_return CheckOutcome::fail(QStringLiteral("nenhum dos endereços respondeu (%1, %2)")
                                             .arg(orNone(ctx.state.hostName), orNone(ctx.state.localName)));
        // The answering address is written to the shared state, so checks moved ahead of this one
        // would run with whatever serverAddress held before.
        ctx.state.serverAddress = address;
        co_return CheckOutcome::pass(QStringLiteral("respondeu em %1").arg(address));
    });
    checks << check(QStringLiteral("Servidor local: versão 2.5.6.5 ou superior"), [](Context &ctx) -> QCoro::Task<CheckOutcome> {
        const bool recent = co_await getKxServerVersion(ctx);
        // The minimum version in the label is only text; the verdict is the bool from
        // getKxServerVersion, so the two must be kept in step.
        co_return CheckOutcome::when(recent);
    });
    checks << check(QStringLiteral("Servidor local: configuração do marketplace"), [](Context &ctx) -> QCoro::Task<CheckOutcome> {
        // Read only: a shop without a configuration is reported, not given the default.
        const std::optional<MarketplaceConfig> config = co_await GetMarketPlaceConfig::readMarketplaceConfig(ctx);
        // No value at all is a failure, while a value without operationType is a shop that has no
        // configuration yet, which passes with a note.
        if (!config)
            co_return CheckOutcome::fail();
        if (!config->operationType)
            co_return CheckOutcome::pass(QStringLiteral("sem configuração; o app usará \"C\""));
        co_return CheckOutcome::pass(QStringLiteral("modo %1").arg(*config->operationType));
    });
    checks << check(QStringLiteral("Servidor local: produtos"), [](Context &ctx) -> QCoro::Task<CheckOutcome> {
        const bool loaded = co_await getLocalProducts(ctx);
        if (!loaded)
            co_return CheckOutcome::fail();
        // Only a failed load fails the check. An empty list passes as "0 produtos", and the links,
        // printers and brands below follow the same rule.
        co_return CheckOutcome::pass(QStringLiteral("%1 produtos").arg(ctx.state.pravikData.localProducts.size()));
    });
    checks << check(QStringLiteral("Servidor local: vínculos de produtos"), [](Context &ctx) -> QCoro::Task<CheckOutcome> {
        const bool loaded = co_await getMarketplaceProd(ctx);
        if (!loaded)
            co_return CheckOutcome::fail();
        co_return CheckOutcome::pass(QStringLiteral("%1 vínculos").arg(ctx.state.pravikData.markeplaceProdLocal.size()));
    });
    checks << check(QStringLiteral("Servidor local: impressoras"), [](Context &ctx) -> QCoro::Task<CheckOutcome> {
        const bool loaded = co_await getPrinters(ctx);
        if (!loaded)
            co_return CheckOutcome::fail();
        co_return CheckOutcome::pass(QStringLiteral("%1 impressoras").arg(ctx.state.pravikData.printers.size()));
    });
    checks << check(QStringLiteral("Servidor local: bandeiras de cartão"), [](Context &ctx) -> QCoro::Task<CheckOutcome> {
        const bool loaded = co_await getBrands(ctx);
        if (!loaded)
            co_return CheckOutcome::fail();
        co_return CheckOutcome::pass(QStringLiteral("%1 bandeiras").arg(ctx.state.pravikData.brandsList.size()));
    });
    checks << check(QStringLiteral("Servidor local: série da NF-e"), [](Context &ctx) -> QCoro::Task<CheckOutcome> {
        co_await getSerieNFE(ctx);
        // The note only words the series found; having none does not by itself choose a failure
        // here.
        co_return CheckOutcome::byAnswers(ctx.state.serieNFE.isEmpty() ? QStringLiteral("nenhuma série")
                                                                       : QStringLiteral("série %1").arg(ctx.state.serieNFE));
    });
    checks << check(QStringLiteral("iFood: autenticação"), [](Context &ctx) -> QCoro::Task<CheckOutcome> {
        // Clearing the token first makes the test below prove a login from this run; a token left
        // from earlier would otherwise pass even if authentication failed.
        ctx.state.ifoodAccessToken.clear();
        co_await getMarkeplaceAuth(ctx);
        co_return CheckOutcome::when(!ctx.state.ifoodAccessToken.isEmpty());
    });
    checks << check(QStringLiteral("iFood: nome da loja"), [](Context &ctx) -> QCoro::Task<CheckOutcome> {
        if (!ctx.state.merchantId)
            co_return CheckOutcome::fail(QStringLiteral("merchant id da loja desconhecido"));
        const MerchantNameResult result = co_await getMerchantName(ctx);
        // Tested before the general failure so that the missing permission keeps its own message.
        if (result.pageShown)
            co_return CheckOutcome::fail(QStringLiteral("o app não tem permissão para acessar essa loja"));
        if (!result)
            co_return CheckOutcome::fail();
        co_return CheckOutcome::pass(ctx.state.merchantName);
    });
    checks << check(QStringLiteral("iFood: situação da loja"), [](Context &ctx) -> QCoro::Task<CheckOutcome> {
        co_await getMerchantState(ctx);
        // Three cases: unset means the state was not reported, and only a set value is read as
        // open or closed.
        const QString note = !ctx.state.merchantOpen ? QStringLiteral("situação não informada")
                                                     : (*ctx.state.merchantOpen ? QStringLiteral("aberta") : QStringLiteral("fechada"));
        co_return CheckOutcome::byAnswers(note);
    });
    checks << check(QStringLiteral("iFood: cardápios"), [](Context &ctx) -> QCoro::Task<CheckOutcome> {
        co_await getCatalogs(ctx);
        co_return CheckOutcome::byAnswers(QStringLiteral("%1 cardápios").arg(ctx.state.marketPlaceData.marketPlaceCatalogs.size()));
    });
    return checks;
}

// `ctx` and `out` are held by reference across every suspension, so both must outlive the returned
// task.
QCoro::Task<int> runStartupDiagnostics(Context &ctx, QTextStream &out)
{
    // Qt::endl also flushes, so the heading shows before the first request is awaited.
    out << QStringLiteral("Zelmo for iFood %1 — diagnóstico da instalação").arg(ctx.state.appVersion) << Qt::endl;
    // Kept in a local so that the list and its functions live in this coroutine's frame until
    // runDiagnostics has finished.
    const QList<DiagnosticCheck> checks = startupDiagnosticChecks();
    const DiagnosticsSummary summary = co_await runDiagnostics(ctx, checks, out);
    // 0 when everything passed and 1 otherwise, in the manner of a process exit code.
    co_return summary.allPassed() ? 0 : 1;
}

} // namespace zelmo
