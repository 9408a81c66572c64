/*
 * Asks the registry whether this workstation is known, by deviceId. Both public functions send the
 * same request through lookUp and differ in the kind, "P" for a pending registration and "T" for
 * an active one. They treat failure differently: the pending check shows the error page itself,
 * while the active check returns LookupFailed and leaves the reaction to its caller. The pending
 * data goes to the reg fields of the state, the active data to codigoMM, clienteCNPJ and
 * deviceDescription.
 */
#include "maker/devicelookup.h"

#include "core/log.h"
#include "core/records/jsonfields.h"
#include "maker/makerrequest.h"

namespace zelmo {

namespace {

// kind is a reference that has to stay valid while the task runs; the callers await the call in
// the same expression, which keeps their temporary text alive.
QCoro::Task<HttpAnswer> lookUp(Context &ctx, const QString &kind)
{
    auto request = HttpRequest::post(maker::registryUrl(ctx.state, QStringLiteral("/getdadosjson/selcfgdispositivo")))
                       .json(maker::parBody({ctx.state.deviceId, maker::appAcronym, kind}))
                       .withTimeout(timeouts::medium10s, QStringLiteral("timeout"));
    co_return co_await ctx.http.send(std::move(request));
}

QCoro::Task<void> showDeviceErrorPage(Context &ctx)
{
    if (!ctx.navigator)
        co_return;
    co_await ctx.navigator->pushForResult(Page::error(QStringLiteral("Falha ao obter configurações do dispositivo"),
                                                      QStringLiteral("Houve uma falha ao buscar dados do dispositivo. Tente novamente.")));
}

// A pending registration as the registry holds it; a key that is missing reads as null
// (a null QString).
struct PendingRegistration {
    QString description;
    QString cnpj;
    QString clientCode;
    QString token;
};

// What the pre-registration lookup answered: a pending registration, none (another status,
// no record), or why the answer could not be used (a transport failure, an unreadable body).
struct PendingLookup {
    // At most one of the two is set. Both empty means that the registry answered and has nothing
    // pending.
    std::optional<PendingRegistration> registration;
    std::optional<QString> failure;
};

PendingLookup readPendingLookup(const HttpAnswer &answer)
{
    // Tested before the status, because a substitute answer stands for a failed request and its
    // body is the reason, not JSON. Testing the status first could turn a failure into "nothing
    // pending".
    if (answer.substitute)
        return {std::nullopt, answer.body};
    if (answer.status != 200 || answer.body == QLatin1String("[]"))
        return {};
    std::optional<PendingRegistration> found;
    const auto failure = jsonfield::attempt([&] {
        const auto document = jsonfield::parse(answer.body);
        const auto &list = jsonfield::asArray(document, "a resposta");
        // Leaves the lambda without an error, so an empty list ends as no registration, the same
        // as the "[]" body above.
        if (list.empty())
            return;
        const auto &record = jsonfield::asObject(list.front(), "o registro do dispositivo");
        // The four fields are read before found is assigned, so one unreadable field leaves found
        // empty instead of half filled.
        found = PendingRegistration{jsonfield::optText(record, "descricao").value_or(QString()),
                                    jsonfield::optText(record, "cnpj").value_or(QString()),
                                    jsonfield::optText(record, "codigo_mm").value_or(QString()),
                                    jsonfield::optText(record, "token").value_or(QString())};
    });
    if (failure)
        return {std::nullopt, failure};
    return {found, std::nullopt};
}

} // namespace

QCoro::Task<bool> checkDevicePreRegistered(Context &ctx)
{
    const HttpAnswer answer = co_await lookUp(ctx, QStringLiteral("P"));
    // A time-out gets its own test because readPendingLookup takes a status other than 200 for
    // nothing pending, unless the answer is a substitute, and would then show no page.
    if (answer.status == 408) {
        co_await showDeviceErrorPage(ctx);
        co_return false;
    }
    const PendingLookup read = readPendingLookup(answer);
    if (read.failure) {
        consoleLine(QStringLiteral("Error: ") + *read.failure);
        co_await showDeviceErrorPage(ctx);
        co_return false;
    }
    if (!read.registration)
        co_return false;
    // Reached with a complete record, so the four values in the state belong to the same
    // registration. A key missing from the record overwrites its old value with a null text.
    ctx.state.regDescription = read.registration->description;
    ctx.state.regCNPJ = read.registration->cnpj;
    ctx.state.regClientCode = read.registration->clientCode;
    ctx.state.regToken = read.registration->token;
    co_return true;
}

QCoro::Task<DeviceRegistration> checkDeviceRegistered(Context &ctx)
{
    const HttpAnswer answer = co_await lookUp(ctx, QStringLiteral("T"));
    consoleLine(QStringLiteral("Response status: ") + QString::number(answer.status));
    consoleLine(QStringLiteral("Response body: ") + answer.body);

    // A registry that cannot be reached, or whose answer cannot be read, is no proof that
    // this workstation is unregistered: that is a failed lookup.
    if (answer.substitute) {
        consoleLine(QStringLiteral("Error: ") + answer.body);
        co_return DeviceRegistration::LookupFailed;
    }
    if (answer.status != 200)
        co_return DeviceRegistration::LookupFailed;
    // A 200 with an empty list is the registry's own statement that there is no active
    // registration, unlike the failures above.
    if (answer.body == QLatin1String("[]"))
        co_return DeviceRegistration::NotRegistered;

    // record will point into document, so document is declared outside the lambda and must not
    // change until the fields have been read.
    const ordered_json *record = nullptr;
    ordered_json document;
    auto failure = jsonfield::attempt([&] {
        document = jsonfield::parse(answer.body);
        const auto &list = jsonfield::asArray(document, "a resposta");
        if (!list.empty())
            record = &jsonfield::asObject(list.front(), "o registro do dispositivo");
    });
    if (failure) {
        consoleLine(QStringLiteral("Error: ") + *failure);
        co_return DeviceRegistration::LookupFailed;
    }
    // Also reached for an empty list that is not written exactly as "[]", for instance with a
    // blank inside.
    if (!record)
        co_return DeviceRegistration::NotRegistered;

    // Registered from here on; the fields read before a bad one stay stored.
    failure = jsonfield::attempt([&] {
        // These go straight into the state one by one. If "cnpj" is unreadable, codigoMM is
        // already new while clienteCNPJ and deviceDescription keep their old values, and the
        // result is still Registered.
        ctx.state.codigoMM = jsonfield::optText(*record, "codigo_mm").value_or(QString());
        ctx.state.clienteCNPJ = jsonfield::optText(*record, "cnpj").value_or(QString());
        ctx.state.deviceDescription = jsonfield::optText(*record, "descricao").value_or(QString());
    });
    if (failure)
        consoleLine(QStringLiteral("Error: ") + *failure);
    co_return DeviceRegistration::Registered;
}

} // namespace zelmo
