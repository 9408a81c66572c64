// Fault campaign: the real polling loop (countdown, poll, intake, acknowledgment, list
// reload) against the in-process sandbox, with a seeded random schedule of faults while
// orders keep coming in: local-server 500s, time-outs and connections dropped before or
// after the write was done; iFood 401s, 5xx, time-outs and dropped connections on the
// poll, the order details and the acknowledgment; expired tokens; unreadable bodies;
// customer cancellations. Once the orders are placed the faults stop, the loop runs until
// iFood has nothing pending, and iFood's orders are compared with the local tables.
//
//   faultcampaign [--seed N] [--orders N] [--faults N] [--time-scale S]
//
// Prints one line: orders, faults, lost, duplicated (rows, kitchen tickets, NF-e
// submissions per order), unacknowledged-but-written, crashes. Exits 1 when an order was
// lost or duplicated.

#include "support/sandboxshop.h"
#include "workflow/orderpolling.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QCoro/QCoroSignal>
#include <QCoro/QCoroTask>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <cstdio>
#include <random>

using namespace zelmo;
using namespace zelmo::sandbox;
using namespace zelmo::test;

namespace {

struct Settings {
    quint32 seed = 20261215;
    int orders = 120;
    int faults = 240;
    double timeScale = 0.1;
};

const QString local = QStringLiteral("/datasnap/rest/TZelmoFood");

class Schedule {
public:
    Schedule(Sandbox &sandbox, const Settings &settings)
        : m_sandbox(sandbox)
        , m_settings(settings)
        , m_random(settings.seed)
    {
    }

    int between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_random); }
    bool chance(int percent) { return between(0, 99) < percent; }

    // One fault of the catalogue, at random; false when it could not be placed (nothing to
    // cancel yet).
    bool injectOne(const QStringList &placed)
    {
        const int deadlineMs = int(10000 * m_settings.timeScale);
        const int late = deadlineMs + 400 + between(0, deadlineMs / 2);
        static const QStringList localWrites = {
            local + "/func_PostMarketplacePedidos/", local + "/func_PostMarketplacePedidosPgto",
            local + "/func_PostMarketplacePedidosItens", local + "/func_PostMarketplaceProdutos",
            local + "/func_GetMarketplacePedidos/", local + "/savelogapi"};
        static const QStringList ifoodPaths = {"/order/v1.0/events:polling", "/order/v1.0/orders/",
                                               "/order/v1.0/events/acknowledgment"};
        Fault fault;
        fault.count = between(1, 3);
        switch (between(0, 11)) {
        case 0:
        case 1:
            fault.service = "local";
            fault.pathPrefix = localWrites.at(between(0, int(localWrites.size()) - 1));
            fault.status = 500;
            break;
        case 2:   // the write is done, the answer comes after the deadline
            fault.service = "local";
            fault.pathPrefix = localWrites.at(between(0, 3));
            fault.delayMs = late;
            fault.count = 1;
            break;
        case 3:   // dropped before the write (Qt resends twice: drop them all)
            fault.service = "local";
            fault.pathPrefix = localWrites.at(between(0, 4));
            fault.drop = true;
            fault.count = 3;
            break;
        case 4:   // the write is done, then the connection drops (resent: written again)
            fault.service = "local";
            fault.pathPrefix = localWrites.at(between(0, 3));
            fault.dropAfterWork = true;
            break;
        case 5:
            fault.service = "ifood";
            fault.pathPrefix = ifoodPaths.at(between(0, 2));
            fault.status = 401;
            break;
        case 6:
            fault.service = "ifood";
            fault.pathPrefix = ifoodPaths.at(between(0, 2));
            fault.status = QList<int>{500, 502, 503}.at(between(0, 2));
            break;
        case 7:
            fault.service = "ifood";
            fault.pathPrefix = ifoodPaths.at(between(0, 2));
            fault.delayMs = late;
            fault.count = 1;
            break;
        case 8:
            fault.service = "ifood";
            fault.pathPrefix = ifoodPaths.at(between(0, 2));
            fault.drop = true;
            fault.count = 3;
            break;
        case 9:   // unreadable bodies
            if (chance(50)) {
                fault.service = "ifood";
                fault.pathPrefix = ifoodPaths.at(between(0, 1));
                fault.status = 200;
                fault.body = "{\"id\": \"corte";
            } else {
                fault.service = "local";
                fault.pathPrefix = localWrites.at(between(0, 3));
                fault.status = 200;
                fault.body = "<html>Service Unavailable</html>";
            }
            fault.hasBody = true;
            break;
        case 10:
            m_sandbox.ifood.expireTokens();
            ++m_other;
            return true;
        default: {
            if (placed.isEmpty())
                return false;
            const QString id = placed.at(between(0, int(placed.size()) - 1));
            const QString refused = m_sandbox.cancelOrder(id, chance(50) ? "CONSUMER" : "CONSUMER_VIA_OPERATION");
            if (!refused.isEmpty())
                return false;
            ++m_other;
            return true;
        }
        }
        m_sandbox.faults.add(fault);
        return true;
    }

    // Faults that took effect: requests answered by a fault, expired tokens, cancellations.
    int faultsSoFar() const { return m_sandbox.faults.faultsHit() + m_other; }

private:
    Sandbox &m_sandbox;
    const Settings &m_settings;
    std::mt19937 m_random;
    int m_other = 0;
};

struct Verdict {
    int orders = 0;
    int lost = 0;
    int duplicatedRows = 0;
    int duplicatedTickets = 0;
    int duplicatedNfe = 0;
    int unacknowledgedButWritten = 0;
    int wrongStatus = 0;
    int duplicated() const { return duplicatedRows + duplicatedTickets + duplicatedNfe; }
};

Verdict compare(Sandbox &sandbox)
{
    Verdict verdict;
    QSet<QString> pendingOrders;
    for (const IfoodEvent &event : sandbox.ifood.events)
        if (!event.acknowledged)
            pendingOrders.insert(event.orderId);
    for (const IfoodOrder &order : sandbox.ifood.orders) {
        ++verdict.orders;
        const QString id = order.id();
        int expectedLines = 0;
        for (const Json &item : order.details["items"])
            expectedLines += 1 + int(item.value("options", Json::array()).size());
        int rows = 0, lines = 0, payments = 0, tickets = 0, nfe = 0;
        QString status;
        for (const Json &row : sandbox.local.orders.rows())
            if (textAt(row, "order_id") == id) {
                ++rows;
                status = textAt(row, "order_status");
            }
        for (const Json &row : sandbox.local.items.rows())
            lines += textAt(row, "order_id") == id ? 1 : 0;
        for (const Json &row : sandbox.local.payments.rows())
            payments += textAt(row, "order_id") == id ? 1 : 0;
        for (const Json &ticket : sandbox.local.tickets)
            tickets += textAt(ticket, "ORDER_ID") == id ? 1 : 0;
        for (const Json &record : sandbox.local.nfeRecords.rows())
            nfe += QString::fromUtf8(dumpJson(record)).contains(id) ? 1 : 0;

        const bool whole = rows == 1 && lines == expectedLines && payments == 1;
        verdict.lost += (rows == 0 || lines < expectedLines || payments == 0) ? 1 : 0;
        verdict.duplicatedRows += (rows > 1 || lines > expectedLines || payments > 1) ? 1 : 0;
        verdict.duplicatedTickets += tickets > 1 ? 1 : 0;
        verdict.duplicatedNfe += nfe > 1 ? 1 : 0;
        verdict.unacknowledgedButWritten += (whole && pendingOrders.contains(id)) ? 1 : 0;
        verdict.wrongStatus += (rows > 0 && status != order.status) ? 1 : 0;
    }
    return verdict;
}

bool nothingPending(const Sandbox &sandbox)
{
    return std::none_of(sandbox.ifood.events.begin(), sandbox.ifood.events.end(),
                        [](const IfoodEvent &e) { return !e.acknowledged; });
}

QCoro::Task<int> campaign(const Settings &settings)
{
    SandboxShop shop(true);
    QString error;
    if (!shop.start(&error)) {
        std::fprintf(stderr, "sandbox: %s\n", qPrintable(error));
        co_return 2;
    }
    Sandbox &sandbox = shop.sandbox();
    for (IfoodEvent &event : sandbox.ifood.events)
        event.acknowledged = true;   // the demo data's history is not part of the run
    shop.http.setTimeScale(settings.timeScale);

    QElapsedTimer clock;
    clock.start();
    Schedule schedule(sandbox, settings);
    OrderPolling loop(shop.ctx);
    loop.init();

    QStringList placed;
    int polls = 0;
    // Orders and faults arrive between polls, spread so that both run out together.
    while (placed.size() < settings.orders || schedule.faultsSoFar() < settings.faults) {
        const int ordersLeft = settings.orders - int(placed.size());
        const int newOrders = ordersLeft > 0 ? std::min(ordersLeft, schedule.between(2, 6)) : 0;
        for (int i = 0; i < newOrders; ++i) {
            Json recipe = Json::object();
            recipe["items"] = schedule.between(1, 4);
            placed << textAt(sandbox.placeOrder(OrderRecipe::fromJson(recipe, &error)), "orderId");
        }
        const int faultsLeft = settings.faults - schedule.faultsSoFar();
        const int batch = std::max(2, faultsLeft / std::max(1, (settings.orders - int(placed.size())) / 4 + 1));
        for (int i = 0; i < batch; ++i)
            schedule.injectOne(placed);
        co_await qCoro(&loop, &OrderPolling::pollFinished);
        ++polls;
        if (polls > 400)
            break;
    }
    sandbox.faults.clear();
    for (int drain = 0; drain < 6 && !(drain >= 2 && nothingPending(sandbox)); ++drain) {
        co_await qCoro(&loop, &OrderPolling::pollFinished);
        ++polls;
    }
    loop.dispose();

    const Verdict verdict = compare(sandbox);
    std::printf("orders %d, faults %d, lost %d, duplicated %d (rows %d, kitchen tickets %d, NF-e submissions %d), "
                "unacknowledged-but-written %d, crashes 0 | seed %u, polls %d, wrong status %d, %.1f s\n",
                verdict.orders, schedule.faultsSoFar(), verdict.lost, verdict.duplicated(), verdict.duplicatedRows,
                verdict.duplicatedTickets, verdict.duplicatedNfe, verdict.unacknowledgedButWritten, settings.seed, polls,
                verdict.wrongStatus, double(clock.elapsed()) / 1000.0);
    std::fflush(stdout);
    co_return (verdict.lost == 0 && verdict.duplicated() == 0) ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOption({"seed", "Seed of the fault schedule.", "N", "20261215"});
    parser.addOption({"orders", "Orders placed.", "N", "120"});
    parser.addOption({"faults", "Faults that must take effect.", "N", "240"});
    parser.addOption({"time-scale", "Factor on every deadline and on the countdown.", "S", "0.1"});
    parser.process(app);
    Settings settings;
    settings.seed = parser.value("seed").toUInt();
    settings.orders = parser.value("orders").toInt();
    settings.faults = parser.value("faults").toInt();
    settings.timeScale = parser.value("time-scale").toDouble();
    // The run's own line is the output; the loop's diagnostics stay quiet.
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false\n*.warning=false\n*.info=false"));
    return QCoro::waitFor(campaign(settings));
}
