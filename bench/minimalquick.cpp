// The baseline of the start-up and counter benchmarks: the smallest Qt Quick window.
//
//   bench-minimal-quick                      prints "first frame" once its first frame is on
//                                            screen and ends
//   bench-minimal-quick --idle-seconds N     the same window with a one-second timer that
//                                            changes a text; after "first frame" it idles N s
//                                            and prints "idle: cpu <ms> ms, rss <MiB> MiB,
//                                            <s> s; anon <MiB> MiB, file <MiB> MiB" (see
//                                            processusage.h)

#include "processusage.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QTimer>
#include <cstdio>

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    double idleSeconds = 0;
    if (const qsizetype at = args.indexOf(QStringLiteral("--idle-seconds")); at > 0 && at + 1 < args.size())
        idleSeconds = args.at(at + 1).toDouble();

    QQmlApplicationEngine engine;
    if (idleSeconds > 0) {
        engine.loadData(R"(
            import QtQuick
            Window {
                width: 1280; height: 720; visible: true
                Rectangle {
                    anchors.fill: parent; color: "white"
                    Text { id: seconds; anchors.centerIn: parent; text: "0" }
                    Timer { interval: 1000; repeat: true; running: true; onTriggered: seconds.text = Number(seconds.text) + 1 }
                }
            }
        )");
    } else {
        engine.loadData(R"(
            import QtQuick
            Window { width: 1280; height: 720; visible: true; Rectangle { anchors.fill: parent; color: "white" } }
        )");
    }
    auto *window = engine.rootObjects().isEmpty() ? nullptr : qobject_cast<QQuickWindow *>(engine.rootObjects().first());
    if (!window)
        return 1;
    QObject::connect(window, &QQuickWindow::frameSwapped, &app, [idleSeconds] {
        std::printf("first frame\n");
        std::fflush(stdout);
        QTimer::singleShot(0, qApp, [idleSeconds] {
            if (idleSeconds > 0) {
                const zelmo::bench::IdleUsage usage = zelmo::bench::measureIdle(idleSeconds);
                std::printf("idle: cpu %.1f ms, rss %.1f MiB, %.1f s; anon %.1f MiB, file %.1f MiB\n", usage.cpuMs,
                            usage.peakRssMiB, usage.seconds, usage.atPeak.anonMiB, usage.atPeak.fileMiB);
                std::fflush(stdout);
            }
            QCoreApplication::quit();
        });
    }, Qt::SingleShotConnection);
    return app.exec();
}
