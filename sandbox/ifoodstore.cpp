/*
 * Keeps the sandbox's state in memory: settings, tokens, orders, events and the catalog as JSON
 * trees. addEvent() is where history and status meet, as it records an event and gives the order
 * the same code. Lookups hand out pointers into the stored data, so callers edit it in place.
 * save() and restore() turn the state into one JSON object and back, without the tokens.
 */
#include "sandbox/ifoodstore.h"

namespace zelmo::sandbox {

// A code that isn't in the table comes back unchanged, so the result is empty only for an empty
// code.
QString fullCodeOf(const QString &code)
{
    static const QHash<QString, QString> names = {
        {"PLC", "PLACED"},          {"CFM", "CONFIRMED"},  {"PRS", "PREPARATION_STARTED"},
        {"RTP", "READY_TO_PICKUP"}, {"DSP", "DISPATCHED"}, {"CON", "CONCLUDED"},
        {"CAN", "CANCELLED"}};
    return names.value(code, code);
}

// Serves both the poll answer and save(), so a key added here shows up in both. The metadata key
// is left out when there is none, rather than sent as null.
Json IfoodEvent::toJson(const QString &merchantId) const
{
    Json event = {{"id", str(id)},
                  {"code", str(code)},
                  {"fullCode", str(fullCodeOf(code))},
                  {"orderId", str(orderId)},
                  {"merchantId", str(merchantId)},
                  {"createdAt", str(createdAt)}};
    if (!metadata.is_null())
        event["metadata"] = metadata;
    return event;
}

// The expiry is fixed at issue, so a later change of tokenLifetimeSeconds affects new tokens only.
// Earlier tokens stay valid beside the new one.
QString IfoodStore::issueToken(const QDateTime &now)
{
    const QString token = QStringLiteral("eyJ") + randomToken(60);
    m_tokens.insert(token, now.addSecs(tokenLifetimeSeconds));
    return token;
}

bool IfoodStore::tokenValid(const QString &token, const QDateTime &now) const
{
    const auto it = m_tokens.constFind(token);
    // The expiry moment itself is already too late: a token issued at 12:00:00 for 3600 seconds
    // fails at 13:00:00 sharp.
    return it != m_tokens.constEnd() && now < it.value();
}

void IfoodStore::expireTokens()
{
    // The tokens stay in the map but now end in 1970, so tokenValid() turns them down.
    for (auto it = m_tokens.begin(); it != m_tokens.end(); ++it)
        it.value() = QDateTime::fromMSecsSinceEpoch(0);
}

// Returns null for an unknown id. The pointer leads into the orders list, so don't keep it across
// a call that adds orders or clears them.
IfoodOrder *IfoodStore::order(const QString &id)
{
    for (IfoodOrder &o : orders)
        if (o.id() == id)
            return &o;
    return nullptr;
}

// Checks no transition; callers must do that first. An unknown order id still records the event.
// The returned reference holds only until the events list changes again.
const IfoodEvent &IfoodStore::addEvent(const QString &orderId, const QString &code, const QDateTime &now,
                                       const Json &metadata)
{
    IfoodEvent event;
    event.id = newUuid();
    event.code = code;
    event.orderId = orderId;
    event.createdAt = isoUtc(now);
    event.metadata = metadata;
    events.append(event);
    if (IfoodOrder *o = order(orderId))
        o->status = code;
    return events.last();
}

bool IfoodStore::displayIdTaken(const QString &displayId) const
{
    for (const IfoodOrder &o : orders)
        if (o.displayId() == displayId)
            return true;
    return false;
}

// Returns the first match in the stored tree, or null. Changing the item through the pointer
// changes the store, but only this copy, not one with the same id in another category.
Json *IfoodStore::catalogItem(const QString &id)
{
    for (auto &[catalogId, list] : categories.items())
        for (Json &category : list)
            for (Json &item : category["items"])
                if (item["id"] == str(id))
                    return &item;
    return nullptr;
}

Json *IfoodStore::catalogOption(const QString &id)
{
    for (auto &[catalogId, list] : categories.items())
        for (Json &category : list)
            for (Json &item : category["items"])
                for (Json &group : item["optionGroups"])
                    for (Json &option : group["options"])
                        if (option["id"] == str(id))
                            return &option;
    return nullptr;
}

Json IfoodStore::save() const
{
    Json orderList = Json::array();
    for (const IfoodOrder &o : orders)
        orderList.push_back({{"status", str(o.status)}, {"placedAt", str(o.placedAt)}, {"details", o.details}});
    Json eventList = Json::array();
    for (const IfoodEvent &e : events) {
        // Adds the acknowledgment fields here and not in toJson(), which keeps them out of the
        // poll answer.
        Json saved = e.toJson(merchantId);
        saved["acknowledged"] = e.acknowledged;
        saved["acknowledgedAt"] = str(e.acknowledgedAt);
        eventList.push_back(saved);
    }
    return Json{{"clientId", str(clientId)},
                {"clientSecret", str(clientSecret)},
                {"merchantId", str(merchantId)},
                {"merchantName", str(merchantName)},
                {"merchantState", str(merchantState)},
                {"tokenLifetimeSeconds", tokenLifetimeSeconds},
                {"orders", orderList},
                {"events", eventList},
                {"catalogs", catalogs},
                {"categories", categories},
                {"products", products}};
}

// Missing settings and catalog parts keep their present values, but orders and events are always
// replaced, so a save without them empties both lists. Tokens already issued are left alone.
void IfoodStore::restore(const Json &saved)
{
    if (!saved.is_object())
        return;
    clientId = qstr(saved.value("clientId", str(clientId)));
    clientSecret = qstr(saved.value("clientSecret", str(clientSecret)));
    merchantId = qstr(saved.value("merchantId", str(merchantId)));
    merchantName = qstr(saved.value("merchantName", str(merchantName)));
    merchantState = qstr(saved.value("merchantState", str(merchantState)));
    tokenLifetimeSeconds = saved.value("tokenLifetimeSeconds", tokenLifetimeSeconds);
    orders.clear();
    // The status is put back directly rather than through addEvent(), which would record a new
    // event for each order.
    for (const Json &o : saved.value("orders", Json::array()))
        orders.append({o.value("details", Json::object()), qstr(o.value("status", "")), qstr(o.value("placedAt", ""))});
    events.clear();
    for (const Json &e : saved.value("events", Json::array())) {
        IfoodEvent event;
        event.id = textAt(e, "id");
        event.code = textAt(e, "code");
        event.orderId = textAt(e, "orderId");
        event.createdAt = textAt(e, "createdAt");
        // Without saved metadata this stays null, so toJson() leaves the key out again.
        event.metadata = e.value("metadata", Json());
        event.acknowledged = e.value("acknowledged", false);
        event.acknowledgedAt = textAt(e, "acknowledgedAt");
        events.append(event);
    }
    // The check is needed because saved is const, and operator[] on a const Json requires the key
    // to exist.
    if (saved.contains("catalogs"))
        catalogs = saved["catalogs"];
    if (saved.contains("categories"))
        categories = saved["categories"];
    if (saved.contains("products"))
        products = saved["products"];
}

} // namespace zelmo::sandbox
