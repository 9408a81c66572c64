/*
 * Answers the requests of the maker's cloud API from two stores it shares with the rest of the
 * sandbox. Everything enters through handle: the installer, the product page and the login are
 * served without a token, while paths under /sistema/ first need a bearer token the maker store
 * accepts, such as the one login issues. Registering a device writes to the maker store's device
 * list; the configuration lookup only reads the stores. A refusal is an ordinary answer with an
 * error status and a JSON message.
 */
#include "sandbox/cloudservice.h"

#include "core/textforms.h"
#include "sandbox/ifoodservice.h"

namespace zelmo::sandbox {

using net::ServerRequest;
using net::ServerResponse;

namespace {

// The status goes out twice, as the HTTP status and as statusCode in the body, so a client can
// read either.
ServerResponse message(int status, const QString &text)
{
    return jsonAnswer(Json{{"statusCode", status}, {"message", str(text)}}, status);
}

} // namespace

// Both stores are held by reference: they must outlive the service, and a change made to them
// elsewhere shows in the next answer.
CloudService::CloudService(MakerStore &maker, IfoodStore &ifood)
    : m_maker(maker)
    , m_ifood(ifood)
{
}

QByteArray CloudService::installerBytes()
{
    QByteArray bytes = "MZ Zelmo for iFood - instalador de demonstracao (sandbox)\n";
    // Whole lines are appended until the size reaches 262144 bytes, so the result may pass that
    // mark by less than one line. The content is the same on every call.
    while (bytes.size() < 256 * 1024)
        bytes += "Este arquivo nao instala nada: ele so existe para o download de atualizacao.\n";
    return bytes;
}

ServerResponse CloudService::handle(const ServerRequest &request)
{
    const QString path = request.decodedPath();
    if (path == installerPath && request.method == "GET") {
        // The json helper only wraps the bytes here; its content type is replaced so that they go
        // out as a binary.
        ServerResponse file = ServerResponse::json(installerBytes());
        file.contentType = "application/octet-stream";
        return file;
    }
    if (path == productPagePath && request.method == "GET") {
        ServerResponse page = ServerResponse::text(
            "<!doctype html><html lang=\"pt-BR\"><meta charset=\"utf-8\"><title>Zelmo for iFood</title>"
            "<h1>Zelmo for iFood</h1><p>P\xc3\xa1gina do produto (sandbox).</p></html>");
        page.contentType = "text/html; charset=utf-8";
        return page;
    }
    if (path == QLatin1String("/users/login")) {
        if (request.method != "POST")
            return message(405, QStringLiteral("Use POST"));
        return login(request);
    }
    // An unknown path outside /sistema/ gets 404 even without a token; an unknown one below it
    // gets 401 until the token is valid, and only then 404.
    if (!path.startsWith(QLatin1String("/sistema/")))
        return message(404, QStringLiteral("Cannot %1 %2").arg(QString::fromLatin1(request.method), path));
    // The scheme is matched case-sensitively, and mid(7) drops "Bearer " with its space: "Bearer
    // abc" is checked as "abc".
    const QByteArray authorization = request.header("Authorization");
    if (!authorization.startsWith("Bearer ")
        || !m_maker.cloudTokenValid(QString::fromLatin1(authorization.mid(7)), sandboxNow()))
        return message(401, QStringLiteral("Unauthorized"));
    if (path == QLatin1String("/sistema/insertcfgdispositivo") && request.method == "POST")
        return registerDevice(request);
    if (path == QLatin1String("/sistema/getifoodcfg") && request.method == "GET")
        return ifoodConfig(request);
    return message(404, QStringLiteral("Cannot %1 %2").arg(QString::fromLatin1(request.method), path));
}

ServerResponse CloudService::login(const ServerRequest &request)
{
    const std::optional<Json> body = parseJson(request.body);
    if (!body || !body->is_object() || !(*body).contains("email") || !(*body).contains("senha"))
        return message(400, QStringLiteral("Informe email e senha"));
    if (textAt(*body, "email") != m_maker.cloudEmail || textAt(*body, "senha") != m_maker.cloudPassword)
        return message(401, QStringLiteral("E-mail ou senha inválidos"));
    // Issued against sandboxNow(), the same clock handle passes when it checks the token, so both
    // sides agree on its age.
    const QString token = m_maker.issueCloudToken(sandboxNow());
    return jsonAnswer(Json{{"token", str(token)},
                           {"expiresIn", m_maker.cloudTokenLifetimeSeconds},
                           {"user", {{"email", str(m_maker.cloudEmail)}, {"nome", "Integração Zelmo for iFood"}}}},
                      201);
}

ServerResponse CloudService::registerDevice(const ServerRequest &request)
{
    const std::optional<Json> body = parseJson(request.body);
    if (!body || !body->is_object())
        return message(400, QStringLiteral("O corpo deve ser um objeto JSON"));
    // An absent or null field passes this check; a number, say for codigo_mm, is refused by name.
    for (const char *key : {"descricao", "cnpj", "codigo_mm", "token", "sistema_op", "sigla_app", "chk_ativo"})
        if ((*body).contains(key) && !(*body)[key].is_string() && !(*body)[key].is_null())
            return message(400, QStringLiteral("%1 deve ser um texto").arg(QLatin1String(key)));
    const QString token = textAt(*body, "token");
    const QString cnpj = textAt(*body, "cnpj");
    if (token.isEmpty())
        return message(400, QStringLiteral("token (id do dispositivo) é obrigatório"));
    // Only the bare 14 digits are accepted: the punctuated form, as in 00.000.000/0000-00, has 18
    // characters and fails on its size.
    if (cnpj.size() != 14 || digitsOnly(cnpj) != cnpj || !cnpjValid(cnpj))
        return message(400, QStringLiteral("CNPJ inválido"));
    if (textAt(*body, "sigla_app") != QLatin1String("QRB"))
        return message(400, QStringLiteral("sigla_app desconhecida"));
    if (textAt(*body, "chk_ativo") != QLatin1String("P"))
        return message(400, QStringLiteral("um dispositivo novo é sempre cadastrado pendente (chk_ativo P)"));
    // Only an active device (T) blocks registration. A pending one may register again, and its
    // entry is then overwritten.
    Json *existing = m_maker.device(token);
    if (existing && textAt(*existing, "chk_ativo") == QLatin1String("T"))
        return message(409, QStringLiteral("Dispositivo já cadastrado e ativo"));
    // A missing, null or empty code is filled in only for the sandbox shop's own CNPJ; for another
    // CNPJ it stays as it was sent.
    Json code = (*body).value("codigo_mm", Json());
    if ((code.is_null() || textOf(code).isEmpty()) && cnpj == m_maker.shopCnpj)
        code = str(m_maker.shopCode);
    // A device registering again keeps its id; a new one gets the list's size plus one, so the
    // third device gets 3. The other fields, criadoEm included, are written afresh.
    Json device = {{"id", existing ? (*existing)["id"] : Json(int(m_maker.devices.size()) + 1)},
                   {"token", str(token)},
                   {"descricao", (*body).value("descricao", Json())},
                   {"cnpj", str(cnpj)},
                   {"codigo_mm", code},
                   {"sistema_op", (*body).value("sistema_op", Json())},
                   {"sigla_app", "QRB"},
                   {"chk_ativo", "P"},
                   {"criadoEm", str(isoUtc(sandboxNow()))}};
    if (existing)
        *existing = device;
    else
        m_maker.devices.push_back(device);
    // The answer is an array holding the one device, not the bare object.
    return jsonAnswer(Json::array({device}));
}

ServerResponse CloudService::ifoodConfig(const ServerRequest &request)
{
    const QString cnpj = request.queryValue(QStringLiteral("cnpj"));
    // A CNPJ that is missing or not the shop's is no error: the answer is still a success, with an
    // empty cfg list.
    Json cfg = Json::array();
    if (!cnpj.isEmpty() && cnpj == m_maker.shopCnpj)
        cfg.push_back({{"cnpj", str(cnpj)},
                       {"nome", str(m_maker.shopName)},
                       {"merchant_id", str(m_ifood.merchantId)},
                       {"chk_habilitado", "T"}});
    return jsonAnswer(Json{{"cfg", cfg}});
}

} // namespace zelmo::sandbox
