// The real zelmo-ifood against the real zelmo-sandbox: from process start through the
// start-up sequence to the login screen, or, for a workstation the sandbox does not know,
// to the first registration screen. The app names each page it shows on stdout when
// ZELMO_PRINT_PAGES is set.

#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include "support/sandboxprocess.h"

using zelmo::test::SandboxProcess;

namespace {

// Starts a program and collects what it prints until `marker` shows or the time is up.
struct Program {
    QProcess process;
    QByteArray out;
    QByteArray err;

    bool waitFor(const QByteArray &marker, int ms)
    {
        QElapsedTimer clock;
        clock.start();
        while (!out.contains(marker) && clock.elapsed() < ms && process.state() != QProcess::NotRunning) {
            process.waitForReadyRead(100);
            readAll();
        }
        readAll();
        return out.contains(marker);
    }
    void readAll()
    {
        out += process.readAllStandardOutput();
        err += process.readAllStandardError();
    }
    void stop()
    {
        if (process.state() == QProcess::NotRunning)
            return;
        process.terminate();
        if (!process.waitForFinished(5000)) {
            process.kill();
            process.waitForFinished();
        }
    }
    ~Program() { stop(); }
};

} // namespace

class StartupEndToEndTest : public QObject {
    Q_OBJECT

    // The app as a new user of this machine: no cache, settings or keychain of the person running the test.
    void startApp(Program &app, const QString &configFile)
    {
        QTemporaryDir *home = new QTemporaryDir;
        home->setAutoRemove(true);
        connect(&app.process, &QObject::destroyed, [home] { delete home; });
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("HOME"), home->path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home->filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_DATA_HOME"), home->filePath(QStringLiteral("data")));
        env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
        env.insert(QStringLiteral("ZELMO_PRINT_PAGES"), QStringLiteral("1"));
        app.process.setProcessEnvironment(env);
        app.process.start(QStringLiteral(ZELMO_APP_EXE), {QStringLiteral("--config"), configFile});
    }

private slots:
    void startReachesItsFirstScreen_data()
    {
        QTest::addColumn<QStringList>("sandboxOptions");
        QTest::addColumn<QByteArray>("station");    // how the sandbox announces this machine
        QTest::addColumn<QByteArray>("page");
        QTest::addColumn<bool>("serverAddressKnown");
        QTest::newRow("registered workstation") << QStringList() << QByteArray("(cadastrada)")
                                                << QByteArray("LoginPage") << true;
        QTest::newRow("unregistered workstation") << QStringList{QStringLiteral("--unregistered")}
                                                  << QByteArray("(não cadastrada)") << QByteArray("RegNotFound") << false;
    }
    void startReachesItsFirstScreen()
    {
        QFETCH(QStringList, sandboxOptions);
        QFETCH(QByteArray, station);
        QFETCH(QByteArray, page);
        QFETCH(bool, serverAddressKnown);

        SandboxProcess sandbox(QStringLiteral(ZELMO_SANDBOX_EXE));
        QVERIFY2(sandbox.start(sandboxOptions), sandbox.output().constData());
        QVERIFY2(sandbox.output().contains(station), sandbox.output().constData());
        Program app;
        startApp(app, sandbox.configFile());
        const bool reached = app.waitFor("page: " + page + "\n", 90000);
        QVERIFY2(reached, (app.out + app.err).constData());
        QVERIFY(app.out.startsWith("page: SplashScreenPage\n"));
        QVERIFY(!app.out.contains("page: ErrorPage"));
        // The local server's address comes from the registry only for a known workstation.
        QCOMPARE(app.err.contains("Endereço de acesso: 127.0.0.1"), serverAddressKnown);
    }
};

QTEST_GUILESS_MAIN(StartupEndToEndTest)
#include "tst_startup_e2e.moc"
