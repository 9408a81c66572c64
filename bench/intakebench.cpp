// Intake benchmark: 50 new orders (5 items with 2 options each) taken in by one poll of the
// real polling loop against the in-process sandbox, and, in the same run, a bare replay of
// exactly the HTTP requests that poll sent, with the same client, one after the other,
// against the sandbox put back to the same state, with no workflow logic. Rounds alternate
// which goes first; medians are compared.
//
//   intakebench [--rounds N] [--orders N]
//
// Prints one line: both medians and their ratio (goal: at most 1.25).

#include "support/sandboxshop.h"
#include "workflow/orderpolling.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <algorithm>
#include <cstdio>

using namespace zelmo;
using namespace zelmo::sandbox;
using namespace zelmo::test;

namespace {

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    const qsizetype n = values.size();
    return n == 0 ? 0 : (n % 2 ? values.at(n / 2) : (values.at(n / 2 - 1) + values.at(n / 2)) / 2);
}

struct Snapshot {
    Json ifood;
    Json local;
};

// A request as the service received it, made into the same request for the same client:
// same method, target, headers (those the network stack adds itself left to it) and body.
HttpRequest sameRequest(const Sandbox &sandbox, Sandbox::Service service, const net::ServerRequest &received)
{
    static const QList<QByteArray> addedByTheStack = {"host", "content-length", "connection", "accept-encoding",
                                                      "accept-language", "user-agent"};
    HttpRequest request = HttpRequest::make(received.method == "GET" ? HttpMethod::Get
                                            : received.method == "PATCH" ? HttpMethod::Patch
                                                                         : HttpMethod::Post,
                                            sandbox.baseUrl(service) + QString::fromUtf8(received.target));
    for (const auto &[key, value] : received.headers)
        if (!addedByTheStack.contains(key.toLower()))
            request.header(key, value);
    if (!received.body.isEmpty() || received.method != "GET") {
        request.body = received.body;
        request.bodyKind = HttpRequest::BodyKind::Text;
    }
    return request;
}

class Bench {
public:
    explicit Bench(SandboxShop &shop)
        : m_shop(shop)
    {
        shop.sandbox().requestObserver = [this](Sandbox::Service service, const net::ServerRequest &request) {
            if (m_recording && service != Sandbox::Control)
                m_requests.append(sameRequest(m_shop.sandbox(), service, request));
        };
    }
    ~Bench() { m_shop.sandbox().requestObserver = nullptr; }

    // A fresh round: the sandbox back to its demo data with the orders waiting.
    Snapshot prepare(int orders)
    {
        Sandbox &sandbox = m_shop.sandbox();
        sandbox.reset();
        for (IfoodEvent &event : sandbox.ifood.events)
            event.acknowledged = true;
        QString error;
        const OrderRecipe recipe = OrderRecipe::fromJson(Json{{"items", 5}, {"options", 2}}, &error);
        for (int i = 0; i < orders; ++i)
            sandbox.placeOrder(recipe);
        m_shop.state.searchDate.reset();
        m_shop.state.marketPlaceData = MarketPlaceData();
        return Snapshot{sandbox.ifood.save(), sandbox.local.save()};
    }

    void restore(const Snapshot &snapshot)
    {
        m_shop.sandbox().ifood.restore(snapshot.ifood);
        m_shop.sandbox().local.restore(snapshot.local);
    }

    // One poll of the real loop; the requests the services received are kept for the replay.
    double workflow()
    {
        OrderPolling loop(m_shop.ctx);
        m_requests.clear();
        m_recording = true;
        QElapsedTimer timer;
        timer.start();
        QCoro::waitFor(loop._getEvents());
        const double ms = double(timer.nsecsElapsed()) / 1e6;
        m_recording = false;
        loop.dispose();
        return ms;
    }

    // The same requests, one after the other, with the same client and nothing else.
    double replay()
    {
        const QList<HttpRequest> requests = m_requests;
        QElapsedTimer timer;
        timer.start();
        QCoro::waitFor(sendAll(m_shop.http, requests));
        return double(timer.nsecsElapsed()) / 1e6;
    }

    qsizetype requestCount() const { return m_requests.size(); }

private:
    static QCoro::Task<void> sendAll(Http &http, QList<HttpRequest> requests)
    {
        for (const HttpRequest &request : requests) {
            const HttpAnswer answer = co_await http.send(request);
            Q_UNUSED(answer);
        }
    }

    SandboxShop &m_shop;
    QList<HttpRequest> m_requests;
    bool m_recording = false;
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOption({"rounds", "Rounds of workflow and replay.", "N", "5"});
    parser.addOption({"orders", "New orders per round.", "N", "50"});
    parser.process(app);
    const int rounds = std::max(1, parser.value("rounds").toInt());
    const int orders = std::max(1, parser.value("orders").toInt());
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false\n*.warning=false\n*.info=false"));

    SandboxShop shop(true);   // every remote-log line goes to the local server, as in the app
    QString error;
    if (!shop.start(&error)) {
        std::fprintf(stderr, "sandbox: %s\n", qPrintable(error));
        return 2;
    }
    Bench bench(shop);
    // One round first to warm connections and caches; not counted.
    bench.prepare(5);
    bench.workflow();
    bench.replay();

    QList<double> workflowMs, replayMs;
    qsizetype requests = 0;
    for (int round = 0; round < rounds; ++round) {
        const Snapshot snapshot = bench.prepare(orders);
        if (round % 2 == 0) {
            workflowMs << bench.workflow();
            requests = bench.requestCount();
            bench.restore(snapshot);
            replayMs << bench.replay();
        } else {
            // The replay needs this round's requests: record them, then time both from
            // the same starting state, replay first.
            bench.workflow();
            requests = bench.requestCount();
            bench.restore(snapshot);
            replayMs << bench.replay();
            bench.restore(snapshot);
            workflowMs << bench.workflow();
        }
    }
    const double workflow = median(workflowMs);
    const double replay = median(replayMs);
    std::printf("intake of %d orders (5 items x 2 options): workflow %.0f ms, bare replay %.0f ms, ratio %.2f "
                "(%lld requests, median of %d rounds)\n",
                orders, workflow, replay, replay > 0 ? workflow / replay : 0.0, qlonglong(requests), rounds);
    return 0;
}
