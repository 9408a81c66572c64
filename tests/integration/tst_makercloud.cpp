// The cloud API's requests against a recording HTTPS server: the login and its error page,
// the workstation's registration and the shop's iFood configuration.

#include "maker/ifoodconfig.h"
#include "maker/kxapitoken.h"
#include "maker/registerdevice.h"
#include "tst_ifoodharness.h"

#include <QCoro/QCoroTask>

using namespace zelmo;
using namespace zelmo::test;

namespace {

// Fills in what the cloud requests read. The values are chosen to differ from what must be sent or
// stored, so that a missing conversion shows.
struct CloudHarness : Harness {
    CloudHarness()
    {
        state.cloudLoginEmail = QStringLiteral("app@example.com");
        // The quotes must be escaped in the JSON body; pasted in as they are, they would end the
        // string early.
        state.cloudLoginPassword = QStringLiteral("senha \"forte\"");
        // The token from before. It must survive a failed login and be sent by the other two
        // requests.
        state.cloudToken = QStringLiteral("cloud-antigo");
        state.clienteCNPJ = QStringLiteral("12345678000195");
        // Sent as "QRB - Caixa 2": registerDevice() adds the prefix.
        state.regDescription = QStringLiteral("Caixa 2");
        // Sent as 12345678000195, without the punctuation.
        state.regCNPJ = QStringLiteral("12.345.678/0001-95");
        state.regClientCode = QStringLiteral("MM42");
        state.regToken = QStringLiteral("0F1E2D3C-4B5A");
    }
};

// Compared as a whole with the page that getToken() opens, so a changed title or text must be
// changed here too.
const Page loginErrorPage = Page::error(QStringLiteral("Falha ao buscar autenticação KXAPI"),
                                        QStringLiteral("Reinicie e tente novamente, se o problema persistir entre em "
                                                       "contato com o nosso suporte técnico."));

// Opened when the shop's configuration list is empty, as opposed to the general error page for
// answers that cannot be used.
const Page notFoundPage = Page::error(QStringLiteral("Identificação da loja não encontrada"),
                                      QStringLiteral("A identificação da loja não foi encontrada, entre em contato com "
                                                     "suporte técnico para que o cadastro seja feito e tente novamente."));

} // namespace

class TestMakerCloud : public QObject {
    Q_OBJECT
private slots:
    void login_data();
    void login();
    void registration_data();
    void registration();
    void registrationWithoutClientCode();
    void ifoodConfig_data();
    void ifoodConfig();
    void cnpjIsFormEncoded();
};

// Success takes both the status 201 and a usable token. In the other rows the old token has to
// stay as it was.
void TestMakerCloud::login_data()
{
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QString>("token");
    QTest::newRow("201") << Answer::json(201, R"({"token":"cloud-novo","user":{"id":1}})") << true << "cloud-novo";
    QTest::newRow("200 instead of 201") << Answer::json(200, R"({"token":"cloud-novo"})") << false << "cloud-antigo";
    QTest::newRow("201 []") << Answer::json(201, "[]") << false << "cloud-antigo";
    QTest::newRow("201 without token") << Answer::json(201, R"({"user":1})") << false << "cloud-antigo";
    // JSON turns \n into a real line break. In the Authorization header the rest of the token
    // would then start a header line of its own, so such a token is not stored.
    QTest::newRow("201 token with a line break") << Answer::json(201, R"({"token":"t\nX-Injected: 1"})") << false << "cloud-antigo";
    QTest::newRow("401") << Answer::json(401, R"({"message":"senha inválida"})") << false << "cloud-antigo";
    QTest::newRow("no answer in 10 s") << Answer::late() << false << "cloud-antigo";
    QTest::newRow("refused") << Answer::refused() << false << "cloud-antigo";
}

void TestMakerCloud::login()
{
    QFETCH(Answer, answer);
    QFETCH(bool, result);
    QFETCH(QString, token);

    // request() alone gives the flag and opens nothing.
    CloudHarness h;
    h.answer(answer);
    QCOMPARE(QCoro::waitFor(KxApiToken::request(h.ctx)), result);
    QCOMPARE(h.state.cloudToken, token);
    QVERIFY(h.navigator.stack.isEmpty());
    // With a refused connection there is no recorded request to look at.
    if (answer.reachesServer()) {
        const auto got = h.server.last();
        QCOMPARE(got.method, QByteArray("POST"));
        QCOMPARE(got.target, QByteArray("/users/login"));
        // Compared byte for byte, so the order of the fields counts. In the raw string the
        // backslashes are literal: they are the escapes expected around "forte".
        const QByteArray expected = R"({"email":"app@example.com","senha":"senha \"forte\""})";
        QCOMPARE(got.body, expected);
        verifyHeaders(got.headers, {{"Content-Type", "application/json"}});
        // The state does hold an old token, yet the login must not send it.
        QVERIFY(!got.hasHeader("Authorization"));
    }

    // getToken() opens the error page on failure and waits for it.
    CloudHarness g;
    g.answer(answer);
    QCoro::waitFor(KxApiToken::getToken(g.ctx));
    QCOMPARE(g.state.cloudToken, token);
    if (result)
        QVERIFY(g.navigator.log.isEmpty());
    else
        QCOMPARE(g.navigator.log, (QList<std::pair<QString, Page>>{{"push", loginErrorPage}}));
}

// Here 200 is the success and 201 a failure, the reverse of the login. The body counts as well: a
// 200 with a list instead of an object is refused.
void TestMakerCloud::registration_data()
{
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<bool>("result");
    QTest::newRow("200") << Answer::json(200, R"({"id":77,"descricao":"QRB - Caixa 2"})") << true;
    QTest::newRow("200 []") << Answer::json(200, "[]") << false;
    QTest::newRow("201") << Answer::json(201, "{}") << false;
    QTest::newRow("500") << Answer::json(500, "erro") << false;
    QTest::newRow("no answer") << Answer::late() << false;
    QTest::newRow("refused") << Answer::refused() << false;
}

void TestMakerCloud::registration()
{
    QFETCH(Answer, answer);
    QFETCH(bool, result);
    CloudHarness h;
    h.answer(answer);
    QCOMPARE(QCoro::waitFor(registerDevice(h.ctx)), result);
    // Stands before the early return, so the runs without a connection are searched for the token
    // too.
    for (const QString &line : h.console)
        QVERIFY2(!line.contains("cloud-antigo"), qPrintable(line));
    if (!answer.reachesServer())
        return;
    const auto got = h.server.last();
    QCOMPARE(got.method, QByteArray("POST"));
    QCOMPARE(got.target, QByteArray("/sistema/insertcfgdispositivo"));
    // The two raw strings join into one body without a space between them, as the bytes are
    // compared exactly.
    const QByteArray expected = R"({"descricao":"QRB - Caixa 2","cnpj":"12345678000195","codigo_mm":"MM42",)"
                                R"("token":"0F1E2D3C-4B5A","sistema_op":"Windows","sigla_app":"QRB","chk_ativo":"P"})";
    QCOMPARE(got.body, expected);
    verifyHeaders(got.headers, {{"Content-Type", "application/json"}, {"Authorization", "Bearer cloud-antigo"}});
}

void TestMakerCloud::registrationWithoutClientCode()
{
    CloudHarness h;
    // A null QString must become a JSON null, not an empty text.
    h.state.regClientCode = QString();
    h.state.regCNPJ = QStringLiteral("12ABC34501DE35");   // the letters of an alphanumeric CNPJ stay
    h.answer(Answer::json(200, "{}"));
    QVERIFY(QCoro::waitFor(registerDevice(h.ctx)));
    const auto body = nlohmann::ordered_json::parse(h.server.last().body.toStdString());
    // The key has to be present with the value null: reading a missing key from a const JSON
    // object is not allowed.
    QCOMPARE(body["codigo_mm"], nullptr);
    QCOMPARE(body["cnpj"], "12ABC34501DE35");
}

// Two defaults do not count as errors: a missing or null chk_habilitado is stored as "F", and a
// missing merchant_id as null. In the rows with the result false, both stored values stay
// untouched.
void TestMakerCloud::ifoodConfig_data()
{
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QString>("merchantId");   // "null" when stored as null
    QTest::addColumn<QString>("enabled");      // "unset" when not stored
    QTest::addColumn<QString>("page");         // title of the page opened, "" for none
    // With several entries in cfg the first one is taken, so "m-x" is ignored.
    QTest::newRow("200") << Answer::json(200, R"({"cfg":[{"merchant_id":"m-9","chk_habilitado":"T"},{"merchant_id":"m-x"}]})") << true
                         << "m-9" << "T" << "";
    QTest::newRow("chk_habilitado missing") << Answer::json(200, R"({"cfg":[{"merchant_id":"m-9"}]})") << true << "m-9" << "F" << "";
    QTest::newRow("chk_habilitado null") << Answer::json(200, R"({"cfg":[{"merchant_id":"m-9","chk_habilitado":null}]})") << true
                                         << "m-9" << "F" << "";
    QTest::newRow("merchant_id missing") << Answer::json(200, R"({"cfg":[{"chk_habilitado":"T"}]})") << true << "null" << "T" << "";
    QTest::newRow("empty cfg") << Answer::json(200, R"({"cfg":[]})") << false << "antigo" << "unset"
                               << "Identificação da loja não encontrada";
    // Fails without opening a page, unlike the other failures in this table.
    QTest::newRow("401") << Answer::json(401, R"({"message":"token"})") << false << "antigo" << "unset" << "";
    QTest::newRow("200 not JSON") << Answer::json(200, "<html>") << false << "antigo" << "unset" << "Erro ao buscar dados da loja";
    QTest::newRow("200 without cfg") << Answer::json(200, R"({"ok":true})") << false << "antigo" << "unset"
                                     << "Erro ao buscar dados da loja";
    // A merchant_id of the wrong type is an error, whereas a missing one is accepted.
    QTest::newRow("merchant_id a number") << Answer::json(200, R"({"cfg":[{"merchant_id":9}]})") << false << "antigo" << "unset"
                                          << "Erro ao buscar dados da loja";
    QTest::newRow("refused") << Answer::refused() << false << "antigo" << "unset" << "Erro ao buscar dados da loja";
    QTest::newRow("no answer") << Answer::late() << false << "antigo" << "unset" << "Erro ao buscar dados da loja";
}

void TestMakerCloud::ifoodConfig()
{
    QFETCH(Answer, answer);
    QFETCH(bool, result);
    QFETCH(QString, merchantId);
    QFETCH(QString, enabled);
    QFETCH(QString, page);
    CloudHarness h;
    // An old value, so that "left alone" can be told from "stored as null" in the check below.
    h.state.merchantId = QStringLiteral("antigo");
    h.answer(answer);
    QCOMPARE(QCoro::waitFor(getIfoodConfig(h.ctx)), result);
    QCOMPARE(h.state.merchantId.value_or("null"), merchantId);
    QCOMPARE(h.state.actionEnabled.value_or("unset"), enabled);
    if (page.isEmpty()) {
        QVERIFY(h.navigator.log.isEmpty());
    } else {
        QCOMPARE(h.navigator.log.size(), 1);
        QCOMPARE(h.navigator.log[0].first, "push");
        QCOMPARE(h.navigator.log[0].second.properties["title"].toString(), page);
        // The page for an unknown shop is compared in full. Of the general error page just the
        // title is fixed, and the message may be anything but empty.
        if (page == notFoundPage.properties["title"].toString())
            QCOMPARE(h.navigator.log[0].second, notFoundPage);
        else
            QVERIFY(!h.navigator.log[0].second.properties["message"].toString().isEmpty());
    }
    if (!answer.reachesServer())
        return;
    const auto got = h.server.last();
    QCOMPARE(got.method, QByteArray("GET"));
    QCOMPARE(got.target, QByteArray("/sistema/getifoodcfg?cnpj=12345678000195"));
    // The CNPJ travels in the query alone; the JSON content type is sent even though the body is
    // empty.
    QVERIFY(got.body.isEmpty());
    verifyHeaders(got.headers, {{"Content-Type", "application/json"}, {"Authorization", "Bearer cloud-antigo"}});
}

void TestMakerCloud::cnpjIsFormEncoded()
{
    CloudHarness h;
    // Put in as it is, "&cnpj=1" would become a second parameter and "#x" a fragment that is never
    // sent.
    h.state.clienteCNPJ = QStringLiteral("12.345/0001 95&cnpj=1#x");
    // A 401 suffices, since the request is what is examined, and it opens no page.
    h.answer(Answer::json(401, "{}"));
    QVERIFY(!QCoro::waitFor(getIfoodConfig(h.ctx)));
    const auto got = h.server.last();
    // "/" becomes %2F, the space "+", "&" %26, "=" %3D and "#" %23, while digits and dots stay.
    QCOMPARE(got.target, QByteArray("/sistema/getifoodcfg?cnpj=12.345%2F0001+95%26cnpj%3D1%23x"));
    // Decoding gives back the exact text, so the server sees one parameter with the whole value.
    QCOMPARE(got.queryValue("cnpj"), h.state.clienteCNPJ);
}

QTEST_GUILESS_MAIN(TestMakerCloud)
#include "tst_makercloud.moc"
