/*
 * Lets a test or a person steer the running sandbox over HTTP: place, cancel and conclude orders,
 * inject faults, register devices, change settings and reset everything. ControlService::handle
 * parses the body once, then tries the routes in turn; each turns the request into a call on the
 * shared Sandbox or its stores and answers with JSON. Refusals come back from the sandbox as text
 * and become error statuses here. The other services see the effects through that same sandbox
 * state.
 */
#include "sandbox/controlservice.h"

#include "sandbox/sandbox.h"

namespace zelmo::sandbox {

using net::ServerRequest;
using net::ServerResponse;

namespace {

// Control errors carry their text under "error", unlike the cloud API, which uses "message".
ServerResponse problem(int status, const QString &message)
{
    return jsonAnswer(Json{{"error", str(message)}}, status);
}

// The request body as JSON; an empty body is null.
std::optional<Json> bodyOf(const ServerRequest &request)
{
    // Two kinds of nothing are kept apart: a blank body gives a JSON null inside the optional,
    // while text that does not parse leaves the optional empty, which handle turns into a 400.
    if (request.body.trimmed().isEmpty())
        return Json();
    return parseJson(request.body);
}

} // namespace

ControlService::ControlService(Sandbox &sandbox)
    : m_sandbox(sandbox)
{
}

Json ControlService::endpoints()
{
    // This list is written by hand and nothing ties it to the routes in handle, so a changed route
    // needs its line changed too. Neighbouring literals with no comma between them join into one
    // entry, as in the one for POST /faults.
    return Json::array({
        "POST /orders {type: DELIVERY|TAKEOUT, items: n, payment: CASH|CREDIT|DEBIT|MEAL_VOUCHER|PIX|DIGITAL_WALLET|ONLINE, "
        "scheduled: bool, cpf: bool, discount: bool, deliveredBy: IFOOD|MERCHANT, options: n, placedAt: ISO-8601} -> {orderId, displayId}",
        "POST /orders/{orderId}/cancel {origin: CONSUMER|RESTAURANT|SCHEDULER|CONSUMER_VIA_OPERATION}",
        "POST /orders/{orderId}/conclude",
        "POST /faults {service: local|ifood|registry|cloud, pathPrefix, status, delayMs, drop, body, count (0 = until cleared)}"
        " - a late answer (delayMs alone) is still served; a dropped request may be resent by the client"
        " (Qt resends twice), so drop with count 0 or 3 and more to be sure it is seen",
        "GET /faults, DELETE /faults",
        "POST /ifood/expire-token",
        "POST /devices {id, cnpj, descricao, status: P|T}, POST /devices/{id}/activate",
        "GET /settings, PUT /settings {serverVersion, latestAppVersion, marketplaceConfig, nfeOutcome: C|R|V|P, "
        "nfeQueriesBeforeDecision, merchantState: OK|WARNING|CLOSED|ERROR, tokenLifetimeSeconds, pollOrder: created|newestFirst}",
        "GET /state",
        "POST /reset",
    });
}

ServerResponse ControlService::handle(const ServerRequest &request)
{
    const QString path = request.decodedPath();
    const QByteArray method = request.method;
    // Parsed before a route is chosen, so a malformed body is refused with 400 even on a GET or an
    // unknown path. Past the check below, *body can be dereferenced, but it may hold null or
    // something other than an object.
    const std::optional<Json> body = bodyOf(request);
    if (!body)
        return problem(400, QStringLiteral("the body is not JSON"));

    if (path == QLatin1String("/") && method == "GET")
        return jsonAnswer(Json{{"service", "zelmo-sandbox control"}, {"endpoints", endpoints()}});
    if (path == QLatin1String("/state") && method == "GET")
        return jsonAnswer(m_sandbox.stateView());
    if (path == QLatin1String("/reset") && method == "POST") {
        m_sandbox.reset();
        return jsonAnswer(Json{{"reset", true}});
    }
    if (path == QLatin1String("/orders") && method == "POST") {
        QString error;
        // Failure is told by the error text, not by the returned recipe, so the text must be
        // checked before an order is placed.
        const OrderRecipe recipe = OrderRecipe::fromJson(*body, &error);
        if (!error.isEmpty())
            return problem(400, error);
        return jsonAnswer(m_sandbox.placeOrder(recipe));
    }
    if (path.startsWith(QLatin1String("/orders/")) && method == "POST") {
        // mid(8) drops "/orders/", so "/orders/abc/cancel" splits into "abc" and "cancel". With a
        // trailing slash there are three parts, neither operation matches, and the request ends in
        // the 404 at the bottom.
        const QStringList parts = path.mid(8).split(u'/');
        if (parts.size() == 2 && parts[1] == QLatin1String("cancel")) {
            // Cancelling needs no body: without an object, or without an origin in it, the
            // consumer is taken as the one who cancelled.
            const QString origin = body->is_object() ? textAt(*body, "origin", QStringLiteral("CONSUMER"))
                                                     : QStringLiteral("CONSUMER");
            static const QStringList origins = {"CONSUMER", "RESTAURANT", "SCHEDULER", "CONSUMER_VIA_OPERATION"};
            if (!origins.contains(origin))
                return problem(400, QStringLiteral("\"origin\" must be one of %1").arg(origins.join(QStringLiteral(", "))));
            // An empty text means the order was cancelled. Otherwise the status depends on the
            // wording: a text containing "not found" gives 404, another refusal 409. Rewording
            // those texts in the sandbox changes the statuses here and for conclude.
            const QString refused = m_sandbox.cancelOrder(parts[0], origin);
            if (!refused.isEmpty())
                return problem(refused.contains(QLatin1String("not found")) ? 404 : 409, refused);
            return jsonAnswer(Json{{"orderId", str(parts[0])}, {"status", "CAN"}, {"origin", str(origin)}});
        }
        if (parts.size() == 2 && parts[1] == QLatin1String("conclude")) {
            const QString refused = m_sandbox.concludeOrder(parts[0]);
            if (!refused.isEmpty())
                return problem(refused.contains(QLatin1String("not found")) ? 404 : 409, refused);
            return jsonAnswer(Json{{"orderId", str(parts[0])}, {"status", "CON"}});
        }
    }
    // A method other than these three falls through to the final 404.
    if (path == QLatin1String("/faults")) {
        if (method == "POST") {
            QString error;
            const std::optional<Fault> fault = Fault::fromJson(*body, &error);
            if (!fault)
                return problem(400, error);
            // The id is the one the fault list assigned when it took the fault.
            const int id = m_sandbox.faults.add(*fault);
            return jsonAnswer(Json{{"id", id}});
        }
        if (method == "DELETE") {
            m_sandbox.faults.clear();
            return jsonAnswer(Json{{"cleared", true}});
        }
        if (method == "GET")
            return jsonAnswer(m_sandbox.faults.toJson());
    }
    if (path == QLatin1String("/ifood/expire-token") && method == "POST") {
        m_sandbox.ifood.expireTokens();
        return jsonAnswer(Json{{"expired", true}});
    }
    if (path == QLatin1String("/devices") && method == "POST") {
        const QString id = textAt(*body, "id");
        // Without a status the device starts pending, as after a registration through the cloud
        // API. T creates it already active, which spares the activate call and makes the cloud API
        // answer 409 if it registers again.
        const QString status = textAt(*body, "status", QStringLiteral("P"));
        if (id.isEmpty() || (status != QLatin1String("P") && status != QLatin1String("T")))
            return problem(400, QStringLiteral("a device needs an \"id\" and a \"status\" of P or T"));
        Json device = {{"id", int(m_sandbox.maker.devices.size()) + 1},
                       {"token", str(id)},
                       {"descricao", str(textAt(*body, "descricao", QStringLiteral("Caixa")))},
                       {"cnpj", str(textAt(*body, "cnpj", m_sandbox.maker.shopCnpj))},
                       {"codigo_mm", str(m_sandbox.maker.shopCode)},
                       {"sistema_op", "Windows"},
                       {"sigla_app", "QRB"},
                       {"chk_ativo", str(status)},
                       {"criadoEm", str(isoUtc(sandboxNow()))}};
        // One entry per token: a device posted again replaces the stored one as a whole, so fields
        // left out of the new request go back to their defaults.
        if (Json *existing = m_sandbox.maker.device(id))
            *existing = device;
        else
            m_sandbox.maker.devices.push_back(device);
        return jsonAnswer(device);
    }
    if (path.startsWith(QLatin1String("/devices/")) && path.endsWith(QLatin1String("/activate")) && method == "POST") {
        // Both "/devices/" and "/activate" are 9 characters long, and what lies between them is
        // the id: "/devices/abc/activate" has 21 characters, so 3 are taken from position 9,
        // giving "abc".
        const QString id = path.mid(9, path.size() - 9 - 9);
        Json *device = m_sandbox.maker.device(id);
        if (!device)
            return problem(404, QStringLiteral("device not found"));
        (*device)["chk_ativo"] = "T";
        return jsonAnswer(*device);
    }
    if (path == QLatin1String("/settings")) {
        if (method == "GET")
            return jsonAnswer(m_sandbox.settings());
        if (method == "PUT") {
            // An empty text means the settings were accepted; the answer then shows them as they
            // stand after the change, not as they were sent.
            const QString error = m_sandbox.applySettings(*body);
            if (!error.isEmpty())
                return problem(400, error);
            return jsonAnswer(m_sandbox.settings());
        }
    }
    // Reached by unknown paths and also by known ones with the wrong method, such as PUT /faults,
    // so the text names both the method and the path.
    return problem(404, QStringLiteral("no such control operation: %1 %2 (GET / lists them)")
                            .arg(QString::fromLatin1(method), path));
}

} // namespace zelmo::sandbox
