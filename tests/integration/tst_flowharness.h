/*
 * Runs an order flow against two loopback servers and lets a test look at all that came of it. A
 * test builds a `FlowHarness`, changes its `Shop`, lists an order and passes the flow's task to
 * `run`, which returns when the task has ended. The server handlers read the `Shop` at each
 * request and write back what they took in, such as tickets and carts, so later requests see the
 * effect of earlier ones. Afterwards the test compares the `Shop`, the recorded requests, the
 * dialogs, the remote log and the hook events.
 */
#pragma once
// A shop on loopback for the order flows: a local server (plain HTTP) and iFood (HTTPS)
// answering from a small state each test sets (the order's lines and links, iFood's
// answers to the actions, the NF-e statuses in turn), recording every request; the fake
// dialogs; and the tab hooks recording "pause", "start" and "tab N" in order.

#include "core/context.h"
#include "core/log.h"
#include "support/fakeports.h"
#include "support/recordingserver.h"
#include "support/workflowfixtures.h"
#include "workflow/tabhooks.h"

#include <QCoro/QCoroTask>
#include <QtTest>

namespace zelmo::test {

// The success answer shared by the writes: tickets, order rows and carts. Its content is the same
// for all of them and says nothing about what was stored.
inline const QByteArray written = R"({"result":["777"]})";

// Some line starts with `start`.
inline bool anyStartsWith(const QStringList &lines, const QString &start)
{
    return std::any_of(lines.begin(), lines.end(), [&](const QString &line) { return line.startsWith(start); });
}

// Holds both what a test sets and what the handlers count. Nothing is checked for consistency: a
// test that changes the rows by hand has to keep their ids in line with `links` and
// `optionsOfItem`.
struct Shop {
    // Local server.
    QByteArray itemRows = "[]";
    QByteArray optionRows = "[]";
    QByteArray links = "[]";
    int itemsStatus = 200;
    // Also written by the harness: storing a ticket puts its number here, which is how a retry
    // finds it.
    QString docVinc;                 // the order row's doc_vinc
    bool orderDocFails = false;
    QString storedStatus;            // the order row's order_status (none when empty)
    // Gives the next ticket its number as well, 5000 plus this count.
    int ticketsStored = 0;
    bool printsOk = true;
    // NF-e: the status of each query in turn ("P" after the last); "fail" answers 500,
    // "unreadable" a body that is not JSON.
    QStringList nfeStatuses;
    // Together with the next flag it sets up an uncertain submission. Dropped and kept: the sender
    // gets no answer, yet a later query finds the cart. Dropped and not kept: the query comes back
    // empty, so the cart may be sent again.
    bool submissionDropped = false;   // the connection closes without an answer
    bool cartKeptWhenDropped = true;  // ... after the local server took the cart
    bool cartLookupFails = false;
    bool orderWritesFail = false;     // the order row's writes (status, sale document) answer 500
    QStringList cartsReceived;
    // The position in `nfeStatuses`. It advances only for queries about a cart that was received.
    int nfeQueries = 0;
    // iFood.
    QMap<QString, int> actionStatus;  // action -> status (202 when not set)
    QStringList optionsOfItem;        // option ids iFood lists under every item
};

// One HTTPS server for the whole test program, created at first use and never deleted. Each new
// harness clears it and sets its own handler, so only one harness may be in use at a time.
inline RecordingServer &ifoodServer()
{
    static RecordingServer *server = new RecordingServer(RecordingServer::Scheme::Https);
    return *server;
}

// The context holds the addresses of the log and the dialogs, and the hooks and server handlers
// capture `this`. A copied harness would still write to the original, so build it in place and
// keep it until the flow has ended.
struct FlowHarness {
    RecordingServer local;
    RecordingServer &ifood = ifoodServer();
    Http http;
    AppState state;
    MemoryRemoteLog remoteLog;
    FakeDialogs dialogs;
    Context ctx{state, http, &remoteLog, &dialogs};
    Shop shop;
    QStringList events;
    // Both kinds of hook go into one list, which keeps their order relative to each other. A tab
    // is recorded by its number in the enum, so reordering `OrderTab` changes the expected texts.
    TabHooks hooks{[this](OrderTab tab) { events << QStringLiteral("tab %1").arg(int(tab)); },
                   [this](const QString &command) { events << command; }};

    FlowHarness()
    {
        // The static makes the installation happen once per process, however many harnesses the
        // tests build.
        static const bool installed = [] {
            installRedactingMessageHandler();
            return true;
        }();
        Q_UNUSED(installed);
        // The server outlives the tests; without this the actions of an earlier one would be
        // counted again.
        ifood.clear();
        http.addTrustedCaFile(ifood.caFile());
        // 1 s between NF-e queries becomes 50 ms; 10 s deadlines 0.5 s, far above a loopback answer.
        http.setTimeScale(0.05);
        state.serverAddress = QStringLiteral("127.0.0.1");
        state.port = QString::number(local.port());
        state.userNameAuth = QStringLiteral("kx");
        state.passwordAuth = QStringLiteral("kx-senha");
        state.ifoodApiHost = ifood.hostPort();
        state.ifoodAccessToken = QStringLiteral("token");
        state.merchantId = QStringLiteral("merchant-1");
        state.selectedPrinterName = QStringLiteral("Balcão");
        state.selectedPrinterPort = QStringLiteral("COM3");
        state.operatorCode = QStringLiteral("7");
        state.operatorPassword = QStringLiteral("op-senha");
        state.clienteCNPJ = QStringLiteral("12345678000195");
        state.brandCode = QStringLiteral("1");
        state.pravikData.localProducts = fixtureProducts();
        state.pravikData.brandsList = fixtureBrands();
        // The handlers look at `shop` when a request arrives, not now, so a test may change it
        // after construction and even between two runs.
        local.setHandler([this](const ServerRequest &request) { return answerLocal(request); });
        ifood.setHandler([this](const ServerRequest &request) { return answerIfood(request); });
    }

    // --- the order ----------------------------------------------------------------------

    // One item "line-1" (code 1020, two units at 15.0) with the option "opt-1" (code 88);
    // both linked unless a link patch says otherwise.
    void setLines(const QString &itemPatch = {}, const QString &optionPatch = {})
    {
        nlohmann::ordered_json item = workflowFixture(QStringLiteral("line.json"), itemPatch);
        // The option starts from the same fixture as the item. Its `item_id_principal` names
        // "line-1", which is what makes it an option of that item.
        nlohmann::ordered_json option = workflowFixture(
            QStringLiteral("line.json"),
            QStringLiteral(R"({"item_id":"opt-1","item_id_principal":"line-1","descricao":"Bacon","item_code":"cat-opt-1",)"
                           R"("cod_pdv":"88","vlr_preco_unitario":"3.0","vlr_preco_total":"6.0","obs":null})"));
        // In a merge patch a null value removes the field instead of setting it to null.
        if (!optionPatch.isEmpty())
            option.merge_patch(nlohmann::ordered_json::parse(optionPatch.toStdString()));
        shop.itemRows = QByteArray::fromStdString(nlohmann::ordered_json::array({item}).dump());
        shop.optionRows = QByteArray::fromStdString(nlohmann::ordered_json::array({option}).dump());
        // Has to match the option's `item_code`, so that iFood's item and the local rows speak of
        // the same option.
        shop.optionsOfItem = {QStringLiteral("cat-opt-1")};
    }
    // The product links of the item and the option: "code|price|weight" each, "" for none.
    void setLinks(const QString &item, const QString &option)
    {
        nlohmann::ordered_json rows = nlohmann::ordered_json::array();
        const auto add = [&rows](const char *id, const QString &recipe) {
            if (recipe.isEmpty())
                return;
            // "77|10.00|0.5" becomes code "77", price "10.00" and weight "0.5". In "77|10.00|" the
            // weight part is empty and is sent as null; parts left out altogether read as empty
            // too.
            const QStringList parts = recipe.split(QLatin1Char('|'));
            nlohmann::ordered_json row = {{"id_produto", id}, {"cod_prod", parts.value(0).toStdString()},
                                          {"vlr_preco_market", parts.value(1).toStdString()}};
            row["peso"] = parts.value(2).isEmpty() ? nlohmann::ordered_json() : nlohmann::ordered_json(parts.value(2).toStdString());
            rows.push_back(row);
        };
        add("cat-item-1", item);
        add("cat-opt-1", option);
        shop.links = QByteArray::fromStdString(rows.dump());
    }
    OrderBase listedOrder(const QString &patch = {})
    {
        OrderBase order = fixtureOrder(patch);
        // Replaces the whole list, so this is the only accepted order. The caller gets a copy, and
        // changing that leaves the listed one as it was.
        state.marketPlaceData.acceptedOrders = {order};
        state.newOrdersCount = 1;
        return order;
    }

    template <typename T>
    T run(QCoro::Task<T> task)
    {
        // Spins an event loop until the task has finished, so the checks after it see the end
        // state. A task that never ends would hang the test here.
        return QCoro::waitFor(std::move(task));
    }
    void run(QCoro::Task<void> task) { QCoro::waitFor(std::move(task)); }

    // --- what was sent ------------------------------------------------------------------

    // "METHOD /decoded/path" of each request to a server whose path holds `part`.
    static QStringList sent(const RecordingServer &server, const QString &part)
    {
        QStringList lines;
        for (const ServerRequest &request : server.requests()) {
            // Works on the decoded path without the service prefix, so expected texts can be
            // written plainly. `part` is looked for after the prefix is removed and therefore
            // cannot match it.
            const QString path = request.decodedPath().remove(QStringLiteral("/datasnap/rest/TZelmoFood"));
            if (path.contains(part))
                lines << QString::fromLatin1(request.method) + QLatin1Char(' ') + path;
        }
        return lines;
    }
    QStringList ifoodActions() const
    {
        QStringList actions;
        // The actions are the POST requests, and the last part of the path names them: a path
        // ending in "/confirm" gives "confirm". The GET requests for items and products are left
        // out.
        for (const ServerRequest &request : ifood.requests())
            if (request.method == "POST")
                actions << request.decodedPath().section(QLatin1Char('/'), -1);
        return actions;
    }
    // The distinct ids of the carts submitted, in order.
    QStringList cartIdsSent() const
    {
        QStringList ids;
        for (const auto &cart : bodiesTo(QStringLiteral("/func_ReceberPedido/"))) {
            const QString id = QString::fromStdString(cart["pedido"]["id"].get<std::string>());
            // A cart sent again under the same id is listed once, so two entries mean two
            // different sales.
            if (!ids.contains(id))
                ids << id;
        }
        return ids;
    }
    QList<nlohmann::ordered_json> bodiesTo(const QString &part) const
    {
        QList<nlohmann::ordered_json> bodies;
        for (const ServerRequest &request : local.requests())
            if (request.decodedPath().contains(part))
                bodies << nlohmann::ordered_json::parse(request.body.toStdString());
        // Parsing throws on a body that is not JSON, an empty one included, so `part` should match
        // only requests that carry JSON.
        return bodies;
    }

private:
    static ServerResponse json(const QByteArray &body, int status = 200) { return RecordingServer::json(body, status); }

    ServerResponse answerLocal(const ServerRequest &request)
    {
        // Functions are told apart by a part of the path that ends in a slash. That slash keeps
        // "/func_GetMarketplacePedidos/" from also matching the request for the order's items. A
        // path no branch knows gets 404.
        const QString path = request.decodedPath();
        if (path.contains(QLatin1String("/func_GetMarketplacePedidosItens/"))) {
            if (shop.itemsStatus != 200)
                return json("{}", shop.itemsStatus);
            // Items and options come from the same function; the filter text in the path tells
            // which of the two is being asked for.
            return json(path.contains(QLatin1String("item_id_principal <>")) ? shop.optionRows : shop.itemRows);
        }
        if (path.contains(QLatin1String("/func_GetMarketplaceProdutos/")))
            return json(shop.links);
        if (path.contains(QLatin1String("/func_InserirComanda/"))) {
            // The first ticket gets 5001. Linking it to the order row at once lets the next query
            // for the order find it.
            ++shop.ticketsStored;
            shop.docVinc = QString::number(5000 + shop.ticketsStored);
            return json(written);
        }
        if (path.contains(QLatin1String("/func_GetMarketplacePedidos/"))) {
            if (shop.orderDocFails)
                return json("Erro interno", 500);
            // The row is there even before any ticket, with an empty `doc_vinc`. The status field
            // is left out, not sent empty, when the test sets none.
            nlohmann::ordered_json row = {{"order_id", "ord-1"}, {"doc_vinc", shop.docVinc.toStdString()}};
            if (!shop.storedStatus.isEmpty())
                row["order_status"] = shop.storedStatus.toStdString();
            return json(QByteArray::fromStdString(nlohmann::ordered_json::array({row}).dump()));
        }
        if (path.contains(QLatin1String("/func_PostMarketplacePedidos/")))
            return shop.orderWritesFail ? json("Erro interno", 500) : json(written);
        // A refused print is an empty list with status 200, not an HTTP error, so the flow has to
        // look into the body to notice it.
        if (path.contains(QLatin1String("/func_Imprime")) || path.contains(QLatin1String("/func_imprimir")))
            return json(shop.printsOk ? R"([{"status":"OK"}])" : "[]");
        if (path.contains(QLatin1String("/func_ReceberPedido/")))
            return receiveCart(request);
        if (path.contains(QLatin1String("/func_ConsultarPedido/")))
            return nfeStatus(path);
        return json("[]", 404);
    }

    ServerResponse receiveCart(const ServerRequest &request)
    {
        const auto cart = nlohmann::ordered_json::parse(request.body.toStdString());
        const QString id = QString::fromStdString(cart["pedido"]["id"].get<std::string>());
        // A cart id already received is not a second sale.
        if ((!shop.submissionDropped || shop.cartKeptWhenDropped) && !shop.cartsReceived.contains(id))
            shop.cartsReceived << id;
        // Comes after the cart was noted: the sale may exist although its sender sees only a
        // closed connection.
        if (shop.submissionDropped)
            return RecordingServer::dropped();
        return json(written);
    }

    ServerResponse nfeStatus(const QString &path)
    {
        if (shop.cartLookupFails)
            return json("Erro interno", 500);
        // Takes the text between the first two quotes of the filter: a path holding 'abc' in
        // quotes gives abc.
        const QString id = path.section(QLatin1Char('\''), 1, 1);
        // An unknown cart gives an empty list and uses up none of the planned statuses.
        if (!shop.cartsReceived.contains(id))
            return json("[]");
        // With the statuses "P", "fail", "C" the first query gives P, the second answers 500, the
        // third gives C, and each later one P again. A failed query uses up its place too.
        const QString status = shop.nfeStatuses.value(shop.nfeQueries++, QStringLiteral("P"));
        if (status == QLatin1String("fail"))
            return json("Erro interno", 500);
        if (status == QLatin1String("unreadable"))
            return RecordingServer::text("<html>erro</html>");
        const nlohmann::ordered_json record = {{"autonum", "1"},
                                               {"id", id.toStdString()},
                                               {"cod_vnd_nota", status == QLatin1String("C") ? "9001" : ""},
                                               {"status_envio", status.toStdString()},
                                               {"txt_resposta", "resposta " + status.toStdString()}};
        return json(QByteArray::fromStdString(nlohmann::ordered_json::array({record}).dump()));
    }

    ServerResponse answerIfood(const ServerRequest &request)
    {
        const QString path = request.decodedPath();
        if (request.method == "POST") {
            const QString action = path.section(QLatin1Char('/'), -1);
            // Looks up the status by action name, so a test can refuse one action while the others
            // keep the 202 given by default.
            return json("", shop.actionStatus.value(action, 202));
        }
        if (path.contains(QLatin1String("/items/"))) {
            const QString id = path.section(QLatin1Char('/'), -1);
            nlohmann::ordered_json options = nlohmann::ordered_json::array();
            // Each item asked for gets the same options, and the product ids are made from the ids
            // with "p-" in front: "cat-opt-1" gives "p-cat-opt-1".
            for (const QString &option : shop.optionsOfItem)
                options.push_back({{"id", option.toStdString()}, {"productId", "p-" + option.toStdString()}});
            const nlohmann::ordered_json item = {{"id", id.toStdString()},
                                                 {"productId", "p-" + id.toStdString()},
                                                 {"optionGroups", nlohmann::ordered_json::array({{{"options", options}}})}};
            return json(QByteArray::fromStdString(item.dump()));
        }
        // The weight object is empty, so iFood supplies no weight and the product link is the
        // place where a test can give one.
        if (path.contains(QLatin1String("/product/")))
            return json(R"({"weight":{}})");
        return json("{}", 404);
    }
};

} // namespace zelmo::test
