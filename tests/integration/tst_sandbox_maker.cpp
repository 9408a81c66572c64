// The sandbox's registry server and cloud API, driven as the app drives them: device
// lookups ("P" pending, "T" active), the local server's credentials and address, the
// latest version and the version report, the cloud login, the registration of a new
// workstation and its activation through the control interface, the iFood configuration
// by CNPJ, and the installer download.

#include "sandbox/sandbox.h"
#include "sandbox/sandboxclient.h"
#include "support/machineidfile.h"
#include "support/sandboxrun.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace zelmo;
using namespace zelmo::sandbox;
using zelmo::test::RunningSandbox;
using zelmo::test::startSandbox;

// Sends HTTP requests to a running sandbox and compares the status, raw bytes or parsed JSON that
// come back. Each test after initTestCase() starts a sandbox of its own through start(), so
// registrations, changed settings and posted reports stay within that test. What the tests share
// is m_dir, whose machine-id file initTestCase() must write before a sandbox can be pointed at it.
// The static helpers build one kind of request each, and the tests take expected values such as
// the shop's CNPJ, the login and the URLs from the sandbox's own state and settings instead of
// repeating them as literals.
class SandboxMakerTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    // With unregistered set to true the registry starts without this machine's row, which the
    // registration test needs; with false the machine is already active. The machine id comes from
    // the file written in initTestCase(). A failed start aborts the whole run through qFatal,
    // since QVERIFY cannot be used in a function that returns a value.
    RunningSandbox start(bool unregistered)
    {
        SandboxOptions options;
        options.unregistered = unregistered;
        options.machineIdFile = m_dir.filePath("machine-id");
        RunningSandbox r = startSandbox(options);
        if (!r)
            qFatal("sandbox did not start");
        return r;
    }

    // Returns the whole answer, not just its JSON, because callers also check refusals by status
    // and the exact bytes of the body. The parameters travel as par1, par2 and so on in a JSON
    // object.
    static HttpAnswer registry(SandboxClient &client, const QString &method, const Json &body)
    {
        return client.send(HttpRequest::post(client.url(Sandbox::Registry, "/getdadosjson/" + method)).json(body));
    }

    // Asks for the device in one status at a time, with the app acronym fixed to QRB. A status
    // other than 200 is logged with its body and the answer is still parsed, so a failing
    // comparison in the caller has the cause printed next to it.
    static Json lookup(SandboxClient &client, const QString &deviceId, const char *status)
    {
        const HttpAnswer answer = registry(client, "selcfgdispositivo", {{"par1", str(deviceId)}, {"par2", "QRB"}, {"par3", status}});
        if (answer.status != 200)
            qWarning() << answer.status << answer.body;
        return answerJson(answer);
    }

    // A successful login answers 201, not 200. Any other status gives an empty string, so callers
    // must check the token before using it: registerDevice() would send an empty one as a request
    // with no Authorization header.
    static QString cloudToken(SandboxClient &client)
    {
        const HttpAnswer answer = client.send(HttpRequest::post(client.url(Sandbox::Cloud, "/users/login"))
                                                  .header("Content-Type", "application/json")
                                                  .json({{"email", str(client.setting("cloudLoginEmail"))},
                                                         {"senha", str(client.setting("cloudLoginPassword"))}}));
        return answer.status == 201 ? textAt(answerJson(answer), "token") : QString();
    }

    // An empty token leaves the Authorization header out altogether, which is how the 401 case for
    // a request without a login is made.
    static HttpAnswer registerDevice(SandboxClient &client, const QString &token, const Json &body)
    {
        HttpRequest request = HttpRequest::post(client.url(Sandbox::Cloud, "/sistema/insertcfgdispositivo"))
                                  .header("Content-Type", "application/json");
        if (!token.isEmpty())
            request.header("Authorization", "Bearer " + token.toLatin1());
        return client.send(request.json(body));
    }

    // A registration the cloud accepts: status "P" and a null codigo_mm, which the registry later
    // shows filled in from the shop. Tests change one field of it to produce a refusal.
    static Json registration(const QString &deviceId, const QString &cnpj)
    {
        return {{"descricao", "QRB - Caixa 02"}, {"cnpj", str(cnpj)}, {"codigo_mm", nullptr}, {"token", str(deviceId)},
                {"sistema_op", "Windows"},      {"sigla_app", "QRB"}, {"chk_ativo", "P"}};
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // The id is written with braces, while the lookups below use it without them. Comparing
        // the returned path also proves that start() points the sandbox at the file just written.
        QCOMPARE(test::writeMachineIdFile(m_dir.path(), "{4C4C4544-0042-3510-8052-B4C04F4E4B32}"), m_dir.filePath("machine-id"));
    }

    void thisMachineIsRegisteredAndActive()
    {
        RunningSandbox r = start(false);
        SandboxClient &client = r.client();
        const QString id = QStringLiteral("4C4C4544-0042-3510-8052-B4C04F4E4B32");   // as the app reads it: no braces
        const Json active = lookup(client, id, "T");
        // The size is checked before the row is indexed; a failing QCOMPARE leaves the test here,
        // so active[0] is not read from an empty array.
        QCOMPARE(active.size(), size_t(1));
        QCOMPARE(active[0]["token"], Json(str(id)));
        QCOMPARE(active[0]["cnpj"], Json(str(textAt(client.state()["registry"]["shop"], "cnpj"))));
        QVERIFY(active[0]["codigo_mm"].is_string() && active[0]["descricao"].is_string());
        // An active device must not show up as pending as well, and the next check shows that the
        // same id under another app acronym finds nothing.
        QCOMPARE(lookup(client, id, "P"), Json::array());
        QCOMPARE(answerJson(registry(client, "selcfgdispositivo", {{"par1", str(id)}, {"par2", "XYZ"}, {"par3", "T"}})), Json::array());
        // Looks at the bytes instead of the parsed value: the body has to open directly with an
        // array of objects, with no wrapper or white space before it.
        QCOMPARE(registry(client, "selcfgdispositivo", {{"par1", str(id)}, {"par2", "QRB"}, {"par3", "T"}}).rawBody.left(2),
                 QByteArray("[{"));
    }

    void registrationPathCanBeWalked()
    {
        RunningSandbox r = start(true);
        SandboxClient &client = r.client();
        const QString id = QStringLiteral("4C4C4544-0042-3510-8052-B4C04F4E4B32");
        // Neither status may have a row at the start, otherwise the pending row found later would
        // prove nothing about the registration. An unknown device is an empty array, not an error
        // status.
        QCOMPARE(registry(client, "selcfgdispositivo", {{"par1", str(id)}, {"par2", "QRB"}, {"par3", "T"}}).rawBody, QByteArray("[]"));
        QCOMPARE(registry(client, "selcfgdispositivo", {{"par1", str(id)}, {"par2", "QRB"}, {"par3", "P"}}).rawBody, QByteArray("[]"));

        const QString shop = textAt(client.state()["registry"]["shop"], "cnpj");
        // Three refusals come before the accepted request: no token gives 401, another shop's CNPJ
        // gives 400, and a device that declares itself active gives 400. The checks after the
        // accepted request, one pending row and no active one, also show that these attempts left
        // nothing behind.
        QCOMPARE(registerDevice(client, QString(), registration(id, shop)).status, 401);
        const QString token = cloudToken(client);
        QVERIFY(!token.isEmpty());
        QCOMPARE(registerDevice(client, token, registration(id, "11111111111111")).status, 400);
        Json selfActivating = registration(id, shop);
        selfActivating["chk_ativo"] = "T";
        QCOMPARE(registerDevice(client, token, selfActivating).status, 400);

        const HttpAnswer created = registerDevice(client, token, registration(id, shop));
        QCOMPARE(created.status, 200);
        QVERIFY(created.rawBody != "[]");
        const Json pending = lookup(client, id, "P");
        QCOMPARE(pending.size(), size_t(1));
        QCOMPARE(pending[0]["descricao"], Json("QRB - Caixa 02"));
        QCOMPARE(pending[0]["token"], Json(str(id)));
        // The request sent codigo_mm as null, so this value can only have been filled in from the
        // shop on the sandbox's side.
        QCOMPARE(pending[0]["codigo_mm"], Json(str(textAt(client.state()["registry"]["shop"], "codigo_mm"))));
        QCOMPARE(lookup(client, id, "T"), Json::array());

        // Activation moves the device from one status to the other: the "P" lookup becomes empty
        // and the "T" lookup finds one row. From then on the same registration is a conflict, 409,
        // and activating an id the registry does not hold gives 404.
        QCOMPARE(client.control("POST", "/devices/" + id + "/activate").status, 200);
        QCOMPARE(lookup(client, id, "P"), Json::array());
        QCOMPARE(lookup(client, id, "T").size(), size_t(1));
        QCOMPARE(registerDevice(client, token, registration(id, shop)).status, 409);
        QCOMPARE(client.control("POST", "/devices/unknown/activate").status, 404);
    }

    void credentialsAddressAndVersions()
    {
        RunningSandbox r = start(false);
        SandboxClient &client = r.client();
        // The parameter is the string "20". The end of this test sends the number 20 and then a
        // plain text body to the same method, and both get 400.
        const Json auth = answerJson(registry(client, "getauth", {{"par1", "20"}}));
        QCOMPARE(auth.size(), size_t(1));
        // The credentials are the local server's own.
        const HttpAnswer probe = client.send(
            HttpRequest::get(client.url(Sandbox::Local, "/datasnap/rest/TZelmoFood/echostring/online"))
                .header("authorization", basicAuthorization(textAt(auth[0], "username"), textAt(auth[0], "password"))));
        QCOMPARE(probe.status, 200);

        const QString shop = textAt(client.state()["registry"]["shop"], "cnpj");
        const Json address = answerJson(registry(client, "serverconfig", {{"par1", "S05"}, {"par2", str(shop)}}));
        QCOMPARE(address[0]["hostname"], Json("127.0.0.1"));
        QCOMPARE(address[0]["localname"], Json("127.0.0.1"));
        // The port is a JSON string, not a number, and must be the one this sandbox's local server
        // actually listens on.
        QCOMPARE(address[0]["port"], Json(str(QString::number(r->port(Sandbox::Local)))));
        QCOMPARE(registry(client, "serverconfig", {{"par1", "S05"}, {"par2", "00000000000000"}}).rawBody, QByteArray("[]"));

        // Returns the raw answer because an acronym the registry does not know is checked as the
        // bytes "[]", while the known one is parsed.
        auto version = [&](const QString &acronym) {
            return client.send(HttpRequest::get(client.url(Sandbox::Registry, "/getdadosfuncao/kavroversaoapp/" + acronym)));
        };
        const Json latest = answerJson(version("QRB"));
        QCOMPARE(latest[0]["VERSAO_APP"], Json(str(QStringLiteral(ZELMO_VERSION "." ZELMO_BUILD_NUMBER).remove('.'))));
        QCOMPARE(latest[0]["URL_UPD"], Json(str(client.setting("installerUrl"))));
        QCOMPARE(client.control("PUT", "/settings", Json{{"latestAppVersion", "1.0.3.6"}}).status, 200);
        QCOMPARE(answerJson(version("QRB"))[0]["VERSAO_APP"], Json("1036"));
        QCOMPARE(version("XYZ").rawBody, QByteArray("[]"));

        const Json report = {{"par1", str(shop)}, {"par2", "QRB"}, {"par3", "device-1"}, {"par4", "1.0.0.1"},
                             {"par5", "0"}, {"par6", "Caixa 01"}};
        QCOMPARE(registry(client, "postversaoappcliente", report).status, 200);
        // The report's own answer shows just that it was accepted; the sandbox state shows that it
        // was stored once and with its fields unchanged.
        const Json reports = client.state()["registry"]["versionReports"];
        QCOMPARE(reports.size(), size_t(1));
        QCOMPARE(reports[0]["par4"], Json("1.0.0.1"));

        QCOMPARE(registry(client, "getauth", Json{{"par1", 20}}).status, 400);
        QCOMPARE(client.send(HttpRequest::post(client.url(Sandbox::Registry, "/getdadosjson/getauth")).text("par1=20")).status, 400);
    }

    void cloudLoginAndIfoodConfiguration()
    {
        RunningSandbox r = start(false);
        SandboxClient &client = r.client();
        const HttpAnswer wrong = client.send(HttpRequest::post(client.url(Sandbox::Cloud, "/users/login"))
                                                 .header("Content-Type", "application/json")
                                                 .json({{"email", str(client.setting("cloudLoginEmail"))}, {"senha", "x"}}));
        // The e-mail is the right one, so the refusal comes from the password alone.
        QCOMPARE(wrong.status, 401);
        const QString token = cloudToken(client);
        QVERIFY(!token.isEmpty());

        // An empty bearer sends no Authorization header, so the same request covers a valid token,
        // a missing one and a forged one; the last two must both get 401.
        auto config = [&](const QString &cnpj, const QString &bearer) {
            HttpRequest request = HttpRequest::get(client.url(Sandbox::Cloud, "/sistema/getifoodcfg?cnpj=" + cnpj))
                                      .header("Content-Type", "application/json");
            if (!bearer.isEmpty())
                request.header("Authorization", "Bearer " + bearer.toLatin1());
            return client.send(request);
        };
        const QString shop = textAt(client.state()["registry"]["shop"], "cnpj");
        const Json cfg = answerJson(config(shop, token))["cfg"];
        QCOMPARE(cfg.size(), size_t(1));
        QCOMPARE(textAt(cfg[0], "merchant_id"), client.merchantId());
        QCOMPARE(cfg[0]["chk_habilitado"], Json("T"));
        // An unknown CNPJ still answers with the cfg key, holding an empty array. Comparing parsed
        // JSON keeps the check independent of spacing.
        QCOMPARE(answerJson(config("00000000000000", token)), Json::parse(R"({"cfg":[]})"));
        QCOMPARE(config(shop, QString()).status, 401);
        QCOMPARE(config(shop, "forged").status, 401);
    }

    void installerAndProductPage()
    {
        RunningSandbox r = start(false);
        SandboxClient &client = r.client();
        const HttpAnswer installer = client.send(HttpRequest::get(client.setting("installerUrl")));
        QCOMPARE(installer.status, 200);
        QCOMPARE(installer.contentType, QByteArray("application/octet-stream"));
        // "MZ" opens a Windows executable, and the minimum size rules out a short placeholder or
        // an error text served with status 200.
        QVERIFY(installer.rawBody.startsWith("MZ") && installer.rawBody.size() > 100000);
        QVERIFY(client.setting("installerUrl").endsWith("/update/installer.exe"));
        QCOMPARE(client.send(HttpRequest::get(client.setting("productPageUrl"))).status, 200);
    }
};

// The guiless main creates a QCoreApplication, so the test needs no display. The .moc include
// after it is required because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(SandboxMakerTest)
#include "tst_sandbox_maker.moc"
