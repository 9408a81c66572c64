// The start-up sequence against the sandbox (the registry, the cloud API, the local server and
// iFood on loopback), with the fake ports: where each start ends, the status lines it walks,
// the offline start from the cache, one faulted request per error page, and a replaced
// start-up screen that goes no further.

#include "core/installsettings.h"
#include "core/log.h"
#include "core/pagenames.h"
#include "sandbox/sandbox.h"
#include "sandbox/sandboxclient.h"
#include "support/fakeports.h"
#include "support/machineidfile.h"
#include "support/sandboxrun.h"
#include "support/stacknavigator.h"
#include "workflow/startupsequence.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace zelmo;
using namespace zelmo::test;
using namespace zelmo::sandbox;

namespace {

// Runs the app's start-up coroutine against one shared sandbox and checks where it ends, which
// pages it opened and which status lines it showed. initTestCase() starts the sandbox and loads
// the install settings it writes, and init() resets the sandbox and empties the stores before each
// test. A test then plants its faults or settings, builds a Start with newStart() and hands it to
// run(), which drives the event loop until the sequence ends or waits on a page. Everything a
// single start changes lives in its Start, while the preferences and credentials live in the test
// class, so a second Start can play a new process that finds the first one's cache.
const QString machineIdText = QStringLiteral("{7A1B2C3D-0000-4D5E-8F90-ABCDEF012345}");
// The same id without braces, the form that both the sandbox and AppState::deviceId are expected
// to hold.
const QString machineId = QStringLiteral("7A1B2C3D-0000-4D5E-8F90-ABCDEF012345");

// The order matters, as tests compare whole lists or their beginnings: an unregistered workstation
// stops after the first three, at the device status.
const QStringList onlineStatuses{startup::waitStatus,     startup::versionStatus,     startup::deviceStatus,
                                 startup::authStatus,     startup::serverConfigStatus, startup::ifoodStatus,
                                 startup::settingsStatus, startup::connectionStatus,  startup::localDataStatus};
// The online list without the device, credentials, server address and iFood steps. A start with no
// cache shows the first four and stops at the connection.
const QStringList offlineStatuses{startup::waitStatus, startup::versionStatus, startup::settingsStatus,
                                  startup::connectionStatus, startup::localDataStatus};

// One injected fault: for this service and path prefix, answer with a status (and body) or drop.
struct FaultPlan {
    QString service;
    QString pathPrefix;
    int status = 500;
    // How many matching requests are hit. The tests pass 0 for a service that stays down: in the
    // offline test one such fault covers two starts in a row.
    int count = 1;
    // When set, fault() passes a status of 0, so the plan's own status does not count.
    bool drop = false;
    // Left empty, the fault is marked as having no body of its own.
    QByteArray body;
};

// The fields are filled by position, so a change to their order in FaultPlan has to be made here
// and in dropping() too.
FaultPlan failing(const QString &service, const QString &pathPrefix, int status = 500, int count = 1, const QByteArray &body = {})
{
    return FaultPlan{service, pathPrefix, status, count, false, body};
}

FaultPlan dropping(const QString &service, const QString &pathPrefix, int count)
{
    return FaultPlan{service, pathPrefix, 0, count, true, {}};
}

// The stack holding only this page.
QList<Page> only(const QString &name)
{
    return {Page{name, {}}};
}

using Navigation = QList<std::pair<QString, QString>>;   // (kind, page name)

// One start-up of the app: its state and ports, the screen it runs on and where it ended.
struct Start {
    Http http;
    AppState state;
    MemoryRemoteLog remoteLog;
    FakeDialogs dialogs;
    StackNavigator navigator;
    FakeMachineId machine;
    // Points at the members above, so it must stay declared after them, and a Start has to remain
    // at one address; newStart() therefore hands it out in a unique_ptr. The stores and the
    // machine id are added there.
    Context ctx{state, http, &remoteLog, &dialogs, &navigator};
    // Held by pointer so that a test can destroy the screen in mid-sequence or put a new one in
    // its place while the state lives on.
    std::unique_ptr<StartupScreen> screen = std::make_unique<StartupScreen>();
    QStringList statuses;   // status lines as the screen was asked to show them
    // Empty until the sequence returns. It stays empty while an operation's own error page is
    // waiting, which is how faultedStep() tells the two endings apart.
    std::optional<StartupEnd> end;

    Page top() const { return navigator.top(); }
    QString topTitle() const { return top().properties.value(QStringLiteral("title")).toString(); }
};

} // namespace

// Lets a FaultPlan travel through addColumn() and QFETCH. The macro has to stand at global scope,
// outside the unnamed namespace.
Q_DECLARE_METATYPE(FaultPlan)

class StartupSequenceTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // One sandbox serves all the tests of this class, which is why init() has to reset it.
    RunningSandbox m_sandbox;
    InstallSettings m_settings;
    // The per-user stores outlive one start, as they do on disk.
    MemoryPreferencesStore m_preferences;
    MemoryCredentialStore m_credentials;
    // Filled by the log sink that init() installs.
    QStringList m_console;

    // Builds what a freshly launched app has: the install settings, empty state and a lone splash
    // screen. Since the splash page is on the stack from the beginning, a pushed error page makes
    // two pages and one that replaces everything makes one.
    std::unique_ptr<Start> newStart()
    {
        auto start = std::make_unique<Start>();
        // Assigns just the InstallSettings part of AppState; the rest keeps its initial values.
        static_cast<InstallSettings &>(start->state) = m_settings;
        start->http.addTrustedCaFile(m_settings.trustedCaFile);
        start->machine.id = machineIdText;
        start->ctx.preferences = &m_preferences;
        start->ctx.credentials = &m_credentials;
        start->ctx.machineId = &start->machine;
        start->navigator.stack = only(pages::splashScreen);
        return start;
    }

    // Runs the sequence until it ends, or stops on a page that an operation opened and waits for.
    void run(Start &start)
    {
        Start *s = &start;
        // The screen is also the context object, so the connection goes away with it and the
        // lambda is not called for a screen that has been destroyed.
        connect(s->screen.get(), &StartupScreen::statusChanged, s->screen.get(), [s] {
            // A signal that repeats the current text is recorded once, so the lists compare the
            // steps and not the number of signals.
            if (s->statuses.isEmpty() || s->statuses.last() != s->state.splashMessage)
                s->statuses << s->state.splashMessage;
        });
        // The coroutine takes the Start as a parameter and captures nothing. Parameters are copied
        // into the coroutine frame, whereas captures would live in this temporary lambda, which is
        // gone before the sequence first resumes.
        [](Start *s) -> QCoro::Task<void> {
            const StartupEnd end = co_await getInitialConfig(s->ctx, s->screen.get());
            s->end = end;
        }(s);
        // Waits up to a minute while events are processed, which the requests need in order to
        // progress. A positive held count means that an operation is waiting on its own page, so
        // end is still empty on return.
        QTRY_VERIFY_WITH_TIMEOUT(s->end || s->navigator.held > 0, 60000);
    }

    // "Tentar Novamente": a new start-up screen replaces every page, the old one is replaced.
    void retry(Start &start)
    {
        // The mark comes before the page change, so a sequence that resumes because of the change
        // already finds its screen replaced.
        start.screen->markReplaced();
        start.navigator.replaceAll(Page{pages::splashScreen, {}}, Navigator::Transition::Default);
    }

    // Turns the plan into the sandbox's own Fault and adds it to the running sandbox. Call it
    // before run(), or the request it is meant for may already have been answered.
    void fault(const FaultPlan &plan)
    {
        Fault fault;
        fault.service = plan.service;
        fault.pathPrefix = plan.pathPrefix;
        fault.status = plan.drop ? 0 : plan.status;
        fault.drop = plan.drop;
        fault.count = plan.count;
        fault.body = plan.body;
        fault.hasBody = !plan.body.isEmpty();
        m_sandbox->faults.add(fault);
    }

private slots:
    void initTestCase()
    {
        // Installed before the sandbox starts, so that messages from the first step on pass
        // through it.
        installRedactingMessageHandler();
        SandboxOptions options;
        options.machineIdFile = test::writeMachineIdFile(m_dir.path(), machineIdText.toUtf8());
        QVERIFY(!options.machineIdFile.isEmpty());
        m_sandbox = startSandbox(options);
        QVERIFY(m_sandbox);
        QString error;
        // The settings go through a real file: the sandbox writes its configuration and the app's
        // own loader reads it back, so each start uses addresses obtained the way the app obtains
        // them.
        QVERIFY(m_sandbox->writeConfig(m_dir.filePath("z.ini"), &error));
        const InstallSettingsLoad load = loadInstallSettings(m_dir.filePath("z.ini"));
        QVERIFY2(load.ok(), qPrintable(load.error));
        m_settings = load.settings;
        // The file was written with braces; the sandbox must report the id without them, or its
        // registry would not match the deviceId the app sends.
        QCOMPARE(m_sandbox->machineId(), machineId);
    }

    void init()
    {
        // Without this a registry fault with count 0, an added device or a serverVersion of 2564
        // would carry over into the next test.
        m_sandbox->reset();
        // An empty store is also what makes registryDownAndNoCache() a start without a cache.
        m_preferences.values.clear();
        m_preferences.failure.clear();
        m_credentials.secrets.clear();
        m_console.clear();
        setLogSink([this](const QString &line) { m_console << line; });
    }

    // The sink captures this object, so it is removed after each test, including one that failed.
    void cleanup() { setLogSink({}); }

    void onlineStartReachesTheLogin()
    {
        auto start = newStart();
        run(*start);
        QCOMPARE(start->end, StartupEnd::Login);
        QCOMPARE(start->statuses, onlineStatuses);
        // The login screen is the only page.
        QCOMPARE(start->navigator.stack, only(pages::login));
        // A single navigation means that the login replaced the splash screen directly, with no
        // page opened and closed on the way.
        QCOMPARE(start->navigator.log.size(), 1);
        QCOMPARE(start->dialogs.warnings, QStringList());

        const AppState &state = start->state;
        QCOMPARE(state.deviceId, machineId);   // braces removed
        QCOMPARE(state.appVersion, Functions::getCurrentAppVersion());
        QVERIFY(state.installerPath.endsWith(QLatin1String("/installer.exe")));
        QVERIFY(state.cloudOnline);
        QCOMPARE(state.serverAddress, QStringLiteral("127.0.0.1"));
        QVERIFY(!state.merchantName.isEmpty());
        QVERIFY(!state.ifoodAccessToken.isEmpty());
        QVERIFY(!state.pravikData.brandsList.isEmpty());
        QVERIFY(!state.marketPlaceData.marketPlaceCatalogs.isEmpty());
        QVERIFY(m_console.contains(QStringLiteral("Current App Version: ") + state.appVersion));
        QVERIFY(m_console.contains(QStringLiteral("Endereço de acesso: 127.0.0.1")));
        // Compares the first two remote lines; later ones are left open.
        QCOMPARE(start->remoteLog.lines.mid(0, 2),
                 (QStringList{QStringLiteral("INICIANDO APLICAÇÃO EM (") + state.deviceDescription + QStringLiteral(")"),
                              QStringLiteral("Endereço de acesso: 127.0.0.1")}));

        // The cache for a start without the maker's services; the credentials in the protected store.
        QCOMPARE(m_preferences.values.value(QStringLiteral("merchantId")).toString(), *state.merchantId);
        // The password must be in the credential store and, as the next check shows, absent from
        // the plain preferences.
        QCOMPARE(m_credentials.secrets.value(QStringLiteral("passwordAuth")), *state.passwordAuth);
        QVERIFY(!m_preferences.values.contains(QStringLiteral("passwordAuth")));

        // No secret reached the console or the remote log.
        const QString logged = m_console.join(u'\n') + start->remoteLog.lines.join(u'\n');
        // The values are taken from the state this very start ended with, so the search is for
        // what was really in use. Console and remote log are joined first, so one pass covers
        // both.
        for (const QString &secret : {*state.passwordAuth, *state.userNameAuth, state.ifoodAccessToken, state.cloudToken,
                                      state.ifoodClientSecret, state.cloudLoginPassword})
            QVERIFY2(!logged.contains(secret), qPrintable(secret));
    }

    // The registry stops answering: a restart in the same process and a new process both
    // start from the cache the online start wrote.
    void offlineStartFromTheCache()
    {
        auto online = newStart();
        run(*online);
        QCOMPARE(online->end, StartupEnd::Login);
        // Kept for the second run, which reuses the same state: catalogs appended to the old list
        // would show as a larger count.
        const int catalogs = int(online->state.marketPlaceData.marketPlaceCatalogs.size());
        // The prefix "/" matches any registry path and count 0 keeps the fault active through both
        // starts below. The cloud, the local server and iFood have no fault.
        fault(failing(QStringLiteral("registry"), QStringLiteral("/"), 500, 0));

        // "Tentar Novamente" in the same process: this start's answer decides, not the last one's.
        online->screen = std::make_unique<StartupScreen>();
        online->statuses.clear();
        // Must be emptied before run(), whose wait would otherwise be satisfied at once by the
        // previous result.
        online->end.reset();
        online->navigator.stack = only(pages::splashScreen);
        run(*online);
        QCOMPARE(online->end, StartupEnd::Login);
        QVERIFY(!online->state.cloudOnline);
        QCOMPARE(online->statuses, offlineStatuses);
        QCOMPARE(online->state.marketPlaceData.marketPlaceCatalogs.size(), catalogs);   // not added twice

        // A new process: everything the maker's services said comes from the cache.
        auto offline = newStart();
        // This Start has an empty state, so the values compared below can have come only from the
        // two stores shared with the online start.
        run(*offline);
        QCOMPARE(offline->end, StartupEnd::Login);
        QCOMPARE(offline->statuses, offlineStatuses);
        QCOMPARE(offline->navigator.stack, only(pages::login));
        QVERIFY(!offline->state.cloudOnline);
        QCOMPARE(offline->state.merchantId, online->state.merchantId);
        QCOMPARE(offline->state.clienteCNPJ, online->state.clienteCNPJ);
        QCOMPARE(offline->state.passwordAuth, online->state.passwordAuth);
        QCOMPARE(offline->state.merchantName, online->state.merchantName);
        QVERIFY(offline->state.cloudToken.isEmpty());   // no cloud login on an offline start
    }

    void registryDownAndNoCache()
    {
        fault(failing(QStringLiteral("registry"), QStringLiteral("/"), 500, 0));
        auto start = newStart();
        run(*start);
        QCOMPARE(start->end, StartupEnd::ErrorPage);
        // Wait, version, settings and connection: the start gets past the registry failure and
        // stops where it needs the local server. No fault is set for that server itself; what is
        // lacking is the cached data to reach it.
        QCOMPARE(start->statuses, offlineStatuses.mid(0, 4));
        QCOMPARE(start->topTitle(), QStringLiteral("Falha ao realizar conexão com o servidor local"));
        QCOMPARE(start->top().properties.value(QStringLiteral("message")).toString(),
                 QStringLiteral("Certifique-se de que o servidor local\n(KX Server 05) está em funcionamento e tente novamente. "
                                "Se o problema persistir entre em contato com o nosso suporte técnico."));
    }

    void workstationRegistration_data()
    {
        // The machine id as the app reads it, with braces; the registry gets it without them.
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("registryStatus");   // what the registry holds for it; empty: nothing
        QTest::addColumn<StartupEnd>("end");
        QTest::addColumn<Navigation>("navigation");

        QTest::newRow("pre-registered: its screen replaces every page")
            << "{NOVO-CAIXA-01}" << "P" << StartupEnd::PreRegistered
            << Navigation{{"replaceAll", pages::regPreRegistered}};
        QTest::newRow("unknown: the registration slides in over the start-up screen")
            << "{NOVO-CAIXA-02}" << "" << StartupEnd::NotRegistered
            << Navigation{{"push", pages::regNotFound}};
    }
    void workstationRegistration()
    {
        QFETCH(QString, id);
        QFETCH(QString, registryStatus);
        QFETCH(StartupEnd, end);
        QFETCH(Navigation, navigation);
        if (!registryStatus.isEmpty()) {
            // Drops the first and last character: "{NOVO-CAIXA-01}" has 15 and becomes the 13 of
            // "NOVO-CAIXA-01". With the braces left in, the registry would hold an id the app does
            // not ask for.
            const Json device{{"id", id.mid(1, id.size() - 2).toStdString()}, {"status", registryStatus.toStdString()},
                              {"descricao", "Caixa 2"}};
            QCOMPARE(m_sandbox.client().control("POST", "/devices", device).status, 200);
        }
        auto start = newStart();
        // Replaces the id set by newStart(), which the sandbox knows as registered.
        start->machine.id = id;
        run(*start);
        QCOMPARE(start->end, end);
        Navigation seen;
        // Reduces the log to kind and page name, as the expected rows say nothing about page
        // properties.
        for (const auto &[kind, page] : start->navigator.log)
            seen.append({kind, page.name});
        QCOMPARE(seen, navigation);
        QCOMPARE(start->statuses, onlineStatuses.mid(0, 3));
        QVERIFY(m_preferences.values.isEmpty());   // nothing cached for an unregistered workstation
    }

    // One faulted request per step: the page the start-up ends on names that step.
    void faultedStep_data()
    {
        const QString local = QStringLiteral("/datasnap/rest/TZelmoFood");
        QTest::addColumn<FaultPlan>("plan");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("messageStart");
        // With the splash screen at the bottom, 2 means that the error page was pushed over it.
        QTest::addColumn<int>("pages");   // pages on the stack: 1 when the page replaced every page

        // This row and the next break the same lookup in different ways and lead to the same
        // title: dropped connections end with the page pushed, while two answers of 500 end with
        // it replacing the stack.
        QTest::newRow("pre-registration lookup broken")
            << dropping("registry", "/getdadosjson/selcfgdispositivo", 3)
            << "Falha ao obter configurações do dispositivo" << "Houve uma falha ao buscar dados do dispositivo." << 2;
        QTest::newRow("registration lookup fails")
            << failing("registry", "/getdadosjson/selcfgdispositivo", 500, 2)
            << "Falha ao obter configurações do dispositivo" << "Houve uma falha ao buscar dados do dispositivo." << 1;
        QTest::newRow("local server credentials")
            << failing("registry", "/getdadosjson/getauth", 500)
            << "Falha ao buscar autenticação do servidor Local (KXServer 05)" << "Reinicie a tente novamente" << 2;
        QTest::newRow("cloud login")
            << failing("cloud", "/users/login", 500)
            << "Falha ao buscar autenticação KXAPI" << "Reinicie e tente novamente" << 2;
        QTest::newRow("local server address")
            << failing("registry", "/getdadosjson/serverconfig", 500)
            << "Falha ao obter configurações do servidor local" << "Entre em contato com o nosso suporte" << 2;
        QTest::newRow("shop identity")
            << failing("cloud", "/sistema/getifoodcfg", 500)
            << "Falha ao obter a identificação da loja" << "Falha ao obter identificaçao da loja." << 2;
        // Status 200 with a body that is no JSON: the request succeeds and reading the answer
        // fails, which has a title of its own.
        QTest::newRow("shop identity unreadable")
            << failing("cloud", "/sistema/getifoodcfg", 200, 1, "not json")
            << "Erro ao buscar dados da loja" << "" << 2;
        // Count 0 keeps echostring failing for the whole run, unlike the version row below, where
        // one failed answer is enough.
        QTest::newRow("local server unreachable")
            << failing("local", local + "/echostring", 500, 0)
            << "Falha ao realizar conexão com o servidor local" << "Certifique-se de que o servidor local\n" << 2;
        QTest::newRow("local server version unknown")
            << failing("local", local + "/getserverversion", 500)
            << "Servidor local desatualizado" << "Certifique-se de que o servidor local\n(KX Server 05) esteja" << 2;
        QTest::newRow("marketplace configuration")
            << failing("local", local + "/func_GetMarketplaceConfig", 500)
            << "Falha ao obter configurações locais" << "Houve uma falha ao tentar obter" << 2;
        QTest::newRow("products")
            << failing("local", local + "/func_GetProdutos", 500)
            << "Falha ao obter configurações locais" << "Houve uma falha ao tentar obter" << 2;
        QTest::newRow("printers")
            << failing("local", local + "/func_GetImpressoras", 500)
            << "Falha ao obter configurações locais" << "Houve uma falha ao tentar obter" << 2;
        QTest::newRow("shop name")
            << failing("ifood", "/merchant/v1.0/merchants/", 500)
            << "Falha ao obter informações da loja" << "Não foi possivel acessar os dados dessa loja no ifood" << 2;
        // Same title as the row above but a different message, so a shop that iFood refuses is
        // told apart from a failed request.
        QTest::newRow("shop forbidden at iFood")
            << failing("ifood", "/merchant/v1.0/merchants/", 403, 1, R"({"error":{"code":"Forbidden","message":"no"}})")
            << "Falha ao obter informações da loja" << "Não foi possível acessar os dados desta loja no iFood." << 2;
    }
    void faultedStep()
    {
        QFETCH(FaultPlan, plan);
        QFETCH(QString, title);
        QFETCH(QString, messageStart);
        QFETCH(int, pages);
        fault(plan);
        auto start = newStart();
        run(*start);
        QCOMPARE(start->topTitle(), title);
        QVERIFY2(start->top().properties.value(QStringLiteral("message")).toString().startsWith(messageStart),
                 qPrintable(start->top().properties.value(QStringLiteral("message")).toString()));
        QCOMPARE(start->navigator.stack.size(), pages);
        // Only one error page: the step's own or the sequence's, never both.
        int errorPages = 0;
        // Counts over the navigation log and not the stack, so an error page that was opened and
        // then covered or replaced would still be counted.
        for (const auto &[kind, page] : start->navigator.log)
            errorPages += page.name == pages::error ? 1 : 0;
        QCOMPARE(errorPages, 1);
        // The printers fail before the brands are stored, so the list must still be empty.
        if (QTest::currentDataTag() == QByteArray("printers"))
            QVERIFY(start->state.pravikData.brandsList.isEmpty());   // the brands were not loaded
        // No end yet means that run() returned because a page is being held; a sequence that ended
        // by itself has nothing left to release.
        if (!start->end) {
            // An operation's own page waits until "Tentar Novamente" replaces the start-up screen;
            // the old sequence then goes no further.
            const QStringList statuses = start->statuses;
            retry(*start);
            // The released sequence finishes on the event loop, so the result is waited for. The
            // status lines saved before must be unchanged and the new splash screen must be the
            // only page.
            QTRY_VERIFY(start->end);
            QCOMPARE(*start->end, StartupEnd::Replaced);
            QCOMPARE(start->statuses, statuses);
            QCOMPARE(start->navigator.stack, only(pages::splashScreen));
        }
    }

    void serverVersionGate_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<StartupEnd>("end");
        // The rows stand on both sides of the limit: 2564 is the last version refused and 2565 the
        // first accepted.
        QTest::newRow("2564 stops") << "2564" << StartupEnd::ErrorPage;
        QTest::newRow("2565 passes") << "2565" << StartupEnd::Login;
        QTest::newRow("2600 passes") << "2600" << StartupEnd::Login;
    }
    void serverVersionGate()
    {
        QFETCH(QString, version);
        QFETCH(StartupEnd, end);
        // Set through the control interface before the start, and as a string; the 200 makes sure
        // the setting was taken.
        QCOMPARE(m_sandbox.client().control("PUT", "/settings", Json{{"serverVersion", version.toStdString()}}).status, 200);
        auto start = newStart();
        run(*start);
        QCOMPARE(start->end, end);
        if (end == StartupEnd::ErrorPage)
            QCOMPARE(start->topTitle(), QStringLiteral("Servidor local desatualizado"));
    }

    void badSettingsStoreStopsWithAWarning()
    {
        // A text the setting cannot be read from, placed in the store before the start to make the
        // settings step fail.
        m_preferences.values.insert(QStringLiteral("autoPrintOrdemProducao"), QStringLiteral("sim"));
        auto start = newStart();
        run(*start);
        QCOMPARE(start->end, StartupEnd::SettingsWarning);
        QCOMPARE(start->dialogs.warnings.size(), 1);
        QVERIFY2(start->dialogs.warnings.first().startsWith(QStringLiteral("Falha ao ler o arquivo. Error: ")),
                 qPrintable(start->dialogs.warnings.first()));
        // The warning has to be longer than its fixed beginning, so that it carries an actual
        // error text.
        QVERIFY(start->dialogs.warnings.first().size() > QStringLiteral("Falha ao ler o arquivo. Error: ").size());
        QCOMPARE(start->statuses.last(), startup::settingsStatus);
        // The start ends with a dialog alone: the splash screen stays and no error page opens.
        QVERIFY(start->navigator.log.isEmpty());
    }

    // A start-up screen that goes away while a request runs: its sequence does nothing more.
    void destroyedScreenStopsTheSequence()
    {
        Fault late;
        late.service = QStringLiteral("registry");
        late.pathPrefix = QStringLiteral("/getdadosjson/getauth");
        // Holds the credentials answer back for 300 ms, leaving time to destroy the screen while
        // the request is running.
        late.delayMs = 300;
        m_sandbox->faults.add(late);
        auto start = newStart();
        // Connected before run() so that the status is not missed. The screen goes 50 ms after the
        // credentials status appears, well inside the 300 ms delay. The timer also keeps the
        // screen from being deleted inside its own signal.
        connect(start->screen.get(), &StartupScreen::statusChanged, this, [&start] {
            if (start->state.splashMessage == startup::authStatus)
                QTimer::singleShot(50, [&start] { start->screen.reset(); });
        });
        run(*start);
        QCOMPARE(start->end, StartupEnd::Replaced);
        // The state outlives the screen, so it can still be read here; its last message shows that
        // no later step announced itself.
        QCOMPARE(start->state.splashMessage, startup::authStatus);
        QVERIFY(start->navigator.log.isEmpty());
        QVERIFY(start->state.cloudToken.isEmpty());   // the cloud login after it never ran
    }
};

// Runs on a QCoreApplication, as pages and dialogs are fakes; its event loop is what the coroutine
// and the timers depend on.
QTEST_GUILESS_MAIN(StartupSequenceTest)
#include "tst_startupsequence.moc"
