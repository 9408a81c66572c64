/*
 * Builds one JSON object from the registration fields in the context's state, posts it to the
 * cloud API with the bearer token and reduces the answer to a bool. Nothing is written back to the
 * state, so acting on the result is left to the caller.
 */
#include "maker/registerdevice.h"

#include "core/log.h"
#include "core/records/jsonfields.h"
#include "maker/makerrequest.h"

namespace zelmo {

namespace {

// Strips punctuation and spaces: "12.345/0001" becomes "123450001". A null text stays null, so
// that it still goes out as JSON null.
QString lettersAndDigits(const QString &text)
{
    if (text.isNull())
        return text;
    QString kept = QStringLiteral("");
    for (const QChar c : text) {
        if (c.isLetterOrNumber())
            kept.append(c);
    }
    return kept;
}

} // namespace

QCoro::Task<bool> registerDevice(Context &ctx)
{
    const AppState &s = ctx.state;
    nlohmann::ordered_json body = nlohmann::ordered_json::object();
    body["descricao"] = (QStringLiteral("QRB - ") + s.regDescription).toStdString();
    body["cnpj"] = jsonfield::textOrNull(lettersAndDigits(s.regCNPJ));
    body["codigo_mm"] = jsonfield::textOrNull(s.regClientCode);
    body["token"] = jsonfield::textOrNull(s.regToken);
    body["sistema_op"] = jsonfield::textOrNull(s.regOperatingSystem);
    body["sigla_app"] = maker::appAcronym.toStdString();
    body["chk_ativo"] = "P";

    auto request = HttpRequest::post(maker::cloudUrl(s, QStringLiteral("/sistema/insertcfgdispositivo")))
                       .header("Content-Type", "application/json")
                       .header("Authorization", "Bearer " + s.cloudToken.toUtf8())
                       .json(body)
                       .once()   // an insert: sent again, it would register the workstation twice
                       .withTimeout(maker::serviceDeadline, QStringLiteral("timeout"));
    consoleLine(QStringLiteral("Registrando dispositivo: ") + QString::fromStdString(body.dump()));
    const HttpAnswer answer = co_await ctx.http.send(std::move(request));
    consoleLine(QStringLiteral("Registro do dispositivo: %1 %2").arg(answer.status).arg(answer.body));
    // The status alone does not decide: an answer made locally after a time-out or transport
    // failure is refused, and so is a 200 whose body is the empty list.
    co_return answer.status == 200 && !answer.substitute && answer.body != QLatin1String("[]");
}

} // namespace zelmo
