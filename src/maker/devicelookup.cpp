#include "maker/devicelookup.h"

#include "core/log.h"
#include "core/records/ifoodfields.h"
#include "maker/makerrequest.h"

namespace zelmo {

namespace {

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

} // namespace

QCoro::Task<bool> checkDevicePreRegistered(Context &ctx)
{
    const HttpAnswer answer = co_await lookUp(ctx, QStringLiteral("P"));
    if (answer.status == 408) {
        co_await showDeviceErrorPage(ctx);
        co_return false;
    }

    std::optional<QString> failure;
    if (answer.substitute) {
        failure = answer.body;
    } else {
        if (answer.status != 200 || answer.body == QLatin1String("[]"))
            co_return false;
        bool found = false;
        QString description, cnpj, clientCode, token;
        failure = fields::attempt([&] {
            const auto document = fields::parse(answer.body);
            const auto &list = fields::asArray(document, "a resposta");
            if (list.empty())
                return;
            const auto &record = fields::asObject(list.front(), "o registro do dispositivo");
            // A key that is missing reads as null (a null QString).
            description = fields::optText(record, "descricao").value_or(QString());
            cnpj = fields::optText(record, "cnpj").value_or(QString());
            clientCode = fields::optText(record, "codigo_mm").value_or(QString());
            token = fields::optText(record, "token").value_or(QString());
            found = true;
        });
        if (!failure) {
            if (!found)
                co_return false;
            ctx.state.regDescription = description;
            ctx.state.regCNPJ = cnpj;
            ctx.state.regClientCode = clientCode;
            ctx.state.regToken = token;
            co_return true;
        }
    }
    consoleLine(QStringLiteral("Error: ") + *failure);
    co_await showDeviceErrorPage(ctx);
    co_return false;
}

QCoro::Task<int> checkDeviceRegistered(Context &ctx)
{
    const HttpAnswer answer = co_await lookUp(ctx, QStringLiteral("T"));
    consoleLine(QStringLiteral("Response status: ") + QString::number(answer.status));
    consoleLine(QStringLiteral("Response body: ") + answer.body);

    // A registry that cannot be reached, or whose answer cannot be read, is no proof that
    // this workstation is unregistered: that is a failed lookup, not 0.
    if (answer.substitute) {
        consoleLine(QStringLiteral("Error: ") + answer.body);
        co_return DeviceLookupFailed;
    }
    if (answer.status != 200)
        co_return DeviceLookupFailed;
    if (answer.body == QLatin1String("[]"))
        co_return DeviceNotRegistered;

    const ordered_json *record = nullptr;
    ordered_json document;
    auto failure = fields::attempt([&] {
        document = fields::parse(answer.body);
        const auto &list = fields::asArray(document, "a resposta");
        if (!list.empty())
            record = &fields::asObject(list.front(), "o registro do dispositivo");
    });
    if (failure) {
        consoleLine(QStringLiteral("Error: ") + *failure);
        co_return DeviceLookupFailed;
    }
    if (!record)
        co_return DeviceNotRegistered;

    // Registered from here on; the fields read before a bad one stay stored.
    failure = fields::attempt([&] {
        ctx.state.codigoMM = fields::optText(*record, "codigo_mm").value_or(QString());
        ctx.state.clienteCNPJ = fields::optText(*record, "cnpj").value_or(QString());
        ctx.state.deviceDescription = fields::optText(*record, "descricao").value_or(QString());
    });
    if (failure)
        consoleLine(QStringLiteral("Error: ") + *failure);
    co_return DeviceRegistered;
}

} // namespace zelmo
