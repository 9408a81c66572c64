// bench-startup-login [--rounds N]: how long the app takes from process start to the login
// screen drawn, against the sandbox on loopback, next to the smallest Qt Quick window's time
// to its first frame on the same machine, in the same run (the two interleaved, medians of N
// rounds). Prints both (with the moment the app's start-up screen was drawn), their ratio
// (goal: at most 2) and the sandbox's own answer time.
// Both run on the offscreen platform unless QT_QPA_PLATFORM says otherwise.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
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

// Milliseconds from the start of `program` until it prints a line holding `marker` (and,
// when asked, until it printed `earlier` on the way).
std::optional<double> timeUntil(const QString &program, const QStringList &arguments, const QByteArray &marker,
                                const QProcessEnvironment &env, const QByteArray &earlier = {},
                                std::optional<double> *earlierAt = nullptr)
{
    QProcess process;
    process.setProcessEnvironment(env);
    QByteArray seen;
    QElapsedTimer clock;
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

// One request to the sandbox's registry (the version query the start-up sends first).
std::optional<double> sandboxAnswer(QNetworkAccessManager &nam, const QString &url)
{
    QElapsedTimer clock;
    clock.start();
    QNetworkReply *reply = nam.get(QNetworkRequest(QUrl(url)));
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    loop.exec();
    const bool ok = reply->isFinished() && reply->error() == QNetworkReply::NoError;
    reply->deleteLater();
    if (!ok)
        return std::nullopt;
    return double(clock.nsecsElapsed()) / 1e6;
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
    const QString registry = QSettings(config, QSettings::IniFormat).value(QStringLiteral("settings/registryServerUrl")).toString();

    QList<double> appTimes, splashTimes, baseTimes, answerTimes;
    QNetworkAccessManager nam;
    for (int round = 0; round < rounds; ++round) {
        QTemporaryDir home;
        const QProcessEnvironment env = environment(home);
        const auto base = timeUntil(QStringLiteral(ZELMO_MINIMAL_QUICK_EXE), {}, "first frame", env);
        std::optional<double> splash;
        const auto login = timeUntil(QStringLiteral(ZELMO_APP_EXE), {QStringLiteral("--config"), config}, "page: LoginPage", env,
                                     "page: SplashScreenPage", &splash);
        for (int i = 0; i < 5; ++i) {
            const auto answer = sandboxAnswer(nam, registry + QStringLiteral("/getdadosfuncao/kavroversaoapp/QRB"));
            if (answer)
                answerTimes << *answer;
        }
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
    const double ratio = baseMs > 0 ? appMs / baseMs : 0;
    std::printf("startup-to-login: app %.0f ms (start-up screen drawn at %.0f ms), minimal Qt Quick window %.0f ms, "
                "ratio %.2f (goal <= 2: %s), sandbox answer %.2f ms (medians of %d rounds)\n",
                appMs, median(splashTimes), baseMs, ratio, ratio <= 2 ? "met" : "not met", median(answerTimes), rounds);
    return 0;
}
