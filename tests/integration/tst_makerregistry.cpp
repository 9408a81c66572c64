// The registry server's requests against a recording plain-HTTP server: the version query
// and report, the two device lookups and the local server's credentials and address.

#include "maker/appversion.h"
#include "maker/devicelookup.h"
#include "maker/kxserverconfig.h"
#include "tst_ifoodharness.h"

#include <QCoro/QCoroTask>

using namespace zelmo;
using namespace zelmo::test;

namespace {

// Runs each registry request against a recording server and checks both what it sends and what it
// does with the answer. A `_data` slot lists answers (good, malformed, error status, late,
// refused) with the expected outcome. Its partner builds a fresh RegistryHarness, queues the
// answer, waits for the coroutine, then compares the result and the AppState fields. The recorded
// request is checked last, and skipped for answers that never reach the server. formatVersion
// stands apart: it tests a plain function without a server.
const RecordingServer::Scheme plain = RecordingServer::Scheme::Http;

// The one page checkDevicePreRegistered() may push. The test compares the whole navigator stack
// with a list holding just this page, so a second push fails too.
const Page deviceErrorPage = Page::error(QStringLiteral("Falha ao obter configurações do dispositivo"),
                                         QStringLiteral("Houve uma falha ao buscar dados do dispositivo. Tente novamente."));

struct RegistryHarness : Harness {
    RegistryHarness()
        : Harness(plain)
    {
        // These values return in the expected bodies: the device id is par1 of both device lookups
        // and par3 of the version report, the version is its par4, the CNPJ its par1 and par2 of
        // the serverconfig request, the description its par6. Changing one means changing those
        // literals.
        state.deviceId = QStringLiteral("0F1E2D3C-4B5A");
        state.appVersion = QStringLiteral("1.0.3.5");
        state.clienteCNPJ = QStringLiteral("12345678000195");
        state.deviceDescription = QStringLiteral("Caixa 1");
    }
};

// The registry's requests carry no header of their own: only the client's defaults.
void verifyPlainPost(const ServerRequest &got, const QByteArray &target, const QByteArray &body)
{
    // A failed check returns from this helper only, not from the test that called it. Every caller
    // makes it the last step, so nothing runs on after a mismatch.
    QCOMPARE(got.method, QByteArray("POST"));
    QCOMPARE(got.target, target);
    // Compared byte for byte: key order and spacing of the JSON count, not only its meaning.
    QCOMPARE(got.body, body);
    // The body is JSON text, yet it is sent as plain text; a client switched to application/json
    // would fail here.
    QCOMPARE(got.header("Content-Type"), QByteArray("text/plain; charset=utf-8"));
    QVERIFY(!got.hasHeader("Authorization"));
}

} // namespace

// Qt Test runs a slot once per row of the slot with the same name plus `_data`. The names and
// types in QFETCH must match the addColumn calls, or the row aborts at run time.
class TestMakerRegistry : public QObject {
    Q_OBJECT
private slots:
    void formatVersion_data();
    void formatVersion();
    void version_data();
    void version();
    void versionReport_data();
    void versionReport();
    void preRegistered_data();
    void preRegistered();
    void registered_data();
    void registered();
    void serverAuth_data();
    void serverAuth();
    void serverConfig_data();
    void serverConfig();
};

// Dots appear from four digits on; the shorter rows come back unchanged. The first three digits
// each make a part and the rest stays together as the last one, so "10356" gives 1.0.3.56.
void TestMakerRegistry::formatVersion_data()
{
    QTest::addColumn<QString>("digits");
    QTest::addColumn<QString>("shown");
    QTest::newRow("empty") << "" << "";
    QTest::newRow("1") << "1" << "1";
    QTest::newRow("103") << "103" << "103";
    QTest::newRow("1035") << "1035" << "1.0.3.5";
    QTest::newRow("10356") << "10356" << "1.0.3.56";
}

void TestMakerRegistry::formatVersion()
{
    QFETCH(QString, digits);
    QFETCH(QString, shown);
    QCOMPARE(formatServerVersion(digits), shown);
}

// In the `shown` column "unset" means that the formatted version holds no value at all, which is
// not the same as an empty text.
void TestMakerRegistry::version_data()
{
    QTest::addColumn<QString>("appVersion");
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<bool>("online");
    QTest::addColumn<QString>("serverVersion");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("update");
    QTest::newRow("same version") << "1.0.3.5" << Answer::json(200, R"([{"VERSAO_APP":"1035","URL_UPD":"x"}])") << true << "1035"
                                  << "1.0.3.5" << false;
    // An empty URL_UPD is accepted, while the row further down without the key is not: the key has
    // to be there, its text may be empty.
    QTest::newRow("newer at the registry") << "1.0.3.5" << Answer::json(200, R"([{"VERSAO_APP":"1036","URL_UPD":""}])") << true
                                           << "1036" << "1.0.3.6" << true;
    QTest::newRow("older at the registry") << "1.0.4.0" << Answer::json(200, R"([{"VERSAO_APP":"1039","URL_UPD":"x"}])") << true
                                           << "1039" << "1.0.3.9" << false;
    // Covers a last part of two digits on both sides: 10312 here against 10311 at the registry, so
    // no update, and the 11 must stay together in the shown text.
    QTest::newRow("build number of two digits") << "1.0.3.12" << Answer::json(200, R"([{"VERSAO_APP":"10311","URL_UPD":"x"}])")
                                                << true << "10311" << "1.0.3.11" << false;
    // From here on each row expects offline, no version and no update. A status of 200 does not
    // make the registry online by itself; the record must also be readable in full.
    QTest::newRow("404") << "1.0.3.5" << Answer::json(404, "[]") << false << "" << "unset" << false;
    QTest::newRow("no answer in 10 s") << "1.0.3.5" << Answer::late() << false << "" << "unset" << false;
    QTest::newRow("refused") << "1.0.3.5" << Answer::refused() << false << "" << "unset" << false;
    QTest::newRow("200 []") << "1.0.3.5" << Answer::json(200, "[]") << false << "" << "unset" << false;
    QTest::newRow("200 not JSON") << "1.0.3.5" << Answer::json(200, "<html>") << false << "" << "unset" << false;
    QTest::newRow("URL_UPD missing") << "1.0.3.5" << Answer::json(200, R"([{"VERSAO_APP":"1036"}])") << false << "" << "unset" << false;
    QTest::newRow("VERSAO_APP a number") << "1.0.3.5" << Answer::json(200, R"([{"VERSAO_APP":1036,"URL_UPD":"x"}])") << false << ""
                                         << "unset" << false;
    // The registry's version must be bare digits. The dotted form is refused, although it would
    // name a newer version.
    QTest::newRow("VERSAO_APP not digits") << "1.0.3.5" << Answer::json(200, R"([{"VERSAO_APP":"1.0.3.6","URL_UPD":"x"}])") << false
                                           << "" << "unset" << false;
}

void TestMakerRegistry::version()
{
    QFETCH(QString, appVersion);
    QFETCH(Answer, answer);
    QFETCH(bool, online);
    QFETCH(QString, serverVersion);
    QFETCH(QString, shown);
    QFETCH(bool, update);
    RegistryHarness h;
    h.state.appVersion = appVersion;
    h.answer(answer);
    QCoro::waitFor(reqServerAppVersion(h.ctx));
    QCOMPARE(h.state.cloudOnline, online);
    QCOMPARE(h.state.serverAppVersion, serverVersion);
    // value_or turns a missing value into the table's "unset", so a failed query that stored an
    // empty text would be caught.
    QCOMPARE(h.state.formatedServerAppVersion.value_or("unset"), shown);
    QCOMPARE(h.state.updateAvailable, update);
    // A refused connection leaves no request on the server, so there is nothing to compare below.
    if (!answer.reachesServer())
        return;
    const auto got = h.server.last();
    QCOMPARE(got.method, QByteArray("GET"));
    QCOMPARE(got.target, QByteArray("/getdadosfuncao/kavroversaoapp/QRB"));
    QVERIFY(got.body.isEmpty());
    QVERIFY(!got.hasHeader("Content-Type") && !got.hasHeader("Authorization"));
}

// The `console` text stands for two expectations, read by its ending and its beginning. The empty
// text of the 500 row matches neither, so that row demands that both the OK and the timeout line
// are absent.
void TestMakerRegistry::versionReport_data()
{
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<QString>("console");
    QTest::newRow("200") << Answer::json(200, "[]") << "postversaoappcliente OK";
    QTest::newRow("no answer in 10 s") << Answer::late() << "Timeout postversaoappcliente";
    QTest::newRow("500") << Answer::json(500, "erro") << "";
}

void TestMakerRegistry::versionReport()
{
    QFETCH(Answer, answer);
    QFETCH(QString, console);
    RegistryHarness h;
    h.answer(answer);
    QCoro::waitFor(postVersaoServerAppClient(h.ctx));
    QCOMPARE(h.console.contains(QStringLiteral("postversaoappcliente OK")), console.endsWith("OK"));
    QCOMPARE(h.console.contains(QStringLiteral("Timeout postversaoappcliente")), console.startsWith("Timeout"));
    // Not guarded by reachesServer(), since the table has no refused row; adding one would need
    // the guard the other tests use.
    verifyPlainPost(h.server.last(), "/getdadosjson/postversaoappcliente",
                    R"({"par1":"12345678000195","par2":"QRB","par3":"0F1E2D3C-4B5A","par4":"1.0.3.5","par5":"0","par6":"Caixa 1"})");
}

// Failures come in two kinds. An empty list or a 500 answers false quietly, while an answer that
// is late, refused or unreadable also opens the error page. In none of them may a field change.
void TestMakerRegistry::preRegistered_data()
{
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<bool>("result");
    QTest::addColumn<bool>("page");
    QTest::addColumn<QStringList>("fields");   // description, CNPJ, client code, token ("null" for null)
    const QStringList untouched{"antes", "antes", "antes", "antes"};
    // The second record lacks most keys and must be ignored: only the first one fills the fields.
    QTest::newRow("pending record")
        << Answer::json(200, R"([{"codigo_mm":"MM42","cnpj":"12345678000195","descricao":"Caixa 2","token":"tok-9"},{"codigo_mm":"x"}])")
        << true << false << QStringList{"Caixa 2", "12345678000195", "MM42", "tok-9"};
    // A missing token does not fail the lookup. It replaces the old value with a null string, so
    // no earlier token survives.
    QTest::newRow("record without token") << Answer::json(200, R"([{"codigo_mm":"MM42","cnpj":"1","descricao":"D"}])") << true << false
                                          << QStringList{"D", "1", "MM42", "null"};
    QTest::newRow("[]") << Answer::json(200, "[]") << false << false << untouched;
    QTest::newRow("500") << Answer::json(500, "erro") << false << false << untouched;
    QTest::newRow("no answer in 10 s") << Answer::late() << false << true << untouched;
    QTest::newRow("refused") << Answer::refused() << false << true << untouched;
    QTest::newRow("200 not JSON") << Answer::json(200, "oops") << false << true << untouched;
    // All or nothing: codigo_mm is fine here, but the numeric cnpj must keep it from being stored.
    // registered() expects the opposite.
    QTest::newRow("cnpj a number") << Answer::json(200, R"([{"codigo_mm":"MM42","cnpj":123,"descricao":"D"}])") << false << true
                                   << untouched;
}

void TestMakerRegistry::preRegistered()
{
    QFETCH(Answer, answer);
    QFETCH(bool, result);
    QFETCH(bool, page);
    QFETCH(QStringList, fields);
    RegistryHarness h;
    // The marker text shows whether a field was left alone; with empty fields, an overwrite by an
    // empty value would go unnoticed.
    h.state.regDescription = h.state.regCNPJ = h.state.regClientCode = h.state.regToken = QStringLiteral("antes");
    h.answer(answer);
    QCOMPARE(QCoro::waitFor(checkDevicePreRegistered(h.ctx)), result);
    // Qt treats a null and an empty QString as equal, so null has to be spelled out before
    // comparing.
    const auto shown = [](const QString &v) { return v.isNull() ? QStringLiteral("null") : v; };
    QCOMPARE((QStringList{shown(h.state.regDescription), shown(h.state.regCNPJ), shown(h.state.regClientCode),
                          shown(h.state.regToken)}),
             fields);
    if (page)
        QCOMPARE(h.navigator.stack, QList<Page>{deviceErrorPage});
    else
        QVERIFY(h.navigator.stack.isEmpty());
    // Both device lookups post to the same target. Only par3 tells them apart: "P" here, "T" in
    // registered().
    if (answer.reachesServer())
        verifyPlainPost(h.server.last(), "/getdadosjson/selcfgdispositivo",
                        R"({"par1":"0F1E2D3C-4B5A","par2":"QRB","par3":"P"})");
}

// Only a 200 with an empty list proves that the device is not registered. Every other answer
// without a usable record is LookupFailed.
void TestMakerRegistry::registered_data()
{
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<DeviceRegistration>("result");
    QTest::addColumn<QStringList>("fields");   // codigoMM, clienteCNPJ, deviceDescription
    const QStringList untouched{"antes", "antes", "antes"};
    QTest::newRow("active record") << Answer::json(200, R"([{"codigo_mm":"MM42","cnpj":"12345678000195","descricao":"Caixa 2"}])")
                                   << DeviceRegistration::Registered << QStringList{"MM42", "12345678000195", "Caixa 2"};
    QTest::newRow("[]") << Answer::json(200, "[]") << DeviceRegistration::NotRegistered << untouched;
    // The space rules out a comparison with the literal text "[]"; the body has to be parsed.
    QTest::newRow("empty list spelled otherwise") << Answer::json(200, "[ ]") << DeviceRegistration::NotRegistered << untouched;
    QTest::newRow("500") << Answer::json(500, "erro") << DeviceRegistration::LookupFailed << untouched;
    // The body alone would mean not registered, so the status must be judged first.
    QTest::newRow("404") << Answer::json(404, "[]") << DeviceRegistration::LookupFailed << untouched;
    QTest::newRow("no answer in 10 s") << Answer::late() << DeviceRegistration::LookupFailed << untouched;
    // A registry that cannot be reached or read is no proof of an unregistered workstation.
    QTest::newRow("refused") << Answer::refused() << DeviceRegistration::LookupFailed << untouched;
    QTest::newRow("dropped") << Answer::dropped() << DeviceRegistration::LookupFailed << untouched;
    QTest::newRow("200 not JSON") << Answer::json(200, "<html>") << DeviceRegistration::LookupFailed << untouched;
    QTest::newRow("200 an object") << Answer::json(200, R"({"erro":"x"})") << DeviceRegistration::LookupFailed << untouched;
    // Fields are stored as they are read: MM42 is kept, the numeric cnpj stops the reading, and
    // the valid descricao after it is not taken. The device still counts as registered.
    QTest::newRow("bad field after a good one") << Answer::json(200, R"([{"codigo_mm":"MM42","cnpj":7,"descricao":"D"}])") << DeviceRegistration::Registered
                                                << QStringList{"MM42", "antes", "antes"};
}

void TestMakerRegistry::registered()
{
    QFETCH(Answer, answer);
    QFETCH(DeviceRegistration, result);
    QFETCH(QStringList, fields);
    RegistryHarness h;
    // Overwriting the harness's CNPJ and description does no harm, as this request carries only
    // the device id.
    h.state.codigoMM = h.state.clienteCNPJ = h.state.deviceDescription = QStringLiteral("antes");
    h.answer(answer);
    QCOMPARE(QCoro::waitFor(checkDeviceRegistered(h.ctx)), result);
    QCOMPARE((QStringList{h.state.codigoMM, h.state.clienteCNPJ, h.state.deviceDescription}), fields);
    // Unlike the pre-registration lookup, this one opens no page even when it fails; the caller
    // learns of it from the result alone.
    QVERIFY(h.navigator.stack.isEmpty());
    // Exactly one status line with a number is expected for every row, including those where no
    // answer came.
    QVERIFY(h.console.filter(QRegularExpression("^Response status: \\d+$")).size() == 1);
    if (answer.reachesServer())
        verifyPlainPost(h.server.last(), "/getdadosjson/selcfgdispositivo",
                        R"({"par1":"0F1E2D3C-4B5A","par2":"QRB","par3":"T"})");
}

void TestMakerRegistry::serverAuth_data()
{
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QString>("user");   // "unset" when nothing was stored
    QTest::addColumn<QString>("password");
    QTest::newRow("200") << Answer::json(200, R"([{"username":"kx-user","password":"kx-pass"}])") << true << "kx-user" << "kx-pass";
    // An object without the keys is a success with both values empty, whereas an empty list is a
    // failure.
    QTest::newRow("keys missing") << Answer::json(200, R"([{}])") << true << "null" << "null";
    QTest::newRow("401") << Answer::json(401, "{}") << false << "unset" << "unset";
    QTest::newRow("[]") << Answer::json(200, "[]") << false << "unset" << "unset";
    QTest::newRow("not JSON") << Answer::json(200, "x") << false << "unset" << "unset";
    // The valid username must not be stored without its password.
    QTest::newRow("password a number") << Answer::json(200, R"([{"username":"u","password":1234}])") << false << "unset" << "unset";
    QTest::newRow("no answer") << Answer::late() << false << "unset" << "unset";
    QTest::newRow("refused") << Answer::refused() << false << "unset" << "unset";
}

void TestMakerRegistry::serverAuth()
{
    QFETCH(Answer, answer);
    QFETCH(bool, result);
    QFETCH(QString, user);
    QFETCH(QString, password);
    RegistryHarness h;
    h.answer(answer);
    QCOMPARE(QCoro::waitFor(getKXServerAuth(h.ctx)), result);
    // "null" and "unset" both mean an optional without a value; they differ only in the result,
    // true for the first and false for the second.
    const auto shown = [](const std::optional<QString> &v) { return v ? *v : QStringLiteral("null"); };
    if (user == QLatin1String("unset")) {
        QVERIFY(!h.state.userNameAuth && !h.state.passwordAuth);
    } else {
        QCOMPARE(shown(h.state.userNameAuth), user);
        QCOMPARE(shown(h.state.passwordAuth), password);
    }
    // Covers the accepted password and also the numeric one of the rejected row, which must not
    // reach the console through an error message or an echoed body.
    for (const QString &line : h.console)
        QVERIFY2(!line.contains("kx-pass") && !line.contains("1234"), qPrintable(line));
    if (answer.reachesServer())
        verifyPlainPost(h.server.last(), "/getdadosjson/getauth", R"({"par1":"20"})");
}

void TestMakerRegistry::serverConfig_data()
{
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QStringList>("fields");   // hostName, localName, port ("unset" / "null")
    const QStringList untouched{"unset", "unset", "unset"};
    QTest::newRow("200") << Answer::json(200, R"([{"hostname":"kx.example.lan","localname":"192.168.0.10","port":"8080"}])") << true
                         << QStringList{"kx.example.lan", "192.168.0.10", "8080"};
    // A null localname is allowed and leaves that field without a value, while the other two are
    // stored.
    QTest::newRow("localname null") << Answer::json(200, R"([{"hostname":"h","localname":null,"port":"211"}])") << true
                                    << QStringList{"h", "null", "211"};
    QTest::newRow("[]") << Answer::json(200, "[]") << false << untouched;
    QTest::newRow("404") << Answer::json(404, "[]") << false << untouched;
    // The port has to be text. Its failure must also keep the valid hostname from being stored.
    QTest::newRow("port a number") << Answer::json(200, R"([{"hostname":"h","port":8080}])") << false << untouched;
    QTest::newRow("refused") << Answer::refused() << false << untouched;
}

void TestMakerRegistry::serverConfig()
{
    QFETCH(Answer, answer);
    QFETCH(bool, result);
    QFETCH(QStringList, fields);
    RegistryHarness h;
    h.answer(answer);
    QCOMPARE(QCoro::waitFor(getKXServerConfig(h.ctx)), result);
    // After a failure any stored value reads "set", which never matches the expected "unset".
    // After a success a missing value reads "null", so the row with the null localname can tell it
    // from a text.
    const auto shown = [&](const std::optional<QString> &v) {
        return !result ? (v ? QStringLiteral("set") : QStringLiteral("unset")) : (v ? *v : QStringLiteral("null"));
    };
    QCOMPARE((QStringList{shown(h.state.hostName), shown(h.state.localName), shown(h.state.port)}), fields);
    if (answer.reachesServer())
        verifyPlainPost(h.server.last(), "/getdadosjson/serverconfig", R"({"par1":"S05","par2":"12345678000195"})");
}

// Needs no display, but still creates the application object whose event loop the requests run on.
QTEST_GUILESS_MAIN(TestMakerRegistry)
#include "tst_makerregistry.moc"
