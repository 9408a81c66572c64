#include "sandbox/registryservice.h"

#include <QDateTime>

namespace zelmo::sandbox {

using net::ServerRequest;
using net::ServerResponse;

namespace {

ServerResponse badRequest(const QString &reason)
{
    return jsonAnswer(Json{{"error", str(reason)}}, 400);
}

} // namespace

RegistryService::RegistryService(MakerStore &maker, LocalStore &local, std::function<QString()> localPort,
                                 std::function<QString()> installerUrl)
    : m_maker(maker)
    , m_local(local)
    , m_localPort(std::move(localPort))
    , m_installerUrl(std::move(installerUrl))
{
}

ServerResponse RegistryService::handle(const ServerRequest &request)
{
    const QString path = request.decodedPath();
    const QString versionPath = QStringLiteral("/getdadosfuncao/kavroversaoapp/");
    if (path.startsWith(versionPath)) {
        if (request.method != "GET")
            return badRequest(QStringLiteral("use GET"));
        if (path.mid(versionPath.size()) != appAcronym)
            return jsonAnswer(Json::array());
        return jsonAnswer(Json::array({{{"VERSAO_APP", str(m_maker.latestAppVersion)}, {"URL_UPD", str(m_installerUrl())}}}));
    }
    if (!path.startsWith(QLatin1String("/getdadosjson/")))
        return jsonAnswer(Json{{"error", "caminho não encontrado"}}, 404);
    if (request.method != "POST")
        return badRequest(QStringLiteral("use POST"));
    const std::optional<Json> body = parseJson(request.body);
    if (!body || !body->is_object())
        return badRequest(QStringLiteral("o corpo deve ser um objeto JSON com par1, par2, ..."));
    for (const auto &[key, value] : body->items())
        if (!value.is_string() && !value.is_null())
            return badRequest(QStringLiteral("%1 deve ser um texto").arg(qstr(key)));
    auto par = [&](int n) { return textAt(*body, ("par" + std::to_string(n)).c_str()); };
    const QString method = path.mid(QStringLiteral("/getdadosjson/").size());

    if (method == QLatin1String("selcfgdispositivo")) {
        Json rows = Json::array();
        for (const Json &d : m_maker.devices)
            if (!par(1).isEmpty() && textAt(d, "token") == par(1) && textAt(d, "sigla_app") == par(2)
                && textAt(d, "chk_ativo") == par(3))
                rows.push_back({{"codigo_mm", d.value("codigo_mm", Json())},
                                {"cnpj", d.value("cnpj", Json())},
                                {"descricao", d.value("descricao", Json())},
                                {"token", d.value("token", Json())}});
        return jsonAnswer(rows);
    }
    if (method == QLatin1String("getauth")) {
        if (par(1) != QLatin1String("20"))
            return jsonAnswer(Json::array());
        return jsonAnswer(Json::array({{{"username", str(m_local.username)}, {"password", str(m_local.password)}}}));
    }
    if (method == QLatin1String("serverconfig")) {
        if (par(1) != QLatin1String("S05") || par(2) != m_maker.shopCnpj)
            return jsonAnswer(Json::array());
        return jsonAnswer(Json::array({{{"hostname", "127.0.0.1"}, {"localname", "127.0.0.1"}, {"port", str(m_localPort())}}}));
    }
    if (method == QLatin1String("postversaoappcliente")) {
        Json report = Json::object();
        for (int n = 1; n <= 6; ++n)
            report["par" + std::to_string(n)] = (*body).value("par" + std::to_string(n), Json());
        report["recebidoEm"] = str(QDateTime::currentDateTime().toString(Qt::ISODateWithMs));
        m_maker.versionReports.push_back(report);
        return jsonAnswer(Json::array({{{"status", "OK"}}}));
    }
    return jsonAnswer(Json{{"error", str(QStringLiteral("método não encontrado: %1").arg(method))}}, 404);
}

} // namespace zelmo::sandbox
