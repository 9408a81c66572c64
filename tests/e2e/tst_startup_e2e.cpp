// The real zelmo-ifood against the real zelmo-sandbox: from process start through the
// start-up sequence to the login screen. The app names each page it shows on stdout when
// ZELMO_PRINT_PAGES is set.

#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include "support/recordingserver.h"

using zelmo::test::freePortBase;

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

    QTemporaryDir m_dir;

    // The sandbox with these extra options; its installation settings in z.ini.
    bool startSandbox(Program &sandbox, const QStringList &options)
    {
        const quint16 base = freePortBase();
        if (!base)
            return false;
        sandbox.process.start(QStringLiteral(ZELMO_SANDBOX_EXE),
                              QStringList{QStringLiteral("--port-base"), QString::number(base), QStringLiteral("--write-config"),
                                          m_dir.filePath(QStringLiteral("z.ini"))}
                                  + options);
        return sandbox.waitFor("sandbox ready\n", 30000);
    }

    // The app as a new user of this machine: no cache, settings or keychain of the person running the test.
    void startApp(Program &app)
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
        app.process.start(QStringLiteral(ZELMO_APP_EXE), {QStringLiteral("--config"), m_dir.filePath(QStringLiteral("z.ini"))});
    }

private slots:
    void registeredWorkstationReachesTheLogin()
    {
        Program sandbox;
        QVERIFY2(startSandbox(sandbox, {}), sandbox.out.constData());
        Program app;
        startApp(app);
        const bool reached = app.waitFor("page: LoginPage\n", 90000);
        QVERIFY2(reached, (app.out + app.err).constData());
        QVERIFY(app.out.startsWith("page: SplashScreenPage\n"));
        QVERIFY(!app.out.contains("page: ErrorPage"));
        QVERIFY2(app.err.contains("Endereço de acesso: 127.0.0.1"), app.err.constData());
    }
};

QTEST_GUILESS_MAIN(StartupEndToEndTest)
#include "tst_startup_e2e.moc"
