// Registering this workstation: the name step, "Enviar Cadastro" against a recording cloud
// API (the waiting overlay, the login's error page, success and failure pages, what is
// sent), and the whole pass against the sandbox: not registered, registered pending,
// found pending by the next start-up, activated, found active.

#include "core/textforms.h"
#include "maker/devicelookup.h"
#include "sandbox/sandbox.h"
#include "sandbox/sandboxclient.h"
#include "support/machineidfile.h"
#include "tst_ifoodharness.h"
#include "workflow/registration.h"

#include <QCoro/QCoroTask>
#include <QTemporaryDir>

using namespace zelmo;
using namespace zelmo::test;

namespace {

// The check digits hold: weights 5,4,3,2,9,8,7,6,5,4,3,2 over the first twelve digits sum to 102,
// 102 mod 11 is 3, and 11 - 3 gives 8. With that 8 included the second sum is 120, remainder 10,
// which gives 1.
const QString validCnpj = QStringLiteral("11.222.333/0001-81");

// Remembers how many overlays were open whenever a page opened, and can take the screen
// away while a page is awaited (as "Tentar Novamente" replacing every page does).
struct WatchingNavigator : FakeNavigator {
    // Must be set before the first page is pushed, because push() reads it without a null check.
    FakeDialogs *dialogs = nullptr;
    QList<int> overlaysAtPush;
    // The QPointer turns null once the object is gone, so a later awaited page deletes nothing.
    QPointer<QObject> removeWhileAwaited;

    // Counts the overlays before the page is recorded, so entry i belongs to the i-th push.
    void push(Page page, Transition transition) override
    {
        overlaysAtPush << int(dialogs->overlays.size());
        FakeNavigator::push(page, transition);
    }
    // Goes through push(), so an awaited page is logged and counted like any other. The screen is
    // deleted before the caller resumes, and the empty result comes back without waiting for a
    // user.
    QCoro::Task<QVariant> pushForResult(Page page, Transition transition) override
    {
        push(page, transition);
        delete removeWhileAwaited.data();
        co_return QVariant();
    }
};

struct RegistrationHarness : Harness {
    WatchingNavigator watching;
    // Owned by the harness. A test that lets the navigator delete it must set this to null, or the
    // destructor deletes it a second time.
    QObject *screen = new QObject;   // the CNPJ screen the flow belongs to

    RegistrationHarness()
    {
        watching.dialogs = &dialogs;
        ctx.navigator = &watching;
        state.cloudLoginEmail = QStringLiteral("app@example.com");
        state.cloudLoginPassword = QStringLiteral("senha");
        // Differs from the token the login answers hand out, so the Authorization header shows
        // whether the old or the new one was used.
        state.cloudToken = QStringLiteral("cloud-antigo");
        state.deviceId = QStringLiteral("0F1E2D3C-4B5A-6978");
        state.regDescription = QStringLiteral("Caixa 2");
    }
    ~RegistrationHarness() { delete screen; }

    // Each recipe is "status|body", split at the first bar: "201|{...}" answers status 201 with
    // the rest as JSON, and "200|[]" an empty array. Any path other than the login gets the
    // registration recipe. The strings are captured by value because the handler runs after this
    // call has returned.
    void answers(const QString &login, const QString &registration)
    {
        server.setHandler([login, registration](const ServerRequest &request) {
            const QString recipe = request.path == "/users/login" ? login : registration;
            const qsizetype bar = recipe.indexOf(QLatin1Char('|'));
            return RecordingServer::json(recipe.mid(bar + 1).toUtf8(), recipe.left(bar).toInt());
        });
    }
    // Gives entries such as "push RegFailed". Page parameters are dropped here, so a test that
    // cares about them compares the whole Page.
    QStringList pageNames() const
    {
        QStringList names;
        for (const auto &[operation, page] : watching.log)
            names << operation + QLatin1Char(' ') + page.name;
        return names;
    }
    QList<QByteArray> paths() const
    {
        QList<QByteArray> got;
        for (const ServerRequest &request : server.requests())
            got << request.path;
        return got;
    }
};

const Page failedPage{QStringLiteral("RegFailed"), {{QStringLiteral("message"), registration::failureMessage()}}};

} // namespace

// Each test builds its own harness or sandbox, so no state or recorded request carries over to the
// next.
class RegistrationFlowTest : public QObject {
    Q_OBJECT
private slots:
    void namingStep();
    void sendRegister_data();
    void sendRegister();
    void screenReplacedWhileLoginErrorShows();
    void invalidCnpjIsNotSent();
    void restarts();
    void wholePassAgainstTheSandbox();
};

void RegistrationFlowTest::namingStep()
{
    RegistrationHarness h;
    // An underscore or a name of blanks only is refused, which leaves the earlier description in
    // place and opens no page.
    QVERIFY(!registration::submitName(h.ctx, QStringLiteral("Caixa_2")));
    QVERIFY(!registration::submitName(h.ctx, QStringLiteral("   ")));
    QCOMPARE(h.state.regDescription, QStringLiteral("Caixa 2"));
    QVERIFY(h.watching.log.isEmpty());

    registration::openNaming(h.ctx);
    // Outer blanks are trimmed before the name is stored; accents, digits, inner spaces and the
    // hyphen are accepted.
    QVERIFY(registration::submitName(h.ctx, QStringLiteral("  Balcão São João - 3 ")));
    QCOMPARE(h.state.regDescription, QStringLiteral("Balcão São João - 3"));
    QCOMPARE(h.pageNames(), (QStringList{"push RegNamingDevice", "push RegByCNPJPage"}));
}

void RegistrationFlowTest::sendRegister_data()
{
    QTest::addColumn<QString>("login");
    QTest::addColumn<QString>("registration");
    QTest::addColumn<QStringList>("pages");
    QTest::addColumn<QString>("tokenSent");

    // Success needs a record in the array: the next row answers 200 as well, but with [] and ends
    // on the failure page.
    const QString created = QStringLiteral(R"(200|[{"id":7,"chk_ativo":"P"}])");
    QTest::newRow("registered") << R"(201|{"token":"cloud-novo"})" << created << QStringList{"push RegSuccess"}
                                << "cloud-novo";
    QTest::newRow("registration answered []") << R"(201|{"token":"cloud-novo"})" << "200|[]"
                                              << QStringList{"push RegFailed"} << "cloud-novo";
    QTest::newRow("registration answered 500") << R"(201|{"token":"cloud-novo"})" << "500|erro"
                                               << QStringList{"push RegFailed"} << "cloud-novo";
    // A refused login does not end the run. After the error page the registration is still tried
    // with the token already in the state, so both pages appear.
    QTest::newRow("login refused, old token refused too")
        << R"(401|{"message":"senha"})" << R"(401|{"message":"token"})"
        << QStringList{"push ErrorPage", "push RegFailed"} << "cloud-antigo";
}

void RegistrationFlowTest::sendRegister()
{
    QFETCH(QString, login);
    QFETCH(QString, registration);
    QFETCH(QStringList, pages);
    QFETCH(QString, tokenSent);

    RegistrationHarness h;
    h.answers(login, registration);
    QCoro::waitFor(registration::sendRegister(h.ctx, validCnpj, h.screen));

    QCOMPARE(h.pageNames(), pages);
    QVERIFY(h.dialogs.overlays.isEmpty());
    // The full-screen overlay covers the requests, but never the login's error page.
    for (qsizetype i = 0; i < pages.size(); ++i)
        QCOMPARE(h.watching.overlaysAtPush[i], 0);
    // One overlay per page: a good login needs one overlay for the whole run, while a refused
    // login closes it for the error page and opens a second for the registration.
    QCOMPARE(h.dialogs.overlaysOpened, pages.size());
    if (pages.last() == "push RegFailed")
        QCOMPARE(h.watching.top(), failedPage);

    // The mask is stripped before storing, leaving the fourteen digits that are also sent.
    QCOMPARE(h.state.regCNPJ, QStringLiteral("11222333000181"));
    // The registration's token is the device id; the cloud token travels only in the header.
    QCOMPARE(h.state.regToken, h.state.deviceId);
    QCOMPARE(h.state.regOperatingSystem, QStringLiteral("Windows"));
    // Login comes first, and each request is made once, even when it fails. This also makes last()
    // below the registration request.
    QCOMPARE(h.paths(), (QList<QByteArray>{"/users/login", "/sistema/insertcfgdispositivo"}));
    const ServerRequest sent = h.server.last();
    QCOMPARE(sent.header("Authorization"), "Bearer " + tokenSent.toUtf8());
    const auto body = nlohmann::ordered_json::parse(sent.body.toStdString());
    QCOMPARE(body["descricao"], "QRB - Caixa 2");
    QCOMPARE(body["cnpj"], "11222333000181");
    QCOMPARE(body["token"], "0F1E2D3C-4B5A-6978");
    QCOMPARE(body["sistema_op"], "Windows");
}

void RegistrationFlowTest::screenReplacedWhileLoginErrorShows()
{
    RegistrationHarness h;
    // The registration would be answered with a record, so its absence below comes from the flow
    // stopping and not from a refusal.
    h.answers(QStringLiteral("401|{}"), QStringLiteral("200|[{}]"));
    h.watching.removeWhileAwaited = h.screen;
    QCoro::waitFor(registration::sendRegister(h.ctx, validCnpj, h.screen));
    // The navigator has already deleted the screen; null keeps the harness destructor from
    // deleting it again.
    h.screen = nullptr;

    QCOMPARE(h.pageNames(), QStringList{"push ErrorPage"});
    QCOMPARE(h.paths(), QList<QByteArray>{"/users/login"});
    QVERIFY(h.dialogs.overlays.isEmpty());
}

void RegistrationFlowTest::invalidCnpjIsNotSent()
{
    RegistrationHarness h;
    // A wrong second check digit (82 for 81), one digit repeated throughout, and a number cut to
    // twelve digits.
    for (const QString &cnpj : {QStringLiteral("11.222.333/0001-82"), QStringLiteral("11.111.111/1111-11"),
                                QStringLiteral("11.222.333/0001")}) {
        QCoro::waitFor(registration::sendRegister(h.ctx, cnpj, h.screen));
    }
    QVERIFY(h.server.requests().isEmpty());
    QCOMPARE(h.dialogs.overlaysOpened, 0);
    QVERIFY(h.watching.log.isEmpty());
    // The number is checked before anything else happens, so even the state stays untouched.
    QVERIFY(h.state.regCNPJ.isEmpty());
}

void RegistrationFlowTest::restarts()
{
    RegistrationHarness h;
    h.watching.stack = {Page{"SplashScreenPage", {}}, Page{"RegNotFound", {}}, Page{"RegNamingDevice", {}},
                        Page{"RegByCNPJPage", {}}, failedPage};
    registration::restartRegistration(h.ctx);
    // Everything else goes, including the splash page below RegNotFound.
    QCOMPARE(h.watching.stack, (QList<Page>{Page{"RegNotFound", {}}}));
    registration::restartStartUp(h.ctx);
    QCOMPARE(h.watching.stack, (QList<Page>{Page{"SplashScreenPage", {}}}));
}

void RegistrationFlowTest::wholePassAgainstTheSandbox()
{
    using namespace zelmo::sandbox;
    // Declared before the sandbox so that it is destroyed after it, keeping the machine id file in
    // place while the sandbox exists.
    QTemporaryDir dir;
    SandboxOptions options;
    options.portBase = 0;
    options.unregistered = true;
    options.machineIdFile = writeMachineIdFile(dir.path(), "{5D5D5655-1153-4621-9163-C5D15F5F5C43}");
    QVERIFY(!options.machineIdFile.isEmpty());
    Sandbox sandbox(options);
    QString error;
    QVERIFY2(sandbox.start(&error), qPrintable(error));
    SandboxClient client(sandbox);

    AppState state;
    Http http;
    QVERIFY(http.addTrustedCaFile(sandbox.caFile()));
    FakeDialogs dialogs;
    FakeNavigator navigator;
    Context ctx{state, http, nullptr, &dialogs, &navigator};
    state.registryServerUrl = sandbox.baseUrl(Sandbox::Registry);
    state.cloudApiUrl = sandbox.baseUrl(Sandbox::Cloud);
    state.cloudLoginEmail = client.setting("cloudLoginEmail");
    state.cloudLoginPassword = client.setting("cloudLoginPassword");
    // Taken from the sandbox, so the lookups, the registration and the activation below all name
    // the same device.
    state.deviceId = sandbox.machineId();
    const QString shopCnpj = sandbox.maker.shopCnpj;

    // The start-up finds no registration and shows RegNotFound over itself.
    QCOMPARE(QCoro::waitFor(checkDevicePreRegistered(ctx)), false);
    QCOMPARE(QCoro::waitFor(checkDeviceRegistered(ctx)), DeviceRegistration::NotRegistered);
    // No start-up page runs in this test, so the stack it would leave is set by hand.
    navigator.stack = {Page{"SplashScreenPage", {}}, Page{"RegNotFound", {}}};

    registration::openNaming(ctx);
    QVERIFY(registration::submitName(ctx, QStringLiteral("Caixa 02")));
    QObject screen;
    QCoro::waitFor(registration::sendRegister(ctx, cnpjMask(shopCnpj), &screen));
    QCOMPARE(navigator.top().name, QStringLiteral("RegSuccess"));

    // "Reiniciar": the next start-up finds the registration pending.
    registration::restartStartUp(ctx);
    QCOMPARE(navigator.stack, (QList<Page>{Page{"SplashScreenPage", {}}}));
    // Cleared so that the values compared below can only have come from the lookup.
    state.regDescription.clear();
    state.regCNPJ.clear();
    state.regToken.clear();
    QCOMPARE(QCoro::waitFor(checkDevicePreRegistered(ctx)), true);
    // The prefix added when sending is part of the stored description and comes back with it.
    QCOMPARE(state.regDescription, QStringLiteral("QRB - Caixa 02"));
    QCOMPARE(state.regCNPJ, shopCnpj);
    QCOMPARE(state.regToken, state.deviceId);
    // A pending device still counts as not registered; only the first lookup tells it from an
    // unknown one.
    QCOMPARE(QCoro::waitFor(checkDeviceRegistered(ctx)), DeviceRegistration::NotRegistered);

    // Activated in the back office: the start after that finds it active.
    QCOMPARE(client.control("POST", "/devices/" + state.deviceId + "/activate").status, 200);
    // False again, as for a device never registered, so the second lookup is needed to tell the
    // two apart.
    QCOMPARE(QCoro::waitFor(checkDevicePreRegistered(ctx)), false);
    QCOMPARE(QCoro::waitFor(checkDeviceRegistered(ctx)), DeviceRegistration::Registered);
    QCOMPARE(state.clienteCNPJ, shopCnpj);
    QCOMPARE(state.deviceDescription, QStringLiteral("QRB - Caixa 02"));
}

QTEST_GUILESS_MAIN(RegistrationFlowTest)
#include "tst_registrationflow.moc"
