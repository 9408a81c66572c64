// The counter with a full day: the real main screen (Main.qml, its four tabs, list models
// and the polling loop it owns) offscreen at 1280 x 720, whose polls read 300 orders from a
// loopback local server; iFood answers each poll over TLS that it has no events, so a poll
// goes straight to the reload. Both servers run in a process of their own (this program,
// started with --serve-day): the day they keep and their answers are neither the app's
// memory nor its CPU time.
//
//   counterbench [--orders N] [--polls N] [--idle-seconds S] [--idle-tab T] [--verbose]
//                [--grab PNG]
//
// 1. Stall: a 1 ms timer notes the longest gap in the event loop while the first poll loads
//    the orders onto the tabs, each tab is shown, and N more polls (default 12) each move
//    orders along (new, confirmed, started, dispatched, concluded) with another tab shown.
//    Goal: under 16 ms (one frame).
// 2. Idle: S seconds (default 60) of the screen left alone, its 1 s countdown ticking and its
//    polls every 30 s, next to a minimal Qt Quick window with a one-second timer measured the
//    same way in its own process at the same time: CPU time and the largest resident memory.
//    Goals: CPU at most 2x, memory at most 1.5x and under 150 MiB. The accept tab (whose
//    acceptance rings follow the clock) is shown unless --idle-tab chooses another.
// Prints one line with every figure and ratio (with the GUI thread's longest busy stretch,
// which a loaded machine does not stretch); --verbose adds each step's longest gap and
// busy stretch on stderr. Runs on the offscreen platform and the software renderer unless told otherwise.

#include "core/appstate.h"
#include "core/context.h"
#include "core/http.h"
#include "core/pagenames.h"
#include "core/processmemory.h"
#include "processusage.h"
#include "support/fakeports.h"
#include "support/qmlharness.h"
#include "support/recordingserver.h"
#include "ui/mainhomecontroller.h"
#include "workflow/orderpolling.h"

#include <QCommandLineParser>
#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QProcess>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QSocketNotifier>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <deque>
#include <iterator>
#include <nlohmann/json.hpp>
#include <unistd.h>

using namespace zelmo;
using namespace zelmo::test;

namespace {

// Runs the event loop for this long.
void runFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// CPU time of the calling thread, in nanoseconds.
qint64 threadCpuNs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// The longest gap between two turns of the event loop, per named step, and the longest
// CPU time the GUI thread used between two turns (its longest busy stretch): on a loaded
// machine a gap also holds the time other processes had the cores, the CPU time does not.
class StallProbe {
public:
    struct Step {
        QString name;
        double gapMs = 0;
        double busyMs = 0;
    };
    StallProbe()
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(1);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            const qint64 now = m_clock.nsecsElapsed();
            const qint64 cpu = threadCpuNs();
            const double gapMs = double(now - m_last) / 1e6;
            const double busyMs = double(cpu - m_lastCpu) / 1e6;
            m_last = now;
            m_lastCpu = cpu;
            if (!m_steps.empty()) {
                m_steps.back().gapMs = std::max(m_steps.back().gapMs, gapMs);
                m_steps.back().busyMs = std::max(m_steps.back().busyMs, busyMs);
            }
        });
    }
    void step(const QString &name)
    {
        if (!m_timer.isActive()) {
            m_clock.start();
            m_timer.start();
        }
        m_last = m_clock.nsecsElapsed();
        m_lastCpu = threadCpuNs();
        m_steps.push_back({name});
    }
    void stop() { m_timer.stop(); }
    // The step with the longest gap, and the longest busy stretch of any step.
    Step longest() const
    {
        Step worst;
        for (const Step &entry : m_steps)
            if (entry.gapMs > worst.gapMs)
                worst = entry;
        for (const Step &entry : m_steps)
            worst.busyMs = std::max(worst.busyMs, entry.busyMs);
        return worst;
    }
    const std::vector<Step> &steps() const { return m_steps; }

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    qint64 m_lastCpu = 0;
    std::vector<Step> m_steps;
};

// The day's orders as the local server lists them (oldest first), moved along poll by poll.
class DayOfOrders {
public:
    explicit DayOfOrders(int count)
    {
        // A quarter per tab: new and confirmed, in preparation, out (ready or dispatched),
        // finished (concluded, a few cancelled). The new ones were placed minutes ago.
        const int quarter = std::max(1, count / 4);
        for (int i = 0; i < count; ++i) {
            // The tab of the i-th oldest order: the oldest quarter finished, the newest new.
            const int tab = 3 - std::min(3, i / quarter);
            QString status;
            switch (tab) {
            case 0: status = i % 3 == 0 ? QStringLiteral("PLC") : QStringLiteral("CFM"); break;
            case 1: status = QStringLiteral("PRS"); break;
            case 2: status = i % 2 ? QStringLiteral("RTP") : QStringLiteral("DSP"); break;
            default: status = i % 8 == 0 ? QStringLiteral("CAN") : QStringLiteral("CON"); break;
            }
            // The accept tab's were placed in the last minutes (their rings run), the others
            // over the day.
            const qint64 ago = tab == 0 ? qint64(count - i) * 5 : 600 + qint64(count - i) * 90;
            add(status, QDateTime::currentDateTime().addSecs(-ago));
        }
    }

    // One poll's worth of change: three orders move along at each stage, three new ones
    // arrive and the three oldest finished ones leave (the day keeps its size).
    void moveAlong()
    {
        m_json.clear();
        advance(QStringLiteral("DSP"), QStringLiteral("CON"));
        advance(QStringLiteral("PRS"), QStringLiteral("DSP"));
        advance(QStringLiteral("CFM"), QStringLiteral("PRS"));
        advance(QStringLiteral("PLC"), QStringLiteral("CFM"));
        for (int i = 0; i < 3; ++i)
            add(QStringLiteral("PLC"), QDateTime::currentDateTime().addSecs(-20 * i));
        for (int removed = 0; removed < 3;) {
            const auto it = std::find_if(m_orders.begin(), m_orders.end(), [](const Order &o) { return o.status == QLatin1String("CON"); });
            if (it == m_orders.end())
                break;
            m_orders.erase(it);
            ++removed;
        }
    }

    // The local server's answer, made once per state of the day.
    const QByteArray &json()
    {
        if (m_json.isEmpty())
            m_json = makeJson();
        return m_json;
    }

private:
    QByteArray makeJson() const
    {
        nlohmann::ordered_json rows = nlohmann::ordered_json::array();
        for (const Order &order : m_orders) {
            const bool delivery = order.number % 3 != 0;
            const std::string number = std::to_string(order.number);
            nlohmann::ordered_json row{
                {"order_id", "3f1c9a2e-5b7d-4e8a-9c61-" + std::to_string(100000000000LL + order.number)},
                {"order_status", order.status.toStdString()},
                {"flg_status", order.status == QLatin1String("PRS") ? "P" : "N"},
                {"sigla_tipo_pedido", delivery ? "DLR" : "TKO"},
                {"cliente_nome", kNames[size_t(order.number) % std::size(kNames)]},
                {"hora_pedido", order.placed.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")).toStdString()},
                {"num_pedido", number.substr(number.size() > 4 ? number.size() - 4 : 0)},
                {"data_entrega", ""},
                {"ent_cep", delivery ? "01310-100" : ""},
                {"ent_endereco", delivery ? "Avenida Paulista" : ""},
                {"ent_numero", delivery ? std::to_string(100 + order.number % 900) : ""},
                {"ent_bairro", delivery ? "Bela Vista" : ""},
                {"ent_complemento", delivery && order.number % 2 ? "Apto 42" : ""},
                {"ent_cidade", delivery ? "São Paulo" : ""},
                {"vlr_taxa", "0.99"},
                {"vlr_subtotal", "58.9"},
                {"vlr_entrega", delivery ? "7.99" : "0.0"},
                {"vlr_desconto", "0.0"},
                {"vlr_total", delivery ? "67.88" : "59.89"},
                {"flg_canc_origem", order.status == QLatin1String("CAN") ? "C" : ""},
                {"flg_vinc", order.number % 4 == 0 ? "V" : ""},
                {"doc_vinc", order.number % 4 == 0 ? "NF" + number : ""},
                {"entregue_pelo", "IFOOD"},
                {"cliente_cpf", ""},
                {"localizador", "4821 " + number},
                {"vlr_desconto_merchant", "0.0"},
            };
            rows.push_back(std::move(row));
        }
        const std::string text = rows.dump();
        return QByteArray(text.data(), qsizetype(text.size()));
    }

    static constexpr const char *kNames[] = {"Maria Souza", "João Pereira", "Ana Lima", "Carlos Alberto Nogueira",
                                             "Fernanda Costa", "Luiz Henrique", "Patrícia Gomes", "Rafael Martins"};
    struct Order {
        int number = 0;
        QString status;
        QDateTime placed;
    };
    void add(const QString &status, const QDateTime &placed) { m_orders.push_back({m_next++, status, placed}); }
    void advance(const QString &from, const QString &to)
    {
        int moved = 0;
        for (Order &order : m_orders)
            if (order.status == from && moved < 3) {
                order.status = to;
                ++moved;
            }
    }
    std::deque<Order> m_orders;
    int m_next = 48210;
    QByteArray m_json;
};

// The servers' process. The local server answers the day's orders for the list query, "[]"
// for anything else; iFood (HTTPS) answers a poll with no events (204), anything else with
// "{}". It prints "port N ifood M ca FILE" once both listen; each line on its input moves
// the day along, answered by "moved after P polls" (the polls iFood answered so far); the
// end of its input ends it.
int serveDay(int argc, char *argv[], int orders)
{
    QCoreApplication app(argc, argv);
    DayOfOrders day(orders);
    day.json();
    RecordingServer server;
    server.setHandler([&day, &server](const ServerRequest &request) {
        server.clear();   // nothing reads the requests
        if (request.target.contains("func_GetMarketplacePedidos"))
            return ServerResponse::json(day.json());
        return ServerResponse::json("[]");
    });
    RecordingServer ifood(RecordingServer::Scheme::Https);
    int ifoodPolls = 0;
    ifood.setHandler([&ifood, &ifoodPolls](const ServerRequest &request) {
        ifood.clear();
        if (request.target.contains("events:polling")) {
            ++ifoodPolls;
            return ServerResponse::json({}, 204);
        }
        return ServerResponse::json("{}");
    });
    std::printf("port %d ifood %d ca %s\n", int(server.port()), int(ifood.port()), qPrintable(ifood.caFile()));
    std::fflush(stdout);
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &app, [&] {
        char buffer[256];
        const ssize_t read = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (read <= 0) {
            app.quit();
            return;
        }
        for (ssize_t i = 0; i < read; ++i) {
            if (buffer[i] != '\n')
                continue;
            day.moveAlong();
            day.json();
            std::printf("moved after %d polls\n", ifoodPolls);
        }
        std::fflush(stdout);
    });
    return app.exec();
}

struct Baseline {
    double cpuMs = 0;
    double rssMiB = 0;
    double anonMiB = 0;
    double fileMiB = 0;
    bool ok = false;
};

} // namespace

int main(int argc, char *argv[])
{
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--serve-day") == 0)
            return serveDay(argc, argv, std::max(4, std::atoi(argv[i + 1])));
    // The process is set up as the app's is, before any thread starts.
    setUpProcessHeap();
    interpretRegularExpressions();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND"))
        qputenv("QT_QUICK_BACKEND", "software");
    QGuiApplication app(argc, argv);
    // The screen's console lines (each poll's) would only cover the result line.
    QLoggingCategory::setFilterRules(QStringLiteral("zelmo.info=false\nzelmo.debug=false\nzelmo.*.info=false\nzelmo.*.debug=false"));

    QCommandLineParser parser;
    parser.addOptions({{QStringLiteral("orders"), QStringLiteral("Orders of the day."), QStringLiteral("n"), QStringLiteral("300")},
                       {QStringLiteral("polls"), QStringLiteral("Polls that move orders along."), QStringLiteral("n"), QStringLiteral("12")},
                       {QStringLiteral("idle-seconds"), QStringLiteral("Idle period."), QStringLiteral("s"), QStringLiteral("60")},
                       {QStringLiteral("idle-tab"), QStringLiteral("The tab shown while idle (0 to 3)."), QStringLiteral("n"), QStringLiteral("0")},
                       {QStringLiteral("verbose"), QStringLiteral("The longest gap of each step on stderr.")},
                       {QStringLiteral("grab"), QStringLiteral("Saves the window as this PNG before the idle period."), QStringLiteral("png")}});
    parser.process(app);
    const int orderCount = std::max(4, parser.value(QStringLiteral("orders")).toInt());
    const int polls = std::max(0, parser.value(QStringLiteral("polls")).toInt());
    const double idleSeconds = std::max(1.0, parser.value(QStringLiteral("idle-seconds")).toDouble());

    // The local server, in its own process.
    QProcess localServer;
    localServer.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--serve-day"), QString::number(orderCount)});
    QByteArray localServerOut;
    while (!localServerOut.contains('\n') && localServer.waitForReadyRead(10000))
        localServerOut += localServer.readAllStandardOutput();
    // "port N ifood M ca FILE"
    const QList<QByteArray> listening = localServerOut.trimmed().split(' ');
    const int localServerPort = listening.size() == 6 && listening[0] == "port" ? listening[1].toInt() : 0;
    const int ifoodPort = localServerPort > 0 && listening[2] == "ifood" ? listening[3].toInt() : 0;
    const QString ifoodCa = ifoodPort > 0 && listening[4] == "ca" ? QString::fromLocal8Bit(listening[5]) : QString();
    if (ifoodCa.isEmpty()) {
        std::fprintf(stderr, "the local server did not start:\n%s\n%s\n", localServerOut.constData(),
                     localServer.readAllStandardError().constData());
        return 1;
    }
    // Moves the local server's day along, the event loop running meanwhile; false when the
    // servers did not answer or iFood has not answered every poll so far.
    auto moveDayAlong = [&localServer](int pollsSoFar) {
        localServer.write("\n");
        QByteArray answer;
        QElapsedTimer since;
        since.start();
        while (!answer.endsWith(" polls\n") && since.elapsed() < 10000) {
            runFor(2);
            answer += localServer.readAllStandardOutput();
        }
        const QList<QByteArray> words = answer.trimmed().split(' ');
        return words.size() == 4 && words[0] == "moved" && words[2].toInt() >= pollsSoFar;
    };

    AppState state;
    Http http;
    FakeClipboard clipboard;
    MemoryPreferencesStore preferences;
    FakeAlarmPlayer alarm;
    Context context{state, http};
    context.clipboard = &clipboard;
    context.preferences = &preferences;
    context.alarm = &alarm;
    // As in the shop: iFood over TLS, trusted through the servers' own certificate.
    if (!http.addTrustedCaFile(ifoodCa)) {
        std::fprintf(stderr, "the iFood certificate could not be read: %s\n", qPrintable(ifoodCa));
        return 1;
    }
    state.ifoodApiHost = QStringLiteral("127.0.0.1:%1").arg(ifoodPort);
    state.ifoodAccessToken = QStringLiteral("bench-token");
    state.merchantId = QStringLiteral("5f1e0c2a-7b3d-4c9e-8a61-2d4f6b8e0a13");
    state.registryServerUrl = QStringLiteral("http://127.0.0.1:%1").arg(refusedPort());
    state.serverAddress = QStringLiteral("127.0.0.1");
    state.port = QString::number(localServerPort);
    state.operationType = QStringLiteral("V");
    state.merchantOpen = true;
    state.merchantName = QStringLiteral("Cantina Sabor da Vila");
    state.clienteCNPJ = QStringLiteral("12345678000195");
    state.deviceId = QStringLiteral("0F1E2D3C-4B5A-6978");
    state.operatorName = QStringLiteral("Joana");
    state.appVersion = QStringLiteral("1.0.3.5");

    QmlHarness harness(context);
    if (!harness.loadMain({1280, 720})) {
        std::fprintf(stderr, "Main.qml did not load:\n%s\n", qPrintable(harness.qmlWarnings().join('\n')));
        return 1;
    }
    harness.showPage(pages::mainHome);
    auto *home = qobject_cast<MainHomeController *>(harness.findObject(QStringLiteral("mainHomeController")));
    if (!harness.waitForPages() || !home || !home->polling()) {
        std::fprintf(stderr, "the main screen did not start\n");
        return 1;
    }
    OrderPolling *loop = home->polling();
    int pollsDone = 0;
    QObject::connect(loop, &OrderPolling::pollFinished, [&pollsDone] { ++pollsDone; });
    auto awaitPoll = [&](int count) {
        QElapsedTimer since;
        since.start();
        while (pollsDone < count && since.elapsed() < 30000)
            runFor(5);
        return pollsDone >= count;
    };

    // What a frame costs on the GUI thread (the software renderer draws there): the longest
    // drawing and the longest frame from the scene's sync to the swap, for --verbose.
    QElapsedTimer frameClock;
    frameClock.start();
    qint64 frameStart = 0, renderStart = 0, renderCpuStart = 0;
    double longestFrameMs = 0, longestRenderMs = 0, longestRenderCpuMs = 0;
    QQuickWindow *window = harness.window();
    QObject::connect(window, &QQuickWindow::afterAnimating, &app, [&] { frameStart = frameClock.nsecsElapsed(); });
    QObject::connect(window, &QQuickWindow::beforeRendering, &app, [&] {
        renderStart = frameClock.nsecsElapsed();
        renderCpuStart = threadCpuNs();
    }, Qt::DirectConnection);
    QObject::connect(window, &QQuickWindow::afterRendering, &app, [&] {
        longestRenderMs = std::max(longestRenderMs, double(frameClock.nsecsElapsed() - renderStart) / 1e6);
        longestRenderCpuMs = std::max(longestRenderCpuMs, double(threadCpuNs() - renderCpuStart) / 1e6);
    }, Qt::DirectConnection);
    QObject::connect(window, &QQuickWindow::frameSwapped, &app, [&] {
        longestFrameMs = std::max(longestFrameMs, double(frameClock.nsecsElapsed() - frameStart) / 1e6);
    }, Qt::DirectConnection);

    // 1. Stall, from the start of the loop's first poll (800 ms after the screen started;
    // the screen's own first frame is not counted).
    StallProbe probe;
    QObject::connect(loop, &OrderPolling::searchingOrdersChanged, &app, [&probe, loop] {
        if (loop->searchingOrders())
            probe.step(QStringLiteral("first load"));
    }, Qt::SingleShotConnection);
    if (loop->searchingOrders() || pollsDone > 0)
        probe.step(QStringLiteral("first load"));
    if (!awaitPoll(1)) {
        std::fprintf(stderr, "the first poll did not end\n");
        return 1;
    }
    runFor(500);
    const int shown = int(state.marketPlaceData.acceptedOrders.size() + state.marketPlaceData.preparingOrders.size()
                          + state.marketPlaceData.deliveredOrders.size() + state.marketPlaceData.finishedOrders.size());
    for (int tab : {1, 2, 3, 0}) {
        probe.step(QStringLiteral("tab %1 shown").arg(tab));
        home->changePage(tab);
        runFor(400);
    }
    for (int poll = 0; poll < polls; ++poll) {
        // The local server's next answer is ready before the step.
        if (!moveDayAlong(pollsDone)) {
            std::fprintf(stderr, "the servers did not move the day along, or iFood missed a poll\n");
            return 1;
        }
        probe.step(QStringLiteral("tab %1 shown").arg(poll % 4));
        home->changePage(poll % 4);
        runFor(300);
        probe.step(QStringLiteral("poll %1").arg(poll + 1));
        QCoro::Task<void> running = loop->_getEvents();
        if (!awaitPoll(pollsDone + 1)) {
            std::fprintf(stderr, "poll %d did not end\n", poll + 1);
            return 1;
        }
        runFor(300);
    }
    probe.stop();
    const StallProbe::Step worst = probe.longest();
    const QString worstStep = worst.name;
    const double worstMs = worst.gapMs;
    if (parser.isSet(QStringLiteral("verbose")))
        for (const StallProbe::Step &step : probe.steps())
            std::fprintf(stderr, "  %-14s longest gap %.1f ms (busy %.1f ms)\n", qPrintable(step.name), step.gapMs,
                         step.busyMs);
    if (parser.isSet(QStringLiteral("verbose")))
        std::fprintf(stderr, "  longest frame (sync to swap) %.1f ms, longest drawing %.1f ms (busy %.1f ms)\n",
                     longestFrameMs, longestRenderMs, longestRenderCpuMs);

    // 2. Idle, next to the baseline in its own process at the same time.
    home->changePage(parser.value(QStringLiteral("idle-tab")).toInt());
    runFor(1000);
    if (parser.isSet(QStringLiteral("grab")) && !harness.grab(parser.value(QStringLiteral("grab"))))
        std::fprintf(stderr, "the window could not be saved\n");
    QProcess baseline;
    baseline.start(QStringLiteral(ZELMO_MINIMAL_QUICK_EXE), {QStringLiteral("--idle-seconds"), QString::number(idleSeconds)});
    QByteArray baselineOut;
    QElapsedTimer waited;
    waited.start();
    while (!baselineOut.contains("first frame") && baseline.state() != QProcess::NotRunning && waited.elapsed() < 30000) {
        baseline.waitForReadyRead(20);
        baselineOut += baseline.readAllStandardOutput();
    }
    int idleFrames = 0;
    const QMetaObject::Connection countFrames =
        QObject::connect(window, &QQuickWindow::frameSwapped, &app, [&idleFrames] { ++idleFrames; });
    const bench::IdleUsage own = bench::measureIdle(idleSeconds);
    QObject::disconnect(countFrames);
    if (parser.isSet(QStringLiteral("verbose")))
        std::fprintf(stderr, "  idle: %d frames drawn in %.0f s, %d polls\n", idleFrames, own.seconds, pollsDone - polls - 1);
    baseline.waitForFinished(int(idleSeconds * 1000) + 30000);
    baselineOut += baseline.readAllStandardOutput();
    Baseline base;
    const QRegularExpression idleLine(
        QStringLiteral("idle: cpu ([0-9.]+) ms, rss ([0-9.]+) MiB, [0-9.]+ s; anon ([0-9.]+) MiB, file ([0-9.]+) MiB"));
    if (const auto match = idleLine.match(QString::fromUtf8(baselineOut)); match.hasMatch()) {
        base.cpuMs = match.captured(1).toDouble();
        base.rssMiB = match.captured(2).toDouble();
        base.anonMiB = match.captured(3).toDouble();
        base.fileMiB = match.captured(4).toDouble();
        base.ok = base.cpuMs > 0 && base.rssMiB > 0;
    }
    if (!base.ok) {
        std::fprintf(stderr, "the minimal Qt Quick window gave no idle figures:\n%s\n%s\n", baselineOut.constData(),
                     baseline.readAllStandardError().constData());
        return 1;
    }

    localServer.closeWriteChannel();
    localServer.waitForFinished(5000);

    const QStringList warnings = harness.qmlWarnings();
    if (!warnings.isEmpty())
        std::fprintf(stderr, "QML warnings:\n%s\n", qPrintable(warnings.join('\n')));

    const double cpuRatio = own.cpuMs / base.cpuMs;
    const double memoryRatio = own.peakRssMiB / base.rssMiB;
    const bool stallMet = worstMs < 16;
    const bool cpuMet = cpuRatio <= 2;
    const bool memoryMet = memoryRatio <= 1.5 && own.peakRssMiB < 150;
    std::printf("%d orders on the tabs, %d polls; longest stall %.1f ms at \"%s\" (goal < 16: %s; longest busy "
                "stretch of the GUI thread %.1f ms); "
                "idle %.0f s: app cpu %.0f ms, rss %.1f MiB; minimal Qt Quick cpu %.0f ms, rss %.1f MiB; "
                "cpu ratio %.2f (goal <= 2: %s), memory ratio %.2f (goal <= 1.5 and < 150 MiB: %s); "
                "resident at the peak, written by the process / mapped files: app %.1f / %.1f MiB, minimal %.1f / %.1f MiB\n",
                shown, polls + 1, worstMs, qPrintable(worstStep), stallMet ? "met" : "not met", worst.busyMs, own.seconds, own.cpuMs,
                own.peakRssMiB, base.cpuMs, base.rssMiB, cpuRatio, cpuMet ? "met" : "not met", memoryRatio,
                memoryMet ? "met" : "not met", own.atPeak.anonMiB, own.atPeak.fileMiB, base.anonMiB, base.fileMiB);
    return 0;
}
