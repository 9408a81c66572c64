#pragma once
// What the simulated iFood Merchant API keeps: the app's OAuth client, the tokens it
// handed out, the merchant, the orders with their status, the event stream with its
// acknowledgments, and the catalog.

#include "sandbox/sandboxjson.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

namespace zelmo::sandbox {

struct IfoodEvent {
    QString id;
    QString code;        // PLC, CFM, PRS, RTP, DSP, CON, CAN
    QString orderId;
    QString createdAt;   // ISO-8601 UTC
    Json metadata;       // null, or {"CANCEL_ORIGIN": ..., ...} for cancellations
    bool acknowledged = false;
    QString acknowledgedAt;

    Json toJson(const QString &merchantId) const;
};

struct IfoodOrder {
    Json details;         // the order as GET /order/v1.0/orders/{id} answers it
    QString status;       // the code of its last event
    QString placedAt;     // ISO-8601 UTC

    QString id() const { return textAt(details, "id"); }
    QString displayId() const { return textAt(details, "displayId"); }
    bool finished() const { return status == QLatin1String("CON") || status == QLatin1String("CAN"); }
};

class IfoodStore {
public:
    QString clientId;
    QString clientSecret;
    QString grantType = QStringLiteral("client_credentials");
    QString merchantId;
    QString merchantName;
    QString merchantState = QStringLiteral("OK");   // OK, WARNING, CLOSED, ERROR
    int tokenLifetimeSeconds = 21600;
    // iFood does not promise that a poll's events come in time order: "newestFirst" answers
    // each poll newest first, "created" (the default) in creation order.
    QString pollOrder = QStringLiteral("created");

    QList<IfoodOrder> orders;
    QList<IfoodEvent> events;
    Json catalogs = Json::array();
    Json categories = Json::array();   // per catalog id: {"<catalogId>": [categories]}
    Json products = Json::object();    // product id -> product

    // Tokens: a new one valid for tokenLifetimeSeconds; checks; expiring all at once.
    QString issueToken(const QDateTime &now);
    bool tokenValid(const QString &token, const QDateTime &now) const;
    void expireTokens();

    IfoodOrder *order(const QString &id);
    const IfoodEvent &addEvent(const QString &orderId, const QString &code, const QDateTime &now,
                               const Json &metadata = Json());
    bool displayIdTaken(const QString &displayId) const;

    // The item (or option, searched inside every item's option groups) of the catalog.
    Json *catalogItem(const QString &id);
    Json *catalogOption(const QString &id);

    Json save() const;
    void restore(const Json &saved);

private:
    QHash<QString, QDateTime> m_tokens;   // token -> expiry (not kept across restarts)
};

QString fullCodeOf(const QString &code);

} // namespace zelmo::sandbox
