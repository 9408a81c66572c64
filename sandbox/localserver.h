#pragma once
// The shop's local server (KX Server 05) as the app reaches it: DataSnap REST under
// "/datasnap/rest/<class>", Basic authorization on every request, reads answering a
// JSON array of rows ("[]" when there are none), writes answering {"result": ["777"]}.

#include "sandbox/localstore.h"
#include "netserver/httpserver.h"

#include <QStringList>

namespace zelmo::sandbox {

class LocalServer {
public:
    explicit LocalServer(LocalStore &store);

    QString serverClass = QStringLiteral("TZelmoFood");

    net::ServerResponse handle(const net::ServerRequest &request);

    // The path after "/datasnap/rest/<class>/" split at "/" outside quoted values.
    static QStringList splitSegments(const QString &path);

private:
    bool authorized(const net::ServerRequest &request) const;
    net::ServerResponse function(const QByteArray &httpMethod, const QString &name, const QStringList &args,
                                 const net::ServerRequest &request);
    net::ServerResponse read(LocalTable &table, const QString &columns, const QString &filter);
    net::ServerResponse write(LocalTable &table, const QByteArray &body);
    net::ServerResponse login(const QByteArray &body);
    net::ServerResponse saveLog(const QByteArray &body);

    // Printing and kitchen tickets.
    net::ServerResponse kitchenTicket(const QByteArray &body);
    net::ServerResponse printKitchenOrder(const QString &orderId);
    net::ServerResponse printKitchenDocument(const QString &document);
    net::ServerResponse printOrderCopy(const QString &port, const QString &orderId);
    net::ServerResponse printFiscalDocument(const QString &port, const QString &recordId);
    net::ServerResponse printControl(const QString &kind, const QString &key, const QString &code);
    void recordPrint(const QString &kind, const QString &port, const QString &key);
    // Creates the print-control row (not printed) or marks it printed.
    void setPrintControl(const QString &kind, const QString &key, const QString &code, bool printed);
    bool knownPort(const QString &port) const;

    // NF-e.
    net::ServerResponse receiveCart(const QString &terminal, const net::ServerRequest &request);
    net::ServerResponse queryNfe(const QString &filter);
    void decide(Json &record);

    QString checkParent(const Json &row, const LocalTable &table) const;

    LocalStore &m_store;
};

// The answers of the local server.
net::ServerResponse writeDone();
net::ServerResponse writeRefused(const QString &reason);
net::ServerResponse serverFailure(int status, const QString &reason);

} // namespace zelmo::sandbox
