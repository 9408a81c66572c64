/*
 * Routes each request by its path and answers it from the shared IfoodStore, which holds the
 * tokens, orders, events and catalog. Sign-in has to come first, since the other routes need the
 * bearer token it issues. An order moves on through orderAction(), cancel() or conclude(), which
 * check its status and then add an event to the store. The app learns of that event by polling,
 * and keeps getting it until it acknowledges the event's id. cancel() and conclude() are called
 * directly rather than through handle(), so they involve no token and report by text instead of
 * HTTP status.
 */
#include "sandbox/ifoodservice.h"

#include <QUrlQuery>
#include <algorithm>

namespace zelmo::sandbox {

using net::ServerRequest;
using net::ServerResponse;

namespace {

// application/x-www-form-urlencoded fields, in order.
QList<std::pair<QString, QString>> formFields(const QByteArray &body)
{
    // A plus is turned into a space before percent-decoding, because an encoded plus must survive:
    // "1%2B1+x" becomes "1%2B1 x" and then "1+1 x". In the other order it would end as "1 1 x".
    QList<std::pair<QString, QString>> fields;
    for (const QByteArray &pair : body.split('&')) {
        // Skips the gap in "a=1&&b=2", which would otherwise give a field without a name.
        if (pair.isEmpty())
            continue;
        // Splits at the first equals sign, so a value may hold more of them. Without one, the
        // whole pair is the key and its value is empty.
        const qsizetype eq = pair.indexOf('=');
        QByteArray key = eq < 0 ? pair : pair.left(eq);
        QByteArray value = eq < 0 ? QByteArray() : pair.mid(eq + 1);
        key.replace('+', ' ');
        value.replace('+', ' ');
        fields.append({QString::fromUtf8(QByteArray::fromPercentEncoding(key)),
                       QString::fromUtf8(QByteArray::fromPercentEncoding(value))});
    }
    return fields;
}

ServerResponse unauthorized(const QString &message)
{
    return errorAnswer(401, QStringLiteral("Unauthorized"), message);
}

} // namespace

// Token expiry and event times are both taken from this clock. It has to stay in UTC, as the event
// times are written with isoUtc().
QDateTime sandboxNow()
{
    return QDateTime::currentDateTimeUtc();
}

// Keeps only a reference, so the store must outlive the service.
IfoodService::IfoodService(IfoodStore &store)
    : m_store(store)
{
}

// The order of the checks matters. The token route is matched before the Authorization header is
// looked at, because a client that signs in has no token yet. After that a bad token gives 401
// even for an unknown path, and only then is the path matched.
ServerResponse IfoodService::handle(const ServerRequest &request)
{
    const QString path = request.decodedPath();
    if (path == QLatin1String("/authentication/v1.0/oauth/token")) {
        if (request.method != "POST")
            return errorAnswer(405, QStringLiteral("MethodNotAllowed"), QStringLiteral("Use POST"));
        return signIn(request);
    }

    const QByteArray authorization = request.header("Authorization");
    if (!authorization.startsWith("Bearer "))
        return unauthorized(QStringLiteral("Missing bearer token"));
    // 7 is the length of "Bearer " with its space; the rest of the header is the token as issued.
    if (!m_store.tokenValid(QString::fromLatin1(authorization.mid(7)), sandboxNow()))
        return unauthorized(QStringLiteral("Token expired or invalid"));

    if (path == QLatin1String("/order/v1.0/events:polling")) {
        if (request.method != "GET")
            return errorAnswer(405, QStringLiteral("MethodNotAllowed"), QStringLiteral("Use GET"));
        return poll(request);
    }
    if (path == QLatin1String("/order/v1.0/events/acknowledgment")) {
        if (request.method != "POST")
            return errorAnswer(405, QStringLiteral("MethodNotAllowed"), QStringLiteral("Use POST"));
        return acknowledge(request);
    }
    const QString orders = QStringLiteral("/order/v1.0/orders/");
    if (path.startsWith(orders)) {
        // One part is an order id, two are an id and an action: "X" goes to orderDetails(),
        // "X/confirm" to orderAction(). A wrong method or a third part ends in the 404 below.
        const QStringList parts = path.mid(orders.size()).split(u'/');
        if (parts.size() == 1 && request.method == "GET")
            return orderDetails(parts[0]);
        if (parts.size() == 2 && request.method == "POST")
            return orderAction(parts[0], parts[1]);
        return errorAnswer(404, QStringLiteral("NotFound"), QStringLiteral("Resource not found"));
    }
    const QString merchants = QStringLiteral("/merchant/v1.0/merchants/");
    if (path.startsWith(merchants) && request.method == "GET") {
        const QString rest = path.mid(merchants.size());
        const qsizetype slash = rest.indexOf(u'/');
        // "m1/status" gives "m1" and "/status". Without a slash the index is -1, for which left()
        // returns the whole text, so "m1" arrives complete with an empty rest.
        return merchant(rest.left(slash), slash < 0 ? QString() : rest.mid(slash));
    }
    const QString catalogs = QStringLiteral("/catalog/v2.0/merchants/");
    if (path.startsWith(catalogs)) {
        const QString rest = path.mid(catalogs.size());
        const qsizetype slash = rest.indexOf(u'/');
        // Needs a merchant id before the slash and a resource after it. The slash stays in the
        // second piece because catalog() compares and cuts paths that begin with it.
        if (slash > 0)
            return catalog(request, rest.left(slash), rest.mid(slash));
    }
    return errorAnswer(404, QStringLiteral("NotFound"), QStringLiteral("Resource not found"));
}

// Checks go from form to content: 415 for the content type, 400 for a missing field or another
// grantType, 401 for wrong credentials. A token is issued only when all of them pass.
ServerResponse IfoodService::signIn(const ServerRequest &request)
{
    if (!request.header("Content-Type").startsWith("application/x-www-form-urlencoded"))
        return errorAnswer(415, QStringLiteral("UnsupportedMediaType"),
                           QStringLiteral("Content-Type must be application/x-www-form-urlencoded"));
    QHash<QString, QString> form;
    // When a field is repeated, insert() overwrites, so the last one counts.
    for (const auto &[key, value] : formFields(request.body))
        form.insert(key, value);
    // A field that is present but blank counts as missing.
    for (const char *field : {"grantType", "clientId", "clientSecret"})
        if (form.value(QLatin1String(field)).isEmpty())
            return errorAnswer(400, QStringLiteral("BadRequest"), QStringLiteral("Missing field %1").arg(QLatin1String(field)));
    if (form.value(QStringLiteral("grantType")) != m_store.grantType)
        return errorAnswer(400, QStringLiteral("BadRequest"), QStringLiteral("Unsupported grantType"));
    if (form.value(QStringLiteral("clientId")) != m_store.clientId
        || form.value(QStringLiteral("clientSecret")) != m_store.clientSecret)
        return unauthorized(QStringLiteral("Invalid client credentials"));
    const QString token = m_store.issueToken(sandboxNow());
    // expiresIn is the same number of seconds that issueToken() has just used for the token's
    // expiry, so the client and the store agree on it.
    return jsonAnswer(Json{{"accessToken", str(token)}, {"type", "bearer"}, {"expiresIn", m_store.tokenLifetimeSeconds}});
}

// Reading changes nothing in the store: an event comes back on each poll until acknowledge() marks
// it. A client must therefore expect the same event id more than once.
ServerResponse IfoodService::poll(const ServerRequest &request)
{
    const QByteArray merchantsHeader = request.header("x-polling-merchants").trimmed();
    if (merchantsHeader.isEmpty())
        return errorAnswer(400, QStringLiteral("BadRequest"), QStringLiteral("Header x-polling-merchants is required"));
    QStringList merchants;
    for (const QByteArray &m : merchantsHeader.split(','))
        merchants << QString::fromUtf8(m.trimmed());
    // The header may list several merchants, as in "m1, m2". It is enough that the store's own is
    // among them; the others are ignored.
    if (!merchants.contains(m_store.merchantId))
        return errorAnswer(403, QStringLiteral("Forbidden"), QStringLiteral("Merchant not accessible by this application"));
    QStringList types;
    const QString typesParam = request.queryValue(QStringLiteral("types"));
    // An empty list means no filter. Since empty parts are skipped, "PLC," asks for PLC alone and
    // "," filters nothing.
    if (!typesParam.isEmpty())
        types = typesParam.split(u',', Qt::SkipEmptyParts);
    Json events = Json::array();
    for (const IfoodEvent &event : m_store.events) {
        if (event.acknowledged || (!types.isEmpty() && !types.contains(event.code)))
            continue;
        events.push_back(event.toJson(m_store.merchantId));
        // The limit counts events that passed the filter, taken from the front of the list, so the
        // earliest added go out first. The rest follow once these are acknowledged.
        if (events.size() >= 100)
            break;
    }
    // Turns round only the events already picked. With 150 waiting, the answer holds the 100th
    // down to the 1st, not the 150th down to the 51st.
    if (m_store.pollOrder == QLatin1String("newestFirst"))
        std::reverse(events.begin(), events.end());
    if (events.empty()) {
        ServerResponse none;
        none.status = 204;
        return none;
    }
    return jsonAnswer(events);
}

ServerResponse IfoodService::acknowledge(const ServerRequest &request)
{
    const std::optional<Json> body = parseJson(request.body);
    if (!body || !body->is_array())
        return errorAnswer(400, QStringLiteral("BadRequest"), QStringLiteral("Body must be a list of {\"id\": ...}"));
    // The whole list is checked before the first event is marked, so one bad entry leaves the
    // store untouched.
    for (const Json &entry : *body)
        if (!entry.is_object() || !entry.contains("id") || !entry["id"].is_string())
            return errorAnswer(400, QStringLiteral("BadRequest"), QStringLiteral("Every entry needs an \"id\""));
    const QString now = isoUtc(sandboxNow());
    // Ids that match no event are passed over, and an event acknowledged earlier keeps its first
    // time. Sending the same list twice is therefore harmless and still gets 202, as does an empty
    // list.
    for (const Json &entry : *body)
        for (IfoodEvent &event : m_store.events)
            if (event.id == textAt(entry, "id") && !event.acknowledged) {
                event.acknowledged = true;
                event.acknowledgedAt = now;
            }
    ServerResponse accepted;
    accepted.status = 202;
    return accepted;
}

ServerResponse IfoodService::orderDetails(const QString &orderId)
{
    const IfoodOrder *order = m_store.order(orderId);
    if (!order)
        return errorAnswer(404, QStringLiteral("NotFound"), QStringLiteral("Order not found"));
    return jsonAnswer(order->details);
}

// An unknown action is refused before the order is looked up. The new status isn't set here:
// addEvent() writes the step's code into the order, so the event and the status can't differ.
ServerResponse IfoodService::orderAction(const QString &orderId, const QString &action)
{
    struct Step {
        const char *action;
        const char *code;
        QStringList from;   // statuses the action may follow
    };
    // The code is both the event sent to the app and the status the order takes. The from lists
    // name neither CON nor CAN, so an order in one of those can't be moved on by an action.
    static const Step steps[] = {
        {"confirm", "CFM", {"PLC"}},
        {"startPreparation", "PRS", {"CFM"}},
        {"readyToPickup", "RTP", {"CFM", "PRS"}},
        {"dispatch", "DSP", {"CFM", "PRS", "RTP"}},
    };
    const Step *step = nullptr;
    for (const Step &s : steps)
        if (action == QLatin1String(s.action))
            step = &s;
    if (!step)
        return errorAnswer(404, QStringLiteral("NotFound"), QStringLiteral("Unknown action %1").arg(action));
    IfoodOrder *order = m_store.order(orderId);
    if (!order)
        return errorAnswer(404, QStringLiteral("NotFound"), QStringLiteral("Order not found"));
    ServerResponse accepted;
    accepted.status = 202;
    // Has to come before the from check: a second "confirm" finds the order in CFM, which isn't in
    // its from list, and would get 409 instead of 202.
    if (order->status == QLatin1String(step->code))
        return accepted;   // asked again: nothing new happens
    // For example, "confirm" on an order in DSP answers "Order is DISPATCHED; confirm is not
    // possible now".
    if (!step->from.contains(order->status))
        return errorAnswer(409, QStringLiteral("Conflict"),
                           QStringLiteral("Order is %1; %2 is not possible now").arg(fullCodeOf(order->status), action));
    m_store.addEvent(orderId, QLatin1String(step->code), sandboxNow());
    return accepted;
}

// Returns an empty text on success. An origin outside the reasons table still cancels the order,
// only with an empty CANCEL_REASON.
QString IfoodService::cancel(const QString &orderId, const QString &origin)
{
    IfoodOrder *order = m_store.order(orderId);
    if (!order)
        return QStringLiteral("order not found");
    if (order->finished())
        return QStringLiteral("order is already %1").arg(fullCodeOf(order->status));
    static const QHash<QString, QString> reasons = {
        {"CONSUMER", "Cliente desistiu do pedido"},
        {"RESTAURANT", "Loja sem disponibilidade de itens"},
        {"SCHEDULER", "Pedido não confirmado a tempo pela loja"},
        {"CONSUMER_VIA_OPERATION", "Cancelado pelo atendimento iFood a pedido do cliente"}};
    // Must be worked out before addEvent(), which overwrites the status with CAN. Whatever is past
    // CFM, such as RTP, counts as PREPARING.
    const QString stage = order->status == QLatin1String("PLC")   ? QStringLiteral("PRE_CONFIRMED")
                          : order->status == QLatin1String("CFM") ? QStringLiteral("CONFIRMED")
                                                                  : QStringLiteral("PREPARING");
    m_store.addEvent(orderId, QStringLiteral("CAN"), sandboxNow(),
                     Json{{"CANCEL_STAGE", str(stage)},
                          {"CANCEL_ORIGIN", str(origin)},
                          {"CANCEL_CODE", "501"},
                          {"CANCEL_REASON", str(reasons.value(origin))}});
    return QString();
}

QString IfoodService::conclude(const QString &orderId)
{
    IfoodOrder *order = m_store.order(orderId);
    if (!order)
        return QStringLiteral("order not found");
    // An order still in PLC has to be confirmed first; later steps may be skipped, so CFM can go
    // straight to CON.
    if (order->finished() || order->status == QLatin1String("PLC"))
        return QStringLiteral("order is %1 and cannot be concluded").arg(fullCodeOf(order->status));
    m_store.addEvent(orderId, QStringLiteral("CON"), sandboxNow());
    return QString();
}

// An empty rest asks for the merchant itself and "/status" for its opening state. With a trailing
// slash rest is "/", which matches neither and gives 404.
ServerResponse IfoodService::merchant(const QString &merchantId, const QString &rest)
{
    if (merchantId != m_store.merchantId)
        return errorAnswer(403, QStringLiteral("Forbidden"), QStringLiteral("Merchant not accessible by this application"));
    if (rest.isEmpty())
        return jsonAnswer(Json{{"id", str(m_store.merchantId)},
                               {"name", str(m_store.merchantName)},
                               {"corporateName", str(m_store.merchantName + QStringLiteral(" Ltda"))},
                               {"description", "Lanches, pizzas e pratos do dia"},
                               {"averageTicket", 48.5},
                               {"exclusive", false},
                               {"type", "RESTAURANT"},
                               {"status", "AVAILABLE"},
                               {"createdAt", "2021-06-01T12:00:00.000Z"},
                               {"address",
                                {{"country", "BR"}, {"state", "SP"}, {"city", "São Paulo"},
                                 {"postalCode", "05435-000"}, {"district", "Vila Madalena"},
                                 {"street", "Rua Harmonia"}, {"number", "512"}}},
                               {"operations", Json::array({{{"name", "DELIVERY"}, {"salesChannels",
                                                            Json::array({{{"name", "IFOOD"}, {"enabled", true}}})}}})}});
    if (rest == QLatin1String("/status")) {
        // Only the state "OK" means open. Another state closes the shop and is passed on unchanged
        // in both state fields, while the titles switch to the closed texts.
        const bool open = m_store.merchantState == QLatin1String("OK");
        Json validations = Json::array({{{"id", "is-connected"}, {"code", "is.connected"},
                                         {"state", open ? "OK" : str(m_store.merchantState)},
                                         {"message", {{"title", open ? "Conectado" : "Loja fechada"}}}}});
        return jsonAnswer(Json::array({{{"operation", "DELIVERY"},
                                        {"salesChannel", "IFOOD"},
                                        {"available", open},
                                        {"state", str(m_store.merchantState)},
                                        {"validations", validations},
                                        {"message", {{"title", open ? "Loja aberta" : "Loja fechada"},
                                                     {"subtitle", open ? "Recebendo pedidos" : "Fora do horário"}}}}}));
    }
    return errorAnswer(404, QStringLiteral("NotFound"), QStringLiteral("Resource not found"));
}

} // namespace zelmo::sandbox
