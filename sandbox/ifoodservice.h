#pragma once
// iFood's Merchant API as the app reaches it over HTTPS: OAuth sign-in, event polling and
// acknowledgment, order details, the four order actions, merchant and merchant status,
// and the catalog v2.

#include "sandbox/ifoodstore.h"
#include "netserver/httpserver.h"

#include <QDateTime>

namespace zelmo::sandbox {

class IfoodService {
public:
    explicit IfoodService(IfoodStore &store);

    net::ServerResponse handle(const net::ServerRequest &request);

    // What the control interface and the demo do to an order; "" or the reason it can't.
    QString cancel(const QString &orderId, const QString &origin);
    QString conclude(const QString &orderId);

private:
    net::ServerResponse signIn(const net::ServerRequest &request);
    net::ServerResponse poll(const net::ServerRequest &request);
    net::ServerResponse acknowledge(const net::ServerRequest &request);
    net::ServerResponse orderDetails(const QString &orderId);
    net::ServerResponse orderAction(const QString &orderId, const QString &action);
    net::ServerResponse merchant(const QString &merchantId, const QString &rest);
    net::ServerResponse catalog(const net::ServerRequest &request, const QString &merchantId, const QString &rest);

    IfoodStore &m_store;
};

QDateTime sandboxNow();

} // namespace zelmo::sandbox
