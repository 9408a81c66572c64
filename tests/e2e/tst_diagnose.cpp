// `zelmo-ifood --diagnose` against the real sandbox: every check passes on a healthy
// installation; with the local server failing, its checks say FALHA and the exit is 1.

#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QtTest>

#include "support/recordingserver.h"

using zelmo::test::freePortBase;

namespace {

// Starts the sandbox as a child process, runs the app against it as a second child process, and
// judges the app only by its exit code and printed report. The sandbox is told to write z.ini into
// the temporary directory, and diagnose() hands that path to the app and returns code and output
// as a Run. The tests share this one sandbox, and control() changes its behaviour over HTTP, so a
// fault set by one test has to be removed before the next one runs.
struct Run {
    int exitCode = -1;
    QString out;
    QString err;
};

Run diagnose(const QString &config)
{
    QProcess app;
    app.start(QStringLiteral(ZELMO_APP_EXE), {QStringLiteral("--diagnose"), QStringLiteral("--config"), config});
    app.waitForFinished(120000);
    // An exit code has meaning only after a normal exit. A crash becomes -1, which matches neither
    // the 0 nor the 1 the tests expect.
    return {app.exitStatus() == QProcess::NormalExit ? app.exitCode() : -1, QString::fromUtf8(app.readAllStandardOutput()),
            QString::fromUtf8(app.readAllStandardError())};
}

} // namespace

class DiagnoseTest : public QObject {
    Q_OBJECT
    QProcess sandbox;
    QTemporaryDir dir;
    quint16 base = 0;

    int control(const QByteArray &verb, const QString &path, const QByteArray &body = {})
    {
        QNetworkAccessManager nam;
        // The control interface listens on the fifth port of the block: with base 20000 the
        // request goes to port 20004.
        QNetworkRequest request(QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(base + 4).arg(path)));
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
        QNetworkReply *reply = nam.sendCustomRequest(request, verb, body);
        QSignalSpy done(reply, &QNetworkReply::finished);
        done.wait(10000);
        // Without an HTTP answer the attribute is empty and toInt() gives 0, so a comparison with
        // 200 fails.
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        reply->deleteLater();
        return status;
    }

private slots:
    void initTestCase()
    {
        // A port taken by another test between the probe and the listen ends the sandbox at
        // once: another set of ports is tried.
        QByteArray seen;
        for (int attempt = 0; attempt < 3 && !seen.contains("sandbox ready\n"); ++attempt) {
            // A sandbox still running here was not ready within its 30 s; start() cannot be used
            // on a running process, so no further attempt is made.
            if (sandbox.state() != QProcess::NotRunning)
                break;
            base = freePortBase();
            QVERIFY(base);
            sandbox.start(QStringLiteral(ZELMO_SANDBOX_EXE),
                          {QStringLiteral("--port-base"), QString::number(base), QStringLiteral("--write-config"), dir.filePath("z.ini")});
            QElapsedTimer clock;
            clock.start();
            while (!seen.contains("sandbox ready\n") && clock.elapsed() < 30000 && sandbox.state() != QProcess::NotRunning) {
                sandbox.waitForReadyRead(200);
                // The text is gathered across reads because the ready line may arrive in pieces.
                seen += sandbox.readAllStandardOutput();
            }
            if (sandbox.state() == QProcess::NotRunning)
                seen += sandbox.readAllStandardError();
        }
        QVERIFY2(seen.contains("sandbox ready\n"), seen.constData());
    }
    void cleanupTestCase()
    {
        sandbox.terminate();
        // terminate() is only a request, which a console program on Windows may ignore, hence the
        // kill after 5 s.
        if (!sandbox.waitForFinished(5000))
            sandbox.kill();
    }

    void healthyInstallationPassesEveryCheck()
    {
        const Run run = diagnose(dir.filePath("z.ini"));
        QVERIFY2(run.exitCode == 0, qPrintable(run.out + run.err));
        QVERIFY(!run.out.contains("[FALHA]"));
        QVERIFY2(run.out.contains("Resumo: 18 de 18 verificações OK, 0 com FALHA."), qPrintable(run.out));
        // One line per check, with its time.
        static const QRegularExpression line(QStringLiteral(R"(^\[OK\] +\d+\. .+ \(\d+ ms\)$)"), QRegularExpression::MultilineOption);
        // MultilineOption lets ^ and $ match at each line; a report line such as "[OK]  3. Name
        // (12 ms)" counts once.
        QCOMPARE(run.out.count(line), 18);
        // Never a secret: the settings' client secret and cloud password stay out of the report.
        QSettings ini(dir.filePath("z.ini"), QSettings::IniFormat);
        for (const char *key : {"settings/ifoodClientSecret", "settings/cloudLoginPassword"}) {
            const QString secret = ini.value(key).toString();
            // Every string contains the empty string, so a missing setting is caught here and not
            // misread as a leaked secret.
            QVERIFY(!secret.isEmpty());
            QVERIFY(!run.out.contains(secret));
            QVERIFY(!run.err.contains(secret));
        }
    }

    void failingLocalServerIsNamed()
    {
        QCOMPARE(control("POST", "/faults", R"({"service":"local","pathPrefix":"/","status":500,"count":0})"), 200);
        const Run run = diagnose(dir.filePath("z.ini"));
        // The fault is removed before the report is judged: a failing QVERIFY returns at once and
        // would leave the fault in place for the next test.
        QCOMPARE(control("DELETE", "/faults"), 200);
        QVERIFY2(run.exitCode == 1, qPrintable(run.out + run.err));
        static const QRegularExpression failed(QStringLiteral(R"(^\[FALHA\] +7\. Servidor local: conexão \(\d+ ms\): .+$)"),
                                               QRegularExpression::MultilineOption);
        QVERIFY2(run.out.contains(failed), qPrintable(run.out));
        // The maker's services still answered.
        QVERIFY(run.out.contains(QRegularExpression(QStringLiteral(R"(^\[OK\] +1\. )"), QRegularExpression::MultilineOption)));
        QVERIFY(run.out.contains("com FALHA."));
    }

    void missingSettingsFileFailsClearly()
    {
        const Run run = diagnose(dir.filePath("nao-existe.ini"));
        QCOMPARE(run.exitCode, 1);
        QVERIFY(run.out.contains("[FALHA] Configuração da instalação"));
    }
};

QTEST_GUILESS_MAIN(DiagnoseTest)
#include "tst_diagnose.moc"
