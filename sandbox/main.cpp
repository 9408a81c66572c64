// zelmo-sandbox: the local server, iFood, the registry server and the cloud API on
// loopback, for the demo, the tests and the benchmarks.

#include "sandbox/sandbox.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <csignal>
#include <cstdio>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int signalPipe[2] = {-1, -1};

void onSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write(signalPipe[1], &byte, 1);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QString error;
    const std::optional<zelmo::sandbox::SandboxOptions> options =
        zelmo::sandbox::SandboxOptions::parse(app.arguments(), &error);
    if (!options) {
        std::fprintf(stderr, "zelmo-sandbox: %s\n%s", qPrintable(error),
                     qPrintable(zelmo::sandbox::SandboxOptions::usage()));
        return 2;
    }

    // Stop cleanly (and keep the state) on Ctrl+C and on a plain kill.
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe) == 0) {
        auto *notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, &app);
        QObject::connect(notifier, &QSocketNotifier::activated, &app, &QCoreApplication::quit);
        std::signal(SIGINT, onSignal);
        std::signal(SIGTERM, onSignal);
    }

    zelmo::sandbox::Sandbox sandbox(*options);
    if (!sandbox.start(&error)) {
        std::fprintf(stderr, "zelmo-sandbox: %s\n", qPrintable(error));
        return 1;
    }
    if (!options->writeConfig.isEmpty() && !sandbox.writeConfig(options->writeConfig, &error)) {
        std::fprintf(stderr, "zelmo-sandbox: %s\n", qPrintable(error));
        return 1;
    }
    for (const QString &line : sandbox.summary())
        std::printf("%s\n", qPrintable(line));
    if (!options->writeConfig.isEmpty())
        std::printf("configuração     %s\n", qPrintable(options->writeConfig));
    std::printf("sandbox ready\n");
    std::fflush(stdout);
    const int code = app.exec();
    sandbox.saveNow();
    return code;
}
