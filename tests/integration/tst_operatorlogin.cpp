// The login screen's login against a stand-in local server and registry: the main screen
// after a good login, the empty-field warning without a request, a refused login, one login
// however often "Acessar" is pressed, and no password in anything logged.

#include "core/pagenames.h"
#include "localserver/loginfunc.h"
#include "tst_localharness.h"
#include "workflow/operatorlogin.h"

using namespace zelmo;
using namespace zelmo::test;

namespace {

// Starts OperatorLogin::login() without waiting, against one server that plays both the local
// server and the registry. start() returns as soon as the login first suspends or ends, so a test
// can look at the state in between. QTRY_VERIFY then runs the event loop until LoginRun::end is
// filled, and the end value, navigation, warnings and recorded requests are checked. Each test and
// data row gets a fresh harness from init().
const QByteArray operatorRow = R"([{"cod_func":"7","nome":"Bruna Lima","SENHA":"s3gr3d0-7"}])";
// Must equal SENHA in operatorRow. It is unusual enough that finding it in a log means it leaked.
const QString typedPassword = QStringLiteral("s3gr3d0-7");

// Shared by the test and the running coroutine, so the result has a place to go even if the test
// has already returned. An empty `end` means the login has not finished.
struct LoginRun {
    std::optional<OperatorLogin::End> end;
};

} // namespace

class OperatorLoginTest : public QObject {
    Q_OBJECT

    std::unique_ptr<LocalHarness> m_h;
    LocalHarness &h() { return *m_h; }

    // Starts a login without waiting for it.
    std::shared_ptr<LoginRun> start(OperatorLogin &form, const QString &code, const QString &password)
    {
        auto run = std::make_shared<LoginRun>();
        // The lambda captures nothing because it is gone after this statement while the coroutine
        // goes on; by-value parameters are copied into the coroutine instead.
        [](OperatorLogin &form, Context &ctx, QString code, QString password, std::shared_ptr<LoginRun> run) -> QCoro::Task<void> {
            // The form may be destroyed during this wait, so only `run` is touched afterwards.
            const OperatorLogin::End end = co_await form.login(ctx, code, password);
            run->end = end;
        }(form, h().ctx, code, password, run);
        return run;
    }

    int loginRequests() const
    {
        int count = 0;
        for (const ServerRequest &request : m_h->server.requests())
            count += request.path.endsWith("/func_LoginFunc/T") ? 1 : 0;
        return count;
    }

private slots:
    void init()
    {
        m_h = std::make_unique<LocalHarness>();
        // With the registry on the same server, one request list shows the order of both.
        h().state.registryServerUrl = h().server.baseUrl();
        h().state.appVersion = QStringLiteral("1.0.0.1");
        h().server.route(localPrefix + "/func_LoginFunc/T", RecordingServer::json(operatorRow));
        h().server.route("/getdadosjson/postversaoappcliente", RecordingServer::json("[]"));
    }
    void cleanup() { m_h.reset(); }

    void goodLoginOpensTheMainScreen()
    {
        OperatorLogin form;
        QList<bool> wave;
        // Records the state at each signal, so a missing, extra or early signal changes the list.
        connect(&form, &OperatorLogin::changed, this, [&] { wave << form.loggingIn(); });
        auto run = start(form, QStringLiteral("7"), typedPassword);
        QVERIFY(form.loggingIn());
        QTRY_VERIFY(run->end);
        QCOMPARE(*run->end, OperatorLogin::End::LoggedIn);
        QCOMPARE(wave, (QList<bool>{true, false}));
        QVERIFY(!form.running());
        QCOMPARE(h().navigator.log.size(), 1);
        QCOMPARE(h().navigator.log.first().first, QStringLiteral("push"));
        QCOMPARE(h().navigator.top().name, pages::mainHome);
        QCOMPARE(h().state.operatorName, QStringLiteral("Bruna Lima"));
        // The login, then the version report.
        QCOMPARE(h().server.requests().size(), 2);
        QVERIFY(h().server.requests().at(1).path.endsWith("/getdadosjson/postversaoappcliente"));
        // The password went to the local server and nowhere else.
        QVERIFY(h().server.requests().first().body.contains(typedPassword.toUtf8()));
        const QString logged = h().console.join(u'\n') + h().remoteLog.lines.join(u'\n');
        // With an empty console the password check below would prove little.
        QVERIFY(!h().console.isEmpty());
        QVERIFY2(!logged.contains(typedPassword), qPrintable(logged));
    }

    void emptyFieldsSendNothing_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("password");
        QTest::newRow("no code") << "" << "1234";
        QTest::newRow("no password") << "7" << "";
        QTest::newRow("neither") << "" << "";
    }
    void emptyFieldsSendNothing()
    {
        QFETCH(QString, code);
        QFETCH(QString, password);
        OperatorLogin form;
        // Runs only up to the pause; no event has been processed yet.
        auto run = start(form, code, password);
        // The warning comes after the pause, not at once.
        QVERIFY(h().dialogs.warnings.isEmpty());
        QTRY_VERIFY(run->end);
        QCOMPARE(*run->end, OperatorLogin::End::EmptyFields);
        QCOMPARE(h().dialogs.warnings, QStringList{emptyLoginMessage});
        QVERIFY(!form.loggingIn());
        QCOMPARE(h().server.requests().size(), 0);
        QVERIFY(h().navigator.log.isEmpty());
    }

    void refusedLoginKeepsTheScreen()
    {
        // Has to be served ahead of the route from init(), which would return the operator's row.
        h().server.enqueue(RecordingServer::json("[]"));   // the login finds no such operator
        OperatorLogin form;
        auto run = start(form, QStringLiteral("7"), QStringLiteral("errada"));
        QTRY_VERIFY(run->end);
        QCOMPARE(*run->end, OperatorLogin::End::Refused);
        QCOMPARE(h().dialogs.warnings, QStringList{loginWrongCredentialsMessage});
        QVERIFY(h().navigator.log.isEmpty());
        QVERIFY(!form.loggingIn());
        QCOMPARE(loginRequests(), 1);
    }

    void secondClickWhileALoginRuns()
    {
        OperatorLogin form;
        auto first = start(form, QStringLiteral("7"), typedPassword);
        auto second = start(form, QStringLiteral("7"), typedPassword);
        // No event loop has run since the call, so the second login must be turned away before it
        // ever suspends.
        QVERIFY(second->end);
        QCOMPARE(*second->end, OperatorLogin::End::AlreadyRunning);
        QTRY_VERIFY(first->end);
        QCOMPARE(*first->end, OperatorLogin::End::LoggedIn);
        // Counts logins only, as the version report reaches the same server.
        QCOMPARE(loginRequests(), 1);
        QCOMPARE(h().navigator.log.size(), 1);
    }

    void screenGoneDuringThePause()
    {
        auto form = std::make_unique<OperatorLogin>();
        auto run = start(*form, QStringLiteral("7"), typedPassword);
        // Destroyed before any event is processed, so the login is still in its pause. It must
        // notice that on waking and end as Gone, without sending a request.
        form.reset();
        QTRY_VERIFY(run->end);
        QCOMPARE(*run->end, OperatorLogin::End::Gone);
        QCOMPARE(h().server.requests().size(), 0);
        QVERIFY(h().navigator.log.isEmpty());
    }
};

QTEST_GUILESS_MAIN(OperatorLoginTest)
#include "tst_operatorlogin.moc"
