// The real zelmo-sandbox executable: started with --write-config, it prints "sandbox
// ready" and then all five ports answer at once; the settings file it wrote is a
// complete installation file for the app; it stops cleanly on SIGTERM, keeping its state.

#include "core/http.h"
#include "core/installsettings.h"

#include <QCoro/QCoroTask>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QtTest>

#include "support/recordingserver.h"

using zelmo::test::freePortBase;

using namespace zelmo;

namespace {

// The path comes from the environment first, then from the macro fixed at build time, then from a
// place relative to the test binary. An empty variable counts as unset.
QString executable()
{
    const QString fromEnv = qEnvironmentVariable("ZELMO_SANDBOX_EXE");
    if (!fromEnv.isEmpty())
        return fromEnv;
#ifdef ZELMO_SANDBOX_EXE
    return QStringLiteral(ZELMO_SANDBOX_EXE);
#else
    return QCoreApplication::applicationDirPath() + QStringLiteral("/../sandbox/zelmo-sandbox");
#endif
}


// Gathers output in `seen` over many reads, since a line may arrive in pieces, and leaves it to
// the caller as the failure message. Waiting in slices of 100 ms lets the loop look at its
// deadline.
bool waitForLine(QProcess &process, const QByteArray &line, int ms, QByteArray *seen)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms) {
        // A false from the wait alone only means 100 ms without output. Together with a process
        // that is not running it ends the wait early, which also covers a program that could not
        // be started.
        if (!process.waitForReadyRead(100) && process.state() == QProcess::NotRunning)
            return false;
        *seen += process.readAllStandardOutput();
        // The newline is part of the match, so a line received by half does not count yet.
        if (seen->contains(line + '\n'))
            return true;
    }
    return false;
}

} // namespace

class SandboxProcessTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // A failure here makes QtTest skip the other tests, so a wrong path is reported once, with
        // the path.
        QVERIFY2(QFileInfo(executable()).isExecutable(), qPrintable(executable()));
    }

    void answersOnAllFivePortsOnceReady()
    {
        QTemporaryDir dir;
        const QString config = dir.filePath("z.ini");
        const QString state = dir.filePath("state.json");
        const quint16 base = freePortBase();
        QVERIFY(base);
        QProcess process;
        process.start(executable(), {"--port-base", QString::number(base), "--write-config", config, "--state", state});
        QByteArray seen;
        QVERIFY2(waitForLine(process, "sandbox ready", 15000, &seen), seen.constData());

        // Read only after the ready line: the file has to be complete by then.
        const InstallSettingsLoad load = loadInstallSettings(config);
        QVERIFY2(load.ok(), qPrintable(load.error));
        const InstallSettings &s = load.settings;
        // Each service has a fixed offset from the base: with base 40000 the registry is at 40001,
        // iFood at 40002 and the cloud at 40003.
        QCOMPARE(s.ifoodApiHost, QStringLiteral("127.0.0.1:%1").arg(base + 2));
        QCOMPARE(s.registryServerUrl, QStringLiteral("http://127.0.0.1:%1").arg(base + 1));
        QCOMPARE(s.cloudApiUrl, QStringLiteral("https://127.0.0.1:%1").arg(base + 3));
        QCOMPARE(s.serverClass, QStringLiteral("TZelmoFood"));
        QCOMPARE(s.ifoodGrantType, QStringLiteral("client_credentials"));
        QVERIFY(s.installerUrl.startsWith(s.cloudApiUrl + "/"));
        QVERIFY(QFileInfo(s.trustedCaFile).isReadable());
        // Masks out the two read bits and expects none left: neither group nor others may read the
        // settings.
        QCOMPARE(QFile::permissions(config) & (QFileDevice::ReadOther | QFileDevice::ReadGroup), QFileDevice::Permissions());

        // Within a second of the line, every service answers (any HTTP status will do).
        Http http;
        QVERIFY(http.addTrustedCaFile(s.trustedCaFile));
        const QStringList urls = {QStringLiteral("http://127.0.0.1:%1/datasnap/rest/TZelmoFood/echostring/online").arg(base),
                                  s.registryServerUrl + "/getdadosfuncao/kavroversaoapp/QRB",
                                  "https://" + s.ifoodApiHost + "/order/v1.0/events:polling",
                                  s.cloudApiUrl + "/sistema/getifoodcfg?cnpj=1",
                                  QStringLiteral("http://127.0.0.1:%1/").arg(base + 4)};
        // Matched to the addresses by index. The requests carry no credentials, so 401 proves a
        // live service as well as 200 does.
        const QList<int> expected = {401, 200, 401, 401, 200};
        for (int i = 0; i < urls.size(); ++i) {
            const HttpAnswer answer = QCoro::waitFor(http.send(HttpRequest::get(urls[i]).withTimeout(std::chrono::milliseconds(1000), "timeout")));
            QVERIFY2(!answer.substitute, qPrintable(urls[i] + ": " + answer.body));
            QCOMPARE(answer.status, expected[i]);
        }

        // A process that SIGTERM simply killed would show as CrashExit, so NormalExit with code 0
        // shows that the sandbox ended by itself.
        process.terminate();   // SIGTERM
        QVERIFY(process.waitForFinished(5000));
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 0);
        QVERIFY(QFileInfo(state).size() > 0);
    }

    void refusesBadOptionsAndBusyPorts()
    {
        QProcess bad;
        bad.start(executable(), {"--port-base", "abc"});
        QVERIFY(bad.waitForFinished(5000));
        // Exit code 2 stands for a bad option, 1 for a port that cannot be had.
        QCOMPARE(bad.exitCode(), 2);
        QVERIFY(bad.readAllStandardError().contains("--port-base"));

        const quint16 base = freePortBase();
        QTcpServer busy;
        // Takes the third of the five ports, say 40002 for base 40000. The error text must name
        // that very port, not the base.
        QVERIFY(busy.listen(QHostAddress::LocalHost, quint16(base + 2)));
        QProcess clash;
        clash.start(executable(), {"--port-base", QString::number(base)});
        QVERIFY(clash.waitForFinished(15000));
        QCOMPARE(clash.exitCode(), 1);
        QVERIFY(clash.readAllStandardError().contains(QByteArray::number(base + 2)));
    }
};

QTEST_GUILESS_MAIN(SandboxProcessTest)
#include "tst_sandbox_process.moc"
