// The login screen offscreen: its texts and notices, the keys (Enter moves on, Enter logs in),
// letters refused in "Código", the empty-field warning, one login for a double click, the
// device panel with its copy button, the password gone when the screen goes away, and an
// accessible name on every control of the login and start-up screens.

#include "core/appstate.h"
#include "core/context.h"
#include "core/http.h"
#include "core/pagenames.h"
#include "support/fakeports.h"
#include "support/qmlharness.h"
#include "support/recordingserver.h"

#include <QAccessible>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTest>

using namespace zelmo;
using namespace zelmo::test;

namespace {

const QByteArray loginPath = "/datasnap/rest/TZelmoFood/func_LoginFunc/T";

// Controls of the page whose accessible name is empty, by class and objectName.
QStringList unnamedControls(QQuickItem *root)
{
    QStringList unnamed;
    const QList<QQuickItem *> items = root->findChildren<QQuickItem *>();
    for (QQuickItem *item : items) {
        if (!item->isVisible() || (!item->activeFocusOnTab() && !item->inherits("QQuickAbstractButton")))
            continue;
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(item);
        const QString name = accessible ? accessible->text(QAccessible::Name) : QString();
        if (name.trimmed().isEmpty())
            unnamed << QStringLiteral("%1 \"%2\"").arg(QString::fromLatin1(item->metaObject()->className()), item->objectName());
    }
    return unnamed;
}

} // namespace

class TestLoginPage : public QObject {
    Q_OBJECT

    struct Fixture {
        RecordingServer server;
        AppState state;
        Http http;
        FakeClipboard clipboard;
        Context context{state, http};
        std::unique_ptr<QmlHarness> harness;
        Fixture()
        {
            context.clipboard = &clipboard;
            state.deviceId = QStringLiteral("0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0");
            state.appVersion = QStringLiteral("1.0.0.7");
            state.codigoMM = QStringLiteral("20417");
            state.merchantName = QStringLiteral("Cantina Sabor da Vila");
            state.serverAddress = QStringLiteral("127.0.0.1");
            state.port = QString::number(server.port());
            state.userNameAuth = QStringLiteral("kx");
            state.passwordAuth = QStringLiteral("kx-senha");
            state.registryServerUrl = server.baseUrl();
            state.cloudOnline = true;
            server.route(loginPath, RecordingServer::json(R"([{"cod_func":"1","nome":"Ana Souza","SENHA":"1234"}])"));
            server.route("/getdadosjson/postversaoappcliente", RecordingServer::json("[]"));
            harness = std::make_unique<QmlHarness>(context);
        }
    };
    std::unique_ptr<Fixture> f;

    QmlHarness &h() { return *f->harness; }
    QObject *controller() { return h().findObject(QStringLiteral("LoginPage"))->findChild<QObject *>(); }

    void showLogin()
    {
        h().showPage(pages::login);
        QVERIFY(h().waitForPages());
        QVERIFY(h().isShown(QStringLiteral("loginButton")));
    }
    QQuickItem *field(const QString &name) { return h().find(name + QStringLiteral("Field")); }
    void type(const QString &fieldName, const QString &text)
    {
        QVERIFY(h().click(fieldName + QStringLiteral("Field")));
        QTest::keyClicks(h().window(), text);
    }
    int loginRequests() const
    {
        int count = 0;
        for (const ServerRequest &request : f->server.requests())
            count += request.path == loginPath ? 1 : 0;
        return count;
    }

private slots:
    void init()
    {
        f = std::make_unique<Fixture>();
        QVERIFY(h().loadMain());
    }
    void cleanup()
    {
        if (f)
            QVERIFY2(h().qmlWarnings().isEmpty(), qPrintable(h().qmlWarnings().join('\n')));
        f.reset();
    }

    void notices_data()
    {
        QTest::addColumn<bool>("online");
        QTest::addColumn<bool>("update");
        QTest::newRow("online, up to date") << true << false;
        QTest::newRow("offline, update known") << false << true;
    }
    void notices()
    {
        QFETCH(bool, online);
        QFETCH(bool, update);
        f->state.cloudOnline = online;
        f->state.updateAvailable = update;
        f->state.formatedServerAppVersion = QStringLiteral("1.0.3.6");
        showLogin();
        QCOMPARE(h().isShown(QStringLiteral("offlineNotice")), !online);
        if (!online) {
            QCOMPARE(h().text(QStringLiteral("offlineTitle")), QStringLiteral("SERVIDOR INACESSÍVEL!"));
            QCOMPARE(h().text(QStringLiteral("offlineText")), QStringLiteral("Usando dados local."));
        }
        QCOMPARE(h().isShown(QStringLiteral("updateEntry")), update);
        if (update) {
            QVERIFY(h().texts(QStringLiteral("updateEntry")).contains(QStringLiteral("Clique para atualizar")));
            QCOMPARE(h().text(QStringLiteral("updateVersion")), QStringLiteral("Versão disponível: 1.0.3.6"));
            QSignalSpy pushes(&h().ui().navigator(), &QmlNavigator::pushRequested);
            QVERIFY(h().click(QStringLiteral("updateEntry")));
            QCOMPARE(h().ui().navigator().pageNames().last(), pages::update);
            h().takeQmlWarnings();   // the update screen is not part of this test
        }
        QCOMPARE(h().text(QStringLiteral("appVersion")), QStringLiteral("1.0.0.7"));
        QVERIFY(h().texts(QStringLiteral("loginButton")).contains(QStringLiteral("Acessar")));
    }

    void codeTakesDigitsOnly()
    {
        showLogin();
        type(QStringLiteral("codeInput"), QStringLiteral("1a2-b3 "));
        QCOMPARE(field(QStringLiteral("codeInput"))->property("text").toString(), QStringLiteral("123"));
    }

    void enterMovesOnThenLogsIn()
    {
        showLogin();
        type(QStringLiteral("codeInput"), QStringLiteral("1"));
        h().pressKey(Qt::Key_Return);
        QVERIFY(field(QStringLiteral("passwordInput"))->hasActiveFocus());
        // Enter with no password does nothing.
        h().pressKey(Qt::Key_Return);
        QVERIFY(!controller()->property("loggingIn").toBool());
        QTest::keyClicks(h().window(), QStringLiteral("1234"));
        QCOMPARE(field(QStringLiteral("passwordInput"))->property("displayText").toString(), QStringLiteral("••••"));
        h().pressKey(Qt::Key_Return);
        QVERIFY(controller()->property("loggingIn").toBool());
        QVERIFY(h().isShown(QStringLiteral("loginWave")));
        QTRY_COMPARE(h().ui().navigator().pageNames().last(), pages::mainHome);
        QCOMPARE(loginRequests(), 1);
        QCOMPARE(f->state.operatorName, QStringLiteral("Ana Souza"));
        h().takeQmlWarnings();   // the main screen comes with its own issue
    }

    void emptyFieldsWarn()
    {
        showLogin();
        type(QStringLiteral("passwordInput"), QStringLiteral("1234"));
        QVERIFY(h().click(QStringLiteral("loginButton")));
        QTRY_VERIFY(h().findPopup(QStringLiteral("warningDialog")));
        QCOMPARE(h().text(QStringLiteral("warningMessage")), QStringLiteral("Preencha código e senha!"));
        QCOMPARE(loginRequests(), 0);
    }

    void doubleClickLogsInOnce()
    {
        showLogin();
        type(QStringLiteral("codeInput"), QStringLiteral("1"));
        type(QStringLiteral("passwordInput"), QStringLiteral("1234"));
        QVERIFY(h().click(QStringLiteral("loginButton")));
        QVERIFY(h().click(QStringLiteral("loginButton")));
        QTRY_COMPARE(h().ui().navigator().pageNames().last(), pages::mainHome);
        QTest::qWait(200);
        QCOMPARE(loginRequests(), 1);
        h().takeQmlWarnings();
    }

    void devicePanel()
    {
        showLogin();
        QQuickItem *panel = h().findObject(QStringLiteral("devicePanel")) ? qobject_cast<QQuickItem *>(h().findObject(QStringLiteral("devicePanel"))) : nullptr;
        QVERIFY(panel);
        QVERIFY(panel->y() < 0);
        QVERIFY(h().texts(QStringLiteral("deviceInfoButton")).contains(QStringLiteral("Informações do dispositivo")));
        QVERIFY(h().click(QStringLiteral("deviceInfoButton")));
        QTRY_COMPARE(panel->y(), 0.0);
        QVERIFY(h().texts(QStringLiteral("deviceInfoButton")).contains(QStringLiteral("Ocultar informações")));
        const QStringList shown = h().texts(QStringLiteral("devicePanel"));
        for (const QString &text : {QStringLiteral("20417"), QStringLiteral("Cantina Sabor da Vila"), QStringLiteral("Endereço de acesso"),
                                    QStringLiteral("127.0.0.1"), QStringLiteral("ID do dispositivo"), f->state.deviceId})
            QVERIFY2(shown.contains(text), qPrintable(text));
        QVERIFY(h().click(QStringLiteral("copyDeviceIdButton")));
        QVERIFY(h().click(QStringLiteral("copyDeviceIdButton")));
        QCOMPARE(f->clipboard.copies, QStringList{f->state.deviceId});
        QVERIFY(h().texts(QStringLiteral("copyDeviceIdButton")).contains(QStringLiteral("Copiado")));
        QTRY_VERIFY_WITH_TIMEOUT(h().texts(QStringLiteral("copyDeviceIdButton")).contains(QStringLiteral("Copiar")), 4000);
        QVERIFY(h().click(QStringLiteral("deviceInfoButton")));
        QTRY_VERIFY(panel->y() <= -panel->height());
    }

    void passwordGoneWithTheScreen()
    {
        showLogin();
        type(QStringLiteral("passwordInput"), QStringLiteral("segredo"));
        QPointer<QQuickItem> password = field(QStringLiteral("passwordInput"));
        h().ui().navigator().push(Page::error(QStringLiteral("t"), QStringLiteral("m")));
        QVERIFY(h().waitForPages());
        QVERIFY(!password || password->property("text").toString().isEmpty());
    }

    void everyControlHasAName_data()
    {
        QTest::addColumn<QString>("page");
        QTest::newRow("login") << pages::login;
        QTest::newRow("start-up") << pages::splashScreen;
    }
    void everyControlHasAName()
    {
        QFETCH(QString, page);
        f->state.cloudOnline = false;
        f->state.updateAvailable = true;
        // Nothing answers the start-up screen's requests here: it just shows.
        f->state.registryServerUrl = QStringLiteral("http://127.0.0.1:%1").arg(refusedPort());
        QQuickItem *root = h().showPage(page);
        QVERIFY(root);
        QVERIFY(h().waitForPages());
        if (page == pages::login)
            QVERIFY(h().click(QStringLiteral("deviceInfoButton")));
        const QStringList unnamed = unnamedControls(root);
        QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(u'\n')));
        h().takeQmlWarnings();
    }
};

QTEST_MAIN(TestLoginPage)
#include "tst_loginpage.moc"
