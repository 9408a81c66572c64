// The login screen offscreen: its texts and notices, the keys (Enter moves on, Enter logs in),
// letters refused in "Código", the empty-field warning, one login for a double click, the
// device panel with its copy button, and the password gone when the screen goes away.

#include "core/pagenames.h"
#include "localserver/loginfunc.h"
#include "support/fakeports.h"
#include "support/recordingserver.h"
#include "support/sandboxshop.h"
#include "support/screencase.h"

#include <QFileInfo>
#include <QFontMetricsF>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTest>

using namespace zelmo;
using namespace zelmo::test;

namespace {

// Drives the login screen with clicks and key presses against a recording server that plays both
// the local server and the registry. The tests follow a login from the two inputs through the
// request to the navigator's push of the main screen, and check what must stop it on the way. A
// signal spy records the pushes, so a test can see which page was asked for even when its screen
// cannot be loaded. State and window size are set before showLogin(), since the page is opened on
// them. One test drops this set-up and logs in at the sandbox shop instead.
const QByteArray loginPath = "/datasnap/rest/TZelmoFood/func_LoginFunc/T";

} // namespace

class TestLoginPage : public QObject {
    Q_OBJECT

    struct Fixture : ScreenFixture {
        RecordingServer server;
        FakeClipboard clipboard;
        Fixture()
        {
            context.clipboard = &clipboard;
            state.deviceId = QStringLiteral("0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0");
            state.appVersion = QStringLiteral("1.0.0.7");
            state.codigoMM = QStringLiteral("20417");
            state.merchantName = QStringLiteral("Cantina Sabor da Vila");
            state.serverAddress = QStringLiteral("127.0.0.1");
            // Host and port lead to the recording server, whose port is known only once it is
            // running, so it must be a member built before this constructor body.
            state.port = QString::number(server.port());
            state.userNameAuth = QStringLiteral("kx");
            state.passwordAuth = QStringLiteral("kx-senha");
            state.registryServerUrl = server.baseUrl();
            state.cloudOnline = true;
            // The one operator the server knows. "nome" is what ends up as state.operatorName
            // after a login.
            server.route(loginPath, RecordingServer::json(R"([{"cod_func":"1","nome":"Ana Souza","SENHA":"1234"}])"));
            server.route("/getdadosjson/postversaoappcliente", RecordingServer::json("[]"));
        }
    };
    ScreenCase<Fixture> f;
    // Watches the navigator of the window that f owns, so it is made after f.start() and dropped
    // before f.finish().
    std::unique_ptr<QSignalSpy> pushes;   // the navigator's push requests since the window was made

    QmlHarness &h() { return f.h(); }
    // Pages asked for on top of the stack, by name, whether or not their screen exists yet.
    QStringList pushed() const
    {
        QStringList names;
        // The second argument of the push signal is the page's URL; its file name without folder
        // or extension is compared with the page names.
        for (const QList<QVariant> &request : *pushes)
            names << QFileInfo(request.at(1).toUrl().path()).baseName();
        return names;
    }
    // Takes the first QObject found below the page as its controller. The tests read "loggingIn"
    // from it, so a new child placed ahead of it in the page would break them.
    QObject *controller() { return h().findObject(QStringLiteral("LoginPage"))->findChild<QObject *>(); }

    void showLogin()
    {
        h().showPage(pages::login);
        QVERIFY(h().waitForPages());
        QVERIFY(h().isShown(QStringLiteral("loginButton")));
    }
    // The part name plus "Field" gives the object name: "codeInput" finds "codeInputField".
    QQuickItem *field(const QString &name) { return h().find(name + QStringLiteral("Field")); }
    void type(const QString &fieldName, const QString &text)
    {
        QVERIFY(h().click(fieldName + QStringLiteral("Field")));
        h().typeText(text);
    }
    // Filters by path, because the same server also stands in for the registry and may receive
    // other requests.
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
        f.start();
        // Connected before a test shows its first page, so the list starts empty and covers the
        // whole test.
        pushes = std::make_unique<QSignalSpy>(&h().ui().navigator(), &QmlNavigator::pushRequested);
    }
    void cleanup()
    {
        // The spy goes first, while the navigator it listens to still exists.
        pushes.reset();
        f.finish();
    }

    void notices_data()
    {
        QTest::addColumn<bool>("online");
        QTest::addColumn<bool>("update");
        // The two rows set both flags in opposite ways, so each notice is checked once shown and
        // once hidden.
        QTest::newRow("online, up to date") << true << false;
        QTest::newRow("offline, update known") << false << true;
    }
    void notices()
    {
        QFETCH(bool, online);
        QFETCH(bool, update);
        f->state.cloudOnline = online;
        f->state.updateAvailable = update;
        // Set in both rows; without a known update the entry that would show it stays hidden.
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
            QVERIFY(h().click(QStringLiteral("updateEntry")));
            // The navigator lists the new page right after the click, so this needs no waiting.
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
        // Enter in the code field moves the focus, so the password can be typed without a click.
        QVERIFY(field(QStringLiteral("passwordInput"))->hasActiveFocus());
        // Enter with no password does nothing.
        h().pressKey(Qt::Key_Return);
        QVERIFY(!controller()->property("loggingIn").toBool());
        h().typeText(QStringLiteral("1234"));
        // What the field's text input shows.
        const QObject *shownText = field(QStringLiteral("passwordInput"))->property("inputItem").value<QObject *>();
        QVERIFY(shownText);
        QCOMPARE(shownText->property("displayText").toString(), QStringLiteral("••••"));
        h().pressKey(Qt::Key_Return);
        // Read directly after the key press, while the answer is still to come; once the main
        // screen has been pushed, the flag must be down again.
        QVERIFY(controller()->property("loggingIn").toBool());
        QVERIFY(h().isShown(QStringLiteral("loginWave")));
        QTRY_COMPARE(pushed(), QStringList{pages::mainHome});
        QCOMPARE(loginRequests(), 1);
        QCOMPARE(f->state.operatorName, QStringLiteral("Ana Souza"));
        QVERIFY(!controller()->property("loggingIn").toBool());
        h().takeQmlWarnings();   // until the main screen exists, its page is not found
    }

    // The local server knows no such operator: its warning, and the inputs keep their texts.
    void refusedLoginKeepsTheTexts()
    {
        // An empty list is the server's answer for a code and password that match no operator.
        f->server.enqueue(RecordingServer::json("[]"));   // the next request is the login
        showLogin();
        type(QStringLiteral("codeInput"), QStringLiteral("7"));
        type(QStringLiteral("passwordInput"), QStringLiteral("9999"));
        QVERIFY(h().click(QStringLiteral("loginButton")));
        QTRY_VERIFY(h().findPopup(QStringLiteral("warningDialog")));
        QCOMPARE(h().text(QStringLiteral("warningMessage")), loginWrongCredentialsMessage);
        QVERIFY(h().click(QStringLiteral("warningOk")));
        QTRY_VERIFY(!controller()->property("loggingIn").toBool());
        QCOMPARE(field(QStringLiteral("codeInput"))->property("text").toString(), QStringLiteral("7"));
        // Both texts are kept, so the operator can correct one of them without typing the other
        // again.
        QCOMPARE(field(QStringLiteral("passwordInput"))->property("text").toString(), QStringLiteral("9999"));
        QVERIFY(pushed().isEmpty());
    }

    void layoutFollowsTheWindowWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<qreal>("margin");
        QTest::addColumn<qreal>("logoBox");
        // The layout switches at 1200 pixels, so the two rows sit directly on either side of that
        // limit.
        QTest::newRow("1200 wide") << 1200 << 50.0 << 110.0;
        QTest::newRow("1199 wide") << 1199 << 20.0 << 90.0;
    }
    void layoutFollowsTheWindowWidth()
    {
        QFETCH(int, width);
        QFETCH(qreal, margin);
        QFETCH(qreal, logoBox);
        // Resized before the page is shown, so the login screen opens at the width under test.
        h().window()->resize(width, 720);
        showLogin();
        QQuickItem *left = h().find(QStringLiteral("loginLeftArea"));
        // The left area takes 65 % of the width, rounded to whole pixels: 1200 gives 780, and 1199
        // gives 779.35, so 779.
        QTRY_COMPARE(left->width(), qreal(qRound(width * 0.65)));
        QCOMPARE(left->height(), 720.0);
        QQuickItem *form = h().find(QStringLiteral("loginForm"));
        const QQuickItem *input = field(QStringLiteral("codeInput"));
        // Measures the gap on the left in the form's own coordinates. The next line does the same
        // on the right, from the input's right edge to the form's width, and the two must be
        // equal.
        QCOMPARE(input->mapToItem(form, QPointF(0, 0)).x(), margin);
        QCOMPARE(form->width() - input->mapToItem(form, QPointF(input->width(), 0)).x(), margin);
        QCOMPARE(h().find(QStringLiteral("makerLogoBox"))->width(), logoBox);
        QCOMPARE(h().find(QStringLiteral("makerLogoBox"))->height(), 50.0);
    }

    void clickOutsideTheInputsDropsTheFocus()
    {
        showLogin();
        type(QStringLiteral("codeInput"), QStringLiteral("12"));
        QVERIFY(field(QStringLiteral("codeInput"))->hasActiveFocus());
        QVERIFY(h().click(QStringLiteral("loginLeftArea")));
        QVERIFY(!field(QStringLiteral("codeInput"))->hasActiveFocus());
        QVERIFY(!field(QStringLiteral("passwordInput"))->hasActiveFocus());
        // Losing the focus must not clear what was typed.
        QCOMPARE(field(QStringLiteral("codeInput"))->property("text").toString(), QStringLiteral("12"));
    }

    void emptyFieldsWarn()
    {
        showLogin();
        // Fills in just the password: one empty field is enough for the warning, and no request
        // may go out.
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
        // Clicked again without waiting for the first login, so the screen itself has to ignore
        // it.
        QVERIFY(h().click(QStringLiteral("loginButton")));
        QTRY_COMPARE(pushed(), QStringList{pages::mainHome});
        // The waiting comparison above stops at its first match. This pause gives a second login
        // time to show up before the counts are read again.
        QTest::qWait(200);
        QCOMPARE(loginRequests(), 1);
        QCOMPARE(pushed(), QStringList{pages::mainHome});
        h().takeQmlWarnings();
    }

    void devicePanel()
    {
        showLogin();
        // Made the first time it is asked for, above the top edge, and slid in from there.
        QVERIFY(!h().findObject(QStringLiteral("devicePanel")));
        QVERIFY(h().texts(QStringLiteral("deviceInfoButton")).contains(QStringLiteral("Informações do dispositivo")));
        QVERIFY(h().click(QStringLiteral("deviceInfoButton")));
        auto *panel = qobject_cast<QQuickItem *>(h().findObject(QStringLiteral("devicePanel")));
        QVERIFY(panel);
        // Read straight after the click: a negative y means that the panel is still on its way
        // down from above the top edge.
        QVERIFY2(panel->y() < 0, "the panel jumped in instead of sliding");
        QTRY_COMPARE(panel->y(), 0.0);
        QVERIFY(h().texts(QStringLiteral("deviceInfoButton")).contains(QStringLiteral("Ocultar informações")));
        const QStringList shown = h().texts(QStringLiteral("devicePanel"));
        for (const QString &text : {QStringLiteral("20417"), QStringLiteral("Cantina Sabor da Vila"), QStringLiteral("Endereço de acesso"),
                                    QStringLiteral("127.0.0.1"), QStringLiteral("ID do dispositivo"), f->state.deviceId})
            QVERIFY2(shown.contains(text), qPrintable(text));
        QVERIFY(h().click(QStringLiteral("copyDeviceIdButton")));
        // The second click falls within the "Copiado" notice, so one copy is expected in total.
        QVERIFY(h().click(QStringLiteral("copyDeviceIdButton")));
        QCOMPARE(f->clipboard.copies, QStringList{f->state.deviceId});
        QVERIFY(h().texts(QStringLiteral("copyDeviceIdButton")).contains(QStringLiteral("Copiado")));
        QTRY_VERIFY_WITH_TIMEOUT(h().texts(QStringLiteral("copyDeviceIdButton")).contains(QStringLiteral("Copiar")), 4000);
        QVERIFY(h().click(QStringLiteral("deviceInfoButton")));
        // Closed means moved up by at least its full height, so that no part of it is left in the
        // window.
        QTRY_VERIFY(panel->y() <= -panel->height());
    }

    // The device id is copied and compared character by character: it reads in one piece on
    // one line, smaller where the panel is narrow, or else in two even halves.
    void deviceIdReadsWhole_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("id");
        QTest::addColumn<int>("lines");
        // The ids are 36, 32 and 64 characters long. Only the 64 characters in the 800 pixel
        // window are expected to need a second line.
        const QString guid = QStringLiteral("0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0");
        const QString machineId = QStringLiteral("3d1219c7c4c5404aaa1f6d2a48adfda4");
        const QString longId = machineId + machineId;
        QTest::newRow("GUID, 1280 wide") << 1280 << guid << 1;
        QTest::newRow("GUID, 800 wide") << 800 << guid << 1;
        QTest::newRow("machine id, 800 wide") << 800 << machineId << 1;
        QTest::newRow("long id, 1280 wide") << 1280 << longId << 1;
        QTest::newRow("long id, 800 wide") << 800 << longId << 2;
    }
    void deviceIdReadsWhole()
    {
        QFETCH(int, width);
        QFETCH(QString, id);
        QFETCH(int, lines);
        f->state.deviceId = id;
        h().window()->resize(width, 700);
        showLogin();
        QVERIFY(h().click(QStringLiteral("deviceInfoButton")));
        QQuickItem *value = nullptr;   // shown once the panel has slid in
        // Looks the value up again on each try and keeps the pointer once it is found; the extra
        // parentheses mark the assignment as intended.
        QTRY_VERIFY((value = h().find(QStringLiteral("deviceIdInfoValue"))));
        QCOMPARE(value->property("text").toString(), id);
        QTRY_COMPARE(value->property("lineCount").toInt(), lines);
        const QFont font = value->property("font").value<QFont>();
        // The text may shrink to stay on one line, but not below 12 pixels.
        QVERIFY2(font.pixelSize() >= 12, qPrintable(QString::number(font.pixelSize())));
        // Nothing runs past the room the row leaves it.
        const qreal room = value->parentItem()->width();
        // The half pixel allows for rounding in the measured text width.
        QVERIFY2(value->property("contentWidth").toReal() <= room + 0.5,
                 qPrintable(QStringLiteral("%1 > %2").arg(value->property("contentWidth").toReal()).arg(room)));
        if (lines == 2) {
            // Each line holds the first half's characters and no more.
            const QFontMetricsF metrics(font);
            // Rounds up, so an id of odd length has the longer part on the first line. For 64
            // characters this gives 32.
            const qsizetype half = (id.size() + 1) / 2;
            // With 32 characters fitting and 33 not fitting, the line must break exactly in the
            // middle.
            QVERIFY(metrics.horizontalAdvance(id.left(half)) <= value->width());
            QVERIFY(metrics.horizontalAdvance(id.left(half + 1)) > value->width());
        }
    }

    // The operator the README and the sandbox's ready lines name gets in at the sandbox's
    // local server.
    void sandboxOperatorGetsIn()
    {
        // Gives up the usual window and its spy, spy first, before the sandbox brings its own.
        pushes.reset();
        f.drop();
        SandboxShop shop;
        QString error;
        QVERIFY2(shop.start(&error), qPrintable(error));
        // Declared after the shop whose context it uses, so it is destroyed before the shop.
        QmlHarness harness(shop.ctx);
        // Hides the member of the same name. pushed() would still read the member, so the page
        // name is worked out by hand below.
        QSignalSpy pushes(&harness.ui().navigator(), &QmlNavigator::pushRequested);
        QVERIFY(harness.loadMain());
        harness.showPage(pages::login);
        QVERIFY(harness.waitForPages());
        QVERIFY(harness.click(QStringLiteral("codeInputField")));
        harness.typeText(QStringLiteral("1"));
        // Enter moves on to the password field, so the next text needs no click.
        harness.pressKey(Qt::Key_Return);
        harness.typeText(QStringLiteral("1234"));
        harness.pressKey(Qt::Key_Return);
        QTRY_COMPARE(pushes.size(), 1);
        QCOMPARE(QFileInfo(pushes.first().at(1).toUrl().path()).baseName(), pages::mainHome);
        // The name comes from the sandbox's own local server, not from the fixture's canned
        // answer.
        QCOMPARE(shop.state.operatorName, QStringLiteral("Ana Souza"));
        QVERIFY(!harness.findPopup(QStringLiteral("warningDialog")));
    }

    void passwordGoneWithTheScreen()
    {
        showLogin();
        type(QStringLiteral("passwordInput"), QStringLiteral("segredo"));
        // The page may be destroyed or kept below the new one. The QPointer is null in the first
        // case, and in the second the field must be empty; the last check accepts either.
        QPointer<QQuickItem> password = field(QStringLiteral("passwordInput"));
        h().ui().navigator().push(Page::error(QStringLiteral("t"), QStringLiteral("m")));
        QVERIFY(h().waitForPages());
        QVERIFY(!password || password->property("text").toString().isEmpty());
    }
};

QTEST_MAIN(TestLoginPage)
#include "tst_loginpage.moc"
