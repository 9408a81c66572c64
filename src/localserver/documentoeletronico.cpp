/*
 * Sends the sale cart to the local server, looks up what became of it and links the order to the
 * resulting document. Submission is a single attempt, and the cart id is the key for finding out
 * later whether a failed one was in fact recorded. Lookups turn rows into CarrinhoNFE records and
 * treat unreadable answers as an outcome, not an exception. The submission uses the operator's
 * code and password from the state, so a login must have filled them beforehand.
 */
#include "localserver/documentoeletronico.h"

#include "core/log.h"
#include "core/records/jsonfields.h"
#include "localserver/localserverlink.h"

// Coroutines here await only named values: temporaries inside a co_await expression are
// destroyed twice by this compiler (g++ 12).

namespace zelmo {

using nlohmann::ordered_json;

namespace {

// Adds the authorization header itself, so it is given a bare HttpRequest and not one from
// localserver::get or post, which already carry that header.
HttpRequest withJsonHeaders(const AppState &state, HttpRequest request)
{
    request.header("Content-Type", "application/json")
        .header("Accept", "application/json")
        .header("authorization", localserver::authorizationValue(state));
    return request;
}

// The submission: "IFOOD" + CNPJ names the terminal; the operator goes in the query, the
// password as Base64, both form-encoded ("=" and "+" of the Base64 text percent-encoded).
HttpRequest submissionRequest(const AppState &state, const ordered_json &cart)
{
    // The password appears in three spellings, and each is registered because a log line could
    // hold any of them. For "1234" they are "1234", "MTIzNA==" and "MTIzNA%3D%3D".
    const QString encodedPassword = QString::fromLatin1(state.operatorPassword.toUtf8().toBase64());
    registerSecret(state.operatorPassword);
    registerSecret(encodedPassword);
    registerSecret(formEncode(encodedPassword));
    const QString base = localserver::url(
        state, QStringLiteral("/func_ReceberPedido/C/") + encodePathSegment(QStringLiteral("IFOOD") + state.clienteCNPJ));
    // The query is added only to a usable base; otherwise the URL would be a lone "?cod_fun=..."
    // and no longer count as empty.
    const QString url = base.isEmpty() ? QString()
                                       : base + QStringLiteral("?cod_fun=") + formEncode(state.operatorCode)
                                             + QStringLiteral("&senha=") + formEncode(encodedPassword);
    HttpRequest request = withJsonHeaders(state, HttpRequest::post(url));
    // A second copy would be a second sale: a failed submission is looked up by its cart id.
    request.json(cart)
        .withTimeout(timeouts::long15s, QStringLiteral("TimeOut!"))
        .onTransportError(QStringLiteral("Error: "))
        .once();
    return request;
}

// The answer's "result" in its text form holds "777".
bool resultTextHas777(const HttpAnswer &answer)
{
    // This test is looser than localserver::writeOutcome: {"result":777} passes here but is
    // Unreadable there, since that one wants a list with the exact text "777".
    const auto document = answer.json();
    if (!document || !document->is_object() || !document->contains("result"))
        return false;
    // The contains check above is a precondition: on a const JSON object, operator[] must not be
    // used with a key that is absent.
    return (*document)["result"].dump().find("777") != std::string::npos;
}

HttpRequest orderDocRequest(const AppState &state, const QString &orderId, const QString &linkFlag,
                            const std::optional<QString> &document)
{
    ordered_json row = ordered_json::object();
    row["api"] = "ifood";
    row["order_id"] = orderId.toStdString();
    row["flg_vinc"] = linkFlag.toStdString();
    row["doc_vinc"] = jsonfield::textOrNull(document);
    HttpRequest request = localserver::post(state, QStringLiteral("/func_PostMarketplacePedidos/T"));
    // The server is sent a list even for one order, for example
    // [{"api":"ifood","order_id":"A1","flg_vinc":"V","doc_vinc":"55"}].
    request.json(ordered_json::array({row}));
    return request;
}

void printExchange(const QString &url, const HttpAnswer &answer)
{
    consoleLine(url);
    consoleLine(QStringLiteral("%1 %2").arg(answer.status).arg(answer.body));
}

} // namespace

QString cartId(const ordered_json &cart)
{
    if (!cart.is_object() || !cart.contains("pedido") || !cart["pedido"].is_object() || !cart["pedido"].contains("id"))
        return QString();
    // A text id is taken without its quotes, which dump() would keep. Other types give their JSON
    // text, so the number 42 becomes "42".
    const ordered_json &id = cart["pedido"]["id"];
    return id.is_string() ? QString::fromStdString(id.get<std::string>()) : QString::fromStdString(id.dump());
}

QCoro::Task<bool> DocumentoEletronico::enviarNFE(Context &ctx)
{
    // The cart is copied before the first await, so the logged body and the submitted one stay the
    // same even if the state changes meanwhile.
    const ordered_json cart = ctx.state.pravikData.orderCart;
    const QString announce = QStringLiteral("Gerando Documento Eletrônico - ") + cartId(cart);
    co_await ctx.log(announce);
    const HttpRequest request = submissionRequest(ctx.state, cart);
    const QString sent = QStringLiteral("SEND BODY - ") + localserver::jsonText(cart);
    co_await ctx.log(sent);
    const HttpAnswer answer = co_await ctx.http.send(request);
    consoleLine(QStringLiteral("%1 %2").arg(answer.status).arg(answer.body));
    // Both conditions are needed: a 200 without the mark is a failure and its body goes to the
    // log. After a false, lookUpNFE can tell whether the cart was recorded all the same.
    if (answer.status == 200 && resultTextHas777(answer))
        co_return true;
    const QString line = QStringLiteral("Falha ao gravar documento eletrônico - STATUSCODE: %1 -  BODY: ").arg(answer.status)
                         + answer.body;
    co_await ctx.log(line);
    co_return false;
}

QCoro::Task<DocumentoEletronico::NfeLookup> DocumentoEletronico::lookUpNFE(Context &ctx, QString cartId)
{
    // An id that cannot be quoted is never sent, and the default outcome is Unknown, not Missing,
    // because the server was not asked.
    const auto id = localserver::filterValue(cartId);
    if (!id)
        co_return NfeLookup{};
    // For the id A1 the filter reads (id='A1'). The value is already encoded, so it is joined to
    // the path after encodePath has run and is not encoded twice.
    const QString url = localserver::url(ctx.state, encodePath(QStringLiteral("/func_ConsultarPedido/C/(id=")) + *id + QStringLiteral(")"));
    const HttpRequest request = withJsonHeaders(ctx.state, HttpRequest::get(url));
    const HttpAnswer answer = co_await ctx.http.send(request);
    printExchange(url, answer);
    if (answer.status != 200)
        co_return NfeLookup{};
    try {
        const auto list = localserver::rows(answer);
        // Only a readable empty list proves that the cart is absent. A caller may rely on Missing,
        // whereas Unknown says nothing about whether a sale exists.
        if (list.empty())
            co_return NfeLookup{NfeLookup::Outcome::Missing, {}};
        co_return NfeLookup{NfeLookup::Outcome::Found, CarrinhoNFE::fromJson(list.front())};
    } catch (const jsonfield::JsonFieldError &e) {
        consoleLine(QStringLiteral("consultaNFE: ") + QString::fromStdString(e.what()));
    }
    co_return NfeLookup{};
}

QCoro::Task<std::optional<CarrinhoNFE>> DocumentoEletronico::consultaNFE(Context &ctx, QString cartId)
{
    // Missing and Unknown both become an empty optional here. Code that decides whether to submit
    // again needs lookUpNFE, which keeps them apart.
    const NfeLookup lookup = co_await lookUpNFE(ctx, std::move(cartId));
    if (lookup.outcome != NfeLookup::Outcome::Found)
        co_return std::nullopt;
    co_return lookup.record;
}

QCoro::Task<CarrinhoNFE> getNFEFromDoc(Context &ctx, QString document)
{
    const auto value = localserver::filterValue(document);
    if (!value)
        co_return CarrinhoNFE{};
    // For the document 55 the decoded filter is nde.cod_vnd_nota = '55' and status_envio = 'C'.
    const HttpRequest request = localserver::get(ctx.state, encodePath(QStringLiteral("/func_ConsultarPedido/C/nde.cod_vnd_nota = "))
                                                                + *value + encodePath(QStringLiteral(" and status_envio = 'C'")));
    const HttpAnswer answer = co_await ctx.http.send(request);
    printExchange(request.url, answer);
    if (answer.status != 200 || localserver::noRows(answer))
        co_return CarrinhoNFE{};
    try {
        // Each row overwrites the one before, so the server's last row is returned. If any row
        // fails to parse, the exception drops the earlier ones too and the result is blank.
        CarrinhoNFE last;
        for (const auto &row : localserver::rows(answer))
            last = CarrinhoNFE::fromJson(row);
        co_return last;
    } catch (const jsonfield::JsonFieldError &e) {
        consoleLine(QStringLiteral("getNFEFromDoc: ") + QString::fromStdString(e.what()));
    }
    co_return CarrinhoNFE{};
}

QCoro::Task<bool> postUpdateOrderDoc(Context &ctx, QString orderId, QString linkFlag, std::optional<QString> document)
{
    const HttpRequest request = orderDocRequest(ctx.state, orderId, linkFlag, document);
    const HttpAnswer answer = co_await ctx.http.send(request);
    const bool written = localserver::written(answer);
    // A status other than 200 returns false without a log line, since written already requires
    // 200. What falls through is a 200 without "777", and that answer is logged.
    if (answer.status != 200 || written)
        co_return written;
    const QString line = QStringLiteral("Erro ao atualizar o documento do Pedido\nSTATUS CODE  = %1\nRESPONSE BODY = ").arg(answer.status)
                         + answer.body;
    co_await ctx.log(line);
    co_return false;
}

} // namespace zelmo
