// Fault campaign: the real polling loop (countdown, poll, intake, acknowledgment, list
// reload) and the real order flows against the in-process sandbox, with a seeded random
// schedule of faults while orders keep coming in. After every poll the staff press each
// order's next button once (accept, start preparation, invoice, ready / dispatch), as the
// tabs show it, and press again after a failure; dispatched and ready orders are handed
// over and iFood concludes them. The faults hit the intake (local-server 500s, time-outs
// and connections dropped before or after the write; iFood 401s, 5xx, time-outs and
// dropped connections on the poll, the order details and the acknowledgment; expired
// tokens; unreadable bodies; customer cancellations) and the flows (the kitchen ticket,
// the lines and links, the status and document writes, the prints, the sale cart and its
// status queries; iFood's confirm, start, ready and dispatch). Once the orders are placed
// the faults stop and the loop and the staff go on until every order is concluded or
// cancelled (or the staff's budget of presses ran out); then iFood's orders are compared
// with the local tables.
//
//   faultcampaign [--seed N] [--orders N] [--faults N] [--time-scale S] [--presses N] [--verbose] [--trace]
//
// --trace follows each order that went wrong: its events at iFood, the requests that named
// it (with their outcome after any fault) and the remote-log lines that name it.
//
// Prints one line: orders, faults, lost, duplicated (rows, kitchen tickets, NF-e
// submissions per order), unacknowledged-but-written, stuck, short tickets and carts,
// crashes. Exits 1 when an order was lost or duplicated, or reached the kitchen or the
// cash desk short of lines.

#include "campaign/faultschedule.h"
#include "campaign/staffdesk.h"
#include "campaign/verdict.h"
#include "localserver/marketplaceconfig.h"
#include "localserver/marketplaceprodutolocal.h"
#include "localserver/referencelists.h"
#include "localserver/serienfe.h"
#include "support/sandboxshop.h"
#include "workflow/orderpolling.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QCoro/QCoroSignal>
#include <QCoro/QCoroTask>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QMap>
#include <cstdio>

using namespace zelmo;
using namespace zelmo::campaign;
using namespace zelmo::sandbox;
using namespace zelmo::test;

namespace {

struct Settings {
    quint32 seed = 20261215;
    int orders = 120;
    int faults = 240;
    double timeScale = 0.1;
    int presses = 12;   // presses per order before the staff give up on it
    bool verbose = false;
    bool trace = false;
};

// Every request the sandbox served, with its body, for the trace of an order that went wrong.
class RequestTrace {
public:
    explicit RequestTrace(Sandbox &sandbox)
        : m_sandbox(sandbox)
    {
        m_clock.start();
        m_sandbox.requestObserver = [this](Sandbox::Service, const net::ServerRequest &request) {
            m_body = QString::fromUtf8(request.body.left(600));
        };
        QObject::connect(&m_sandbox, &Sandbox::requestServed, &m_sandbox, [this](const QString &service, const QString &line) {
            m_lines << QStringLiteral("%1 ms [%2] %3 %4").arg(m_clock.elapsed()).arg(service, line, m_body);
        });
    }
    ~RequestTrace() { m_sandbox.requestObserver = nullptr; }

    // The trace of one order: its events, the requests and remote-log lines naming it.
    void print(const QString &orderId, const QString &displayId) const
    {
        std::fprintf(stderr, "--- %s (%s)\n", qPrintable(orderId), qPrintable(displayId));
        for (const IfoodEvent &event : m_sandbox.ifood.events)
            if (event.orderId == orderId)
                std::fprintf(stderr, "  event %s %s created %s acknowledged %s\n", qPrintable(event.id), qPrintable(event.code),
                             qPrintable(event.createdAt), qPrintable(event.acknowledgedAt));
        for (const QString &line : m_lines)
            if (line.contains(orderId))
                std::fprintf(stderr, "  %s\n", qPrintable(line));
        for (const Json &line : m_sandbox.local.logLines) {
            const QString text = textAt(line, "msg");
            if (text.contains(orderId) || text.contains(QStringLiteral("PEDIDO ") + displayId)
                || text.contains(QStringLiteral("pedido ") + displayId) || text.contains(QStringLiteral("Pedido ") + displayId))
                std::fprintf(stderr, "  log %s %s\n", qPrintable(textAt(line, "at")), qPrintable(text.left(300)));
        }
    }

private:
    Sandbox &m_sandbox;
    QElapsedTimer m_clock;
    QString m_body;
    QStringList m_lines;
};

bool nothingPending(const Sandbox &sandbox)
{
    return std::none_of(sandbox.ifood.events.begin(), sandbox.ifood.events.end(),
                        [](const IfoodEvent &e) { return !e.acknowledged; });
}

QStringList openOrders(const Sandbox &sandbox)
{
    QStringList open;
    for (const IfoodOrder &order : sandbox.ifood.orders)
        if (!order.finished())
            open << order.id();
    return open;
}

// Every menu line linked to a local product with its price, as staff do in the link editor
// before they take orders (a line with a price and no product code stops its order).
QCoro::Task<bool> linkTheMenu(Context &ctx, const Sandbox &sandbox)
{
    QSet<QString> linked;
    for (const Json &row : sandbox.local.links.rows())
        if (textAt(row, "cod_prod") != QLatin1String("0") && !textAt(row, "cod_prod").isEmpty())
            linked.insert(textAt(row, "id_produto"));
    QList<Json> lines;
    for (const auto &[catalogId, categories] : sandbox.ifood.categories.items())
        for (const Json &category : categories)
            for (const Json &item : category["items"]) {
                lines << item;
                for (const Json &group : item.value("optionGroups", Json::array()))
                    for (const Json &option : group["options"])
                        lines << option;
            }
    for (const Json &line : lines) {
        const QString id = textAt(line, "id");
        const double price = line["price"]["value"].get<double>();
        // A free line stays unlinked as a whole: it is left off the ticket and the cart.
        if (linked.contains(id) || price == 0.0)
            continue;
        linked.insert(id);
        // Items (they carry option groups) and options each take a product of their kind.
        const QString code = line.contains("optionGroups") ? QStringLiteral("1004") : QStringLiteral("3003");
        const std::optional<double> sentPrice = price;
        const bool written = co_await postMarketplaceProdutoLocal(ctx, id, textAt(line, "name"), code, sentPrice);
        if (!written)
            co_return false;
    }
    const bool reloaded = co_await getMarketplaceProd(ctx);
    co_return reloaded;
}

// The reference data the flows read (products, brands, printers, the operation type and
// brand of the marketplace configuration, the NF-e series) and the logged-in operator.
QCoro::Task<QString> openTheShop(Context &ctx)
{
    const bool products = co_await getLocalProducts(ctx);
    const bool brands = co_await getBrands(ctx);
    const bool printers = co_await getPrinters(ctx);
    const bool config = co_await GetMarketPlaceConfig::getMarketplaceConfig(ctx);
    co_await getSerieNFE(ctx);
    if (!products || !brands || !printers || !config || ctx.state.serieNFE.isEmpty())
        co_return QStringLiteral("reference data not loaded");
    ctx.state.operatorCode = QStringLiteral("1");
    ctx.state.operatorPassword = QStringLiteral("1234");
    ctx.state.selectedPrinterName = QStringLiteral("Cozinha");
    ctx.state.selectedPrinterPort = QStringLiteral("USB001");
    ctx.state.autoPrintEspelho = true;
    ctx.state.autoPrintOrdemProducao = true;
    co_return QString();
}

void printWarnings(const QStringList &warnings)
{
    QMap<QString, int> counts;
    for (const QString &warning : warnings)
        ++counts[warning];
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        std::fprintf(stderr, "  %4d x %s\n", it.value(), qPrintable(it.key()));
}

QCoro::Task<int> runCampaign(const Settings &settings)
{
    SandboxShop shop(true);
    QString error;
    if (!shop.start(&error)) {
        std::fprintf(stderr, "sandbox: %s\n", qPrintable(error));
        co_return 2;
    }
    Sandbox &sandbox = shop.sandbox();
    std::unique_ptr<RequestTrace> trace;
    if (settings.trace)
        trace = std::make_unique<RequestTrace>(sandbox);
    for (IfoodEvent &event : sandbox.ifood.events)
        event.acknowledged = true;   // the demo data's history is not part of the run
    shop.http.setTimeScale(settings.timeScale);
    const bool menuLinked = co_await linkTheMenu(shop.ctx, sandbox);
    QString closed = QStringLiteral("menu not linked");
    if (menuLinked)
        closed = co_await openTheShop(shop.ctx);
    if (!closed.isEmpty()) {
        std::fprintf(stderr, "shop: %s\n", qPrintable(closed));
        co_return 2;
    }

    QElapsedTimer clock;
    clock.start();
    FaultSchedule schedule(sandbox, settings.seed, settings.timeScale);
    OrderPolling loop(shop.ctx);
    StaffDesk staff(shop.ctx, loop.tabHooks([](OrderTab) {}), settings.presses);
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
            const QString id = textAt(sandbox.placeOrder(OrderRecipe::fromJson(recipe, &error)), "orderId");
            OrderPlan plan;
            plan.operationType = schedule.chance(35) ? QStringLiteral("V") : QStringLiteral("C");
            plan.startOnAccept = schedule.chance(50);
            staff.plan(id, plan);
            placed << id;
        }
        const int faultsLeft = settings.faults - schedule.faultsSoFar();
        const int batch = std::max(2, faultsLeft / std::max(1, (settings.orders - int(placed.size())) / 4 + 1));
        const QStringList open = openOrders(sandbox);
        for (int i = 0; i < batch; ++i)
            schedule.injectOne(placed, open);
        co_await qCoro(&loop, &OrderPolling::pollFinished);
        co_await staff.round(sandbox);
        ++polls;
        if (polls > 600)
            break;
    }
    sandbox.faults.clear();
    // Without faults every order reaches its end within a few polls; two more polls let the
    // last events land in the local tables.
    for (int drain = 0, settled = 0; drain < 80 && settled < 2; ++drain) {
        co_await qCoro(&loop, &OrderPolling::pollFinished);
        co_await staff.round(sandbox);
        ++polls;
        settled = (nothingPending(sandbox) && openOrders(sandbox).isEmpty()) ? settled + 1 : 0;
    }
    loop.dispose();

    const Verdict verdict = compare(sandbox, staff);
    std::printf("orders %d, faults %d, lost %d, duplicated %d (rows %d, kitchen tickets %d, NF-e submissions %d), "
                "unacknowledged-but-written %d, stuck %d, short tickets %d, short carts %d, crashes 0 | concluded %d, cancelled %d, "
                "kitchen tickets %d, NF-e submissions %d (invoiced %d, dispatched without %d), presses %d, "
                "seed %u, polls %d, wrong status %d, %.1f s\n",
                verdict.orders, schedule.faultsSoFar(), verdict.lost, verdict.duplicated(), verdict.duplicatedRows,
                verdict.duplicatedTickets, verdict.duplicatedNfe, verdict.unacknowledgedButWritten, verdict.stuck,
                verdict.shortTickets, verdict.shortCarts,
                verdict.concluded, verdict.cancelled, int(sandbox.local.tickets.size()), int(sandbox.local.carts.size()),
                verdict.invoiced, verdict.notInvoiced, staff.presses(), settings.seed, polls, verdict.wrongStatus,
                double(clock.elapsed()) / 1000.0);
    std::fflush(stdout);
    for (const QString &finding : verdict.findings)
        std::fprintf(stderr, "%s\n", qPrintable(finding));
    if (trace)
        for (const IfoodOrder &order : sandbox.ifood.orders)
            if (verdict.findingOrders.contains(order.id()))
                trace->print(order.id(), order.displayId());
    if (settings.verbose) {
        std::fprintf(stderr, "warnings shown to staff:\n");
        printWarnings(shop.dialogs.warnings);
    }
    // Stuck orders are reported, not failed: an order whose flow keeps failing once the
    // faults stopped is shown on its tab for staff to see (listed above, on stderr).
    const bool sound = verdict.lost == 0 && verdict.duplicated() == 0 && verdict.shortTickets == 0 && verdict.shortCarts == 0;
    co_return sound ? 0 : 1;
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
    parser.addOption({"presses", "Presses per order before the staff give up on it.", "N", "12"});
    parser.addOption({"verbose", "List the warnings the staff saw, by count."});
    parser.addOption({"trace", "Follow each order that went wrong: its events, requests and log lines."});
    parser.process(app);
    Settings settings;
    settings.seed = parser.value("seed").toUInt();
    settings.orders = parser.value("orders").toInt();
    settings.faults = parser.value("faults").toInt();
    settings.timeScale = parser.value("time-scale").toDouble();
    settings.presses = parser.value("presses").toInt();
    settings.verbose = parser.isSet("verbose");
    settings.trace = parser.isSet("trace");
    // The run's own line is the output; the loop's diagnostics stay quiet.
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false\n*.warning=false\n*.info=false"));
    return QCoro::waitFor(runCampaign(settings));
}
