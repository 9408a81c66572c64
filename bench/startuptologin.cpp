// bench-startup-login [--rounds N]: how long the app takes from process start to the login
// screen drawn, against the sandbox on loopback, next to the smallest Qt Quick window's time
// to its first frame on the same machine, in the same run (the two interleaved, medians of N
// rounds). Prints both (with the moment the app's start-up screen was drawn), their ratio
// and the sandbox's own answer time: the CPU time the sandbox spent while the app walked its
// start-up (its TLS handshakes, reading the requests, building the answers). The start-up
// asks one thing after another, so that time is spent while the app waits. The remote-log
// lines the start-up queues are answered in that time too, though the app does not wait for
// them: the figure leans a little in the app's favour. Goal: the app at most twice the
// minimal window, plus the sandbox's answer time.
// Both run on the offscreen platform unless QT_QPA_PLATFORM says otherwise.

#include <QCoreApplication>
#include <QFile>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <optional>

namespace {

double median(QList<double> values)
{
    if (values.isEmpty())
        return 0;
    std::sort(values.begin(), values.end());
    const qsizetype mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

QProcessEnvironment environment(const QTemporaryDir &home)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!env.contains(QStringLiteral("QT_QPA_PLATFORM")))
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // A user of its own: no cache, settings or keychain of the person running it.
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    env.insert(QStringLiteral("ZELMO_PRINT_PAGES"), QStringLiteral("1"));
    return env;
}

// CPU time of every thread of process `pid` so far, in milliseconds (Linux: the scheduler's
// own count, in nanoseconds; elsewhere 0).
double processCpuMs(qint64 pid)
{
    double ns = 0;
    const QDir tasks(QStringLiteral("/proc/%1/task").arg(pid));
    for (const QString &task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile schedstat(tasks.filePath(task + QStringLiteral("/schedstat")));
        if (schedstat.open(QIODevice::ReadOnly))
            ns += schedstat.readLine().split(' ').value(0).toDouble();
    }
    return ns / 1e6;
}

// Milliseconds from the start of `program` until it prints a line holding `marker` (and,
// when asked, until it printed `earlier` on the way). `started` and `seen` are called at
// its start and when the marker came.
std::optional<double> timeUntil(const QString &program, const QStringList &arguments, const QByteArray &marker,
                                const QProcessEnvironment &env, const QByteArray &earlier = {},
                                std::optional<double> *earlierAt = nullptr, const std::function<void()> &started = {},
                                const std::function<void()> &markerSeen = {})
{
    QProcess process;
    process.setProcessEnvironment(env);
    QByteArray seen;
    QElapsedTimer clock;
    if (started)
        started();
    clock.start();
    process.start(program, arguments);
    std::optional<double> elapsed;
    while (clock.elapsed() < 60000 && process.state() != QProcess::NotRunning) {
        process.waitForReadyRead(20);
        seen += process.readAllStandardOutput();
        if (earlierAt && !*earlierAt && seen.contains(earlier))
            *earlierAt = double(clock.nsecsElapsed()) / 1e6;
        if (seen.contains(marker)) {
            elapsed = double(clock.nsecsElapsed()) / 1e6;
            if (markerSeen)
                markerSeen();
            break;
        }
    }
    process.kill();
    process.waitForFinished(5000);
    if (!elapsed)
        std::fprintf(stderr, "%s did not print \"%s\":\n%s\n%s\n", qPrintable(program), marker.constData(), seen.constData(),
                     process.readAllStandardError().constData());
    return elapsed;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    int rounds = 5;
    const QStringList args = app.arguments();
    if (const qsizetype at = args.indexOf(QStringLiteral("--rounds")); at > 0 && at + 1 < args.size())
        rounds = std::max(1, args.at(at + 1).toInt());

    QTemporaryDir dir;
    const QString config = dir.filePath(QStringLiteral("zelmo-ifood.ini"));
    QProcess sandbox;
    sandbox.start(QStringLiteral(ZELMO_SANDBOX_EXE),
                  {QStringLiteral("--port-base"), QStringLiteral("0"), QStringLiteral("--write-config"), config});
    QByteArray seen;
    QElapsedTimer ready;
    ready.start();
    while (!seen.contains("sandbox ready\n") && ready.elapsed() < 30000 && sandbox.state() != QProcess::NotRunning) {
        sandbox.waitForReadyRead(100);
        seen += sandbox.readAllStandardOutput();
    }
    if (!seen.contains("sandbox ready\n")) {
        std::fprintf(stderr, "the sandbox did not start:\n%s\n", seen.constData());
        return 1;
    }
    QList<double> appTimes, splashTimes, baseTimes, answerTimes;
    for (int round = 0; round < rounds; ++round) {
        QTemporaryDir home;
        const QProcessEnvironment env = environment(home);
        const auto base = timeUntil(QStringLiteral(ZELMO_MINIMAL_QUICK_EXE), {}, "first frame", env);
        std::optional<double> splash;
        double sandboxBefore = 0, sandboxAfter = 0;
        const auto login = timeUntil(
            QStringLiteral(ZELMO_APP_EXE), {QStringLiteral("--config"), config}, "page: LoginPage", env, "page: SplashScreenPage",
            &splash, [&] { sandboxBefore = processCpuMs(sandbox.processId()); },
            [&] { sandboxAfter = processCpuMs(sandbox.processId()); });
        answerTimes << sandboxAfter - sandboxBefore;
        if (!base || !login)
            return 1;
        baseTimes << *base;
        appTimes << *login;
        if (splash)
            splashTimes << *splash;
    }
    sandbox.terminate();
    sandbox.waitForFinished(5000);

    const double appMs = median(appTimes);
    const double baseMs = median(baseTimes);
    const double answerMs = median(answerTimes);
    const double ratio = baseMs > 0 ? appMs / baseMs : 0;
    const double withoutAnswers = baseMs > 0 ? (appMs - answerMs) / baseMs : 0;
    std::printf("startup-to-login: app %.0f ms (start-up screen drawn at %.0f ms), minimal Qt Quick window %.0f ms, "
                "ratio %.2f; sandbox answer time over the start-up %.1f ms; app without it %.2f x the window "
                "(goal: app <= 2 x window + sandbox answer time: %s) (medians of %d rounds)\n",
                appMs, median(splashTimes), baseMs, ratio, answerMs, withoutAnswers, withoutAnswers <= 2 ? "met" : "not met",
                rounds);
    return 0;
}
