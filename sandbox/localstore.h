#pragma once
// What the simulated local server (KX Server 05) keeps: its tables, the kitchen tickets,
// the prints it was asked for, the NF-e submissions and the remote-log lines.

#include "sandbox/localtable.h"
#include "sandbox/sandboxjson.h"

#include <QString>

namespace zelmo::sandbox {

class LocalStore {
public:
    LocalStore();

    LocalTable orders;        // func_GetMarketplacePedidos / func_PostMarketplacePedidos
    LocalTable items;         // items and options: func_*MarketplacePedidosItens
    LocalTable payments;      // func_*MarketplacePedidosPgto
    LocalTable links;         // product links: func_*MarketplaceProdutos
    LocalTable config;        // func_*MarketplaceConfig
    LocalTable products;      // func_GetProdutos
    LocalTable printers;      // func_GetImpressoras
    LocalTable brands;        // func_GetTefBandeiras
    LocalTable nfeTerminals;  // func_GetNFeTerminal
    LocalTable operators;     // func_LoginFunc
    LocalTable nfeRecords;    // func_ConsultarPedido
    LocalTable printControl;  // func_GetImpControle

    Json tickets = Json::array();    // kitchen tickets as received, with their document number
    Json prints = Json::array();     // every print job accepted
    Json logLines = Json::array();   // remote-log lines ("/savelogapi")
    Json nfeQueries = Json::object(); // cart id -> status queries answered while undecided
    Json carts = Json::array();      // every sale cart taken (one sale each), as received

    QString username;        // Basic credentials of the server
    QString password;
    QString serverVersion = QStringLiteral("2565");
    QString nfeOutcome = QStringLiteral("C");   // what undecided submissions turn into
    int nfeQueriesBeforeDecision = 3;
    qint64 nextDocument = 7001;    // kitchen-ticket documents
    qint64 nextSale = 35001;       // sale documents made by NF-e submissions
    qint64 nextInvoice = 1201;     // NF-e numbers

    // The order row of an iFood order, or null.
    Json *order(const QString &orderId);

    Json save() const;
    void restore(const Json &saved);

private:
    QList<LocalTable *> tables();
};

} // namespace zelmo::sandbox
