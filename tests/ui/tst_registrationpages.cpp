// The six registration screens offscreen: the device id and its copy button, the name rule
// and the CNPJ field (mask, check digits, the 15th digit refused), the keys (Enter goes on,
// Escape goes back where there is a back), a registration against the sandbox that ends
// on a new start-up screen, a refused registration on RegFailed and its way back to
// RegNotFound, the pending record, and an accessible name on every control.

#include "core/pagenames.h"
#include "core/textforms.h"
#include "support/fakeports.h"
#include "support/machineidfile.h"
#include "support/recordingserver.h"
#include "support/sandboxrun.h"
#include "support/screencase.h"
#include "support/screenreaderwalk.h"
#include "workflow/registration.h"

#include <QColor>
#include <QQuickItem>
#include <QTemporaryDir>
#include <QTest>

using namespace zelmo;
using namespace zelmo::test;

namespace {

// None stands for a number that is still incomplete: no verdict line and sendButton disabled.
// Invalid also disables the button but shows its text, so the two need separate values.
enum class Verdict { None, Valid, Invalid };

// The id the fixture puts into the state, and the value the clipboard and pending-record tests
// expect back unchanged. The sandbox run replaces it with the sandbox's own machine id.
const QString deviceId = QStringLiteral("0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0");

// Each character as one key press with its text, as a keyboard sends it.
void typeKeys(QWindow *window, const QString &keys)
{
    // For ASCII letters and digits the upper-case code is the Qt key code, so 'c' is sent as Key_C
    // while its text stays "c". The events go to the window and from there to the item with active
    // focus, so the field must be focused first.
    for (const QChar c : keys)
        QTest::sendKeyEvent(QTest::Click, window, Qt::Key(c.toUpper().unicode()), QString(c), Qt::NoModifier);
}

} // namespace

// QTest::addColumn and QFETCH carry values through QVariant, which needs the enum declared as a
// metatype. The macro specializes a Qt template and so has to stand at global scope, outside the
// anonymous namespace.
Q_DECLARE_METATYPE(Verdict)

class TestRegistrationPages : public QObject {
    Q_OBJECT

    struct Fixture : ScreenFixture {
        FakeClipboard clipboard;
        FakeLauncher launcher;
        // The context gets pointers to this object's own members, so a fixture has to stay where
        // it was built. The fakes only record: copied texts end up in clipboard.copies and opened
        // links in launcher.urls, which the tests compare.
        Fixture()
        {
            context.clipboard = &clipboard;
            context.launcher = &launcher;
            state.deviceId = deviceId;
            // "Desktop" selects the wider button padding that buttonPadding() checks; that test
            // overrides the value for its other row.
            state.deviceType = QStringLiteral("Desktop");
            state.productPageUrl = QStringLiteral("https://127.0.0.1:1/zelmo-for-ifood");
        }
    };
    // Started by init() and finished by cleanup(), which Qt Test calls around each test function
    // and around each row of a data-driven one, so state set in one row belongs to that row.
    ScreenCase<Fixture> f;

    QmlHarness &h() { return f.h(); }
    // Page names from the bottom of the stack to the top; last() is the page the user sees.
    QStringList pages() { return h().ui().navigator().pageNames(); }

    // Shows the page as the only one and waits until it takes input.
    void show(const QString &name, const QVariantMap &properties = {})
    {
        // A failed QVERIFY in a helper returns from the helper only. The test is marked as failed,
        // but the lines after the call in the test still run.
        h().showPage(name, properties);
        QVERIFY(h().waitForPages());
        QVERIFY2(h().isShown(name), qPrintable(name));
    }
    // Opens the page on top of what is shown, as the flow does.
    void push(const QString &name)
    {
        // Goes through the navigator, so the pages below stay in the list; show() would replace
        // them. Tests that check for a way back need a page underneath.
        f->context.navigator->push(Page{name, {}});
        QVERIFY(h().waitForPages());
        QVERIFY2(h().isShown(name), qPrintable(name));
    }
    // Types into the field the way a person does, key by key.
    void type(const QString &field, const QString &keys)
    {
        QVERIFY(h().click(field));
        // Keys are sent to the window, not to the field, so typing before the focus has arrived
        // would lose the first characters or put them elsewhere.
        QTRY_VERIFY(h().find(field)->hasActiveFocus());
        typeKeys(h().window(), keys);
    }
    // The result of find() is used directly, so the name must belong to an item that exists at
    // this moment.
    bool enabled(const QString &objectName) { return h().find(objectName)->isEnabled(); }
    // An icon is a text too, written as its glyph's name, so a button with an icon reads
    // "content_copy Copiar": icon name first, then the label.
    QString caption(const QString &button) { return h().texts(button).join(' '); }

    // Walks from RegNotFound through the naming page to RegByCnpj and stops with the number typed
    // but not sent, so the caller chooses between the button and Enter. The number may come with
    // or without its mask, but must be valid, as sendButton has to be enabled at the end. Three
    // pages are then on the stack.
    void startRegistrationAt(const QString &cnpj)
    {
        show(pages::regNotFound);
        QVERIFY(h().click(QStringLiteral("registerButton")));
        QVERIFY(h().waitForPages());
        type(QStringLiteral("nameField"), QStringLiteral("Caixa 02"));
        h().pressKey(Qt::Key_Return);
        QVERIFY(h().waitForPages());
        QVERIFY(h().isShown(pages::regByCnpj));
        // The name typed on the page before has been carried over to this one.
        QCOMPARE(h().text(QStringLiteral("deviceNameField")), QStringLiteral("Caixa 02"));
        type(QStringLiteral("cnpjField"), cnpj);
        QVERIFY(enabled(QStringLiteral("sendButton")));
    }

private slots:
    void init() { f.start(); }
    void cleanup() { f.finish(); }

    // Follows the copy button through one full notice: the first click copies and changes the
    // caption, a second click during the notice copies nothing, and once the caption is back a
    // click copies again. The count of recorded copies therefore goes 1, 1, 2.
    void notFoundShowsTheDeviceAndCopiesOncePerNotice()
    {
        show(pages::regNotFound);
        QCOMPARE(h().text(QStringLiteral("notFoundTitle")), QStringLiteral("Dispositivo não cadastrado!"));
        QCOMPARE(h().text(QStringLiteral("deviceIdLabel")), QStringLiteral("ID do dispositivo:"));
        QCOMPARE(h().text(QStringLiteral("deviceId")), deviceId);
        QCOMPARE(caption(QStringLiteral("registerButton")), QStringLiteral("Cadastrar"));
        QVERIFY(h().isShown(QStringLiteral("appLogo")));
        QVERIFY(h().isShown(QStringLiteral("makerLogo")));
        QVERIFY(!h().isShown(QStringLiteral("topBar")));

        QCOMPARE(caption(QStringLiteral("copyButton")), QStringLiteral("content_copy Copiar"));
        QVERIFY(h().click(QStringLiteral("copyButton")));
        QCOMPARE(f->clipboard.copies, QStringList{deviceId});
        QCOMPARE(caption(QStringLiteral("copyButton")), QStringLiteral("check Copiado"));
        QVERIFY(h().click(QStringLiteral("copyButton")));   // within the notice: ignored
        QCOMPARE(f->clipboard.copies.size(), 1);
        // Polls until the notice has run out, so its length is not fixed here; it only has to end
        // within 4 s.
        QTRY_COMPARE_WITH_TIMEOUT(caption(QStringLiteral("copyButton")), QStringLiteral("content_copy Copiar"), 4000);
        QVERIFY(h().click(QStringLiteral("copyButton")));
        QCOMPARE(f->clipboard.copies.size(), 2);
    }

    // A name that may not go on is not always warned about: empty and blank names leave the button
    // disabled in silence, while a forbidden character also shows the warning. No row both
    // proceeds and is warned.
    void nameRule_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("proceeds");
        QTest::addColumn<bool>("warned");
        QTest::newRow("letters and a digit") << "Caixa 2" << true << false;
        QTest::newRow("accents, blanks and a hyphen") << "Balcão São João - 3" << true << false;
        QTest::newRow("capital with accent") << "Ônibus Cozinha" << true << false;
        QTest::newRow("empty") << "" << false << false;
        QTest::newRow("only blanks") << "   " << false << false;
        QTest::newRow("underscore") << "Caixa_2" << false << true;
        QTest::newRow("exclamation mark") << "Caixa!" << false << true;
        QTest::newRow("full stop") << "Caixa.2" << false << true;
        QTest::newRow("at sign") << "caixa@loja" << false << true;
        // The accented letter is allowed, as "Ônibus Cozinha" shows; it is the apostrophe that
        // draws the warning.
        QTest::newRow("apostrophe") << "D'Ávila" << false << true;
    }
    void nameRule()
    {
        QFETCH(QString, name);
        QFETCH(bool, proceeds);
        QFETCH(bool, warned);
        show(pages::regNamingDevice);
        QCOMPARE(h().text(QStringLiteral("topBarTitle")), QStringLiteral("Registrar dispositivo"));
        QCOMPARE(h().text(QStringLiteral("namingHint")),
                 QStringLiteral("Informe um nome para identificação do dispositivo\ne clique em \"Próximo\" para "
                                "continuar."));
        QCOMPARE(h().find(QStringLiteral("nameField"))->property("placeholderText").toString(),
                 QStringLiteral("Nome do dispositivo"));
        QVERIFY(!enabled(QStringLiteral("nextButton")));

        type(QStringLiteral("nameField"), name);
        // The field keeps a forbidden character and warns about it, whereas the CNPJ field drops
        // what does not belong.
        QCOMPARE(h().text(QStringLiteral("nameField")), name);
        QCOMPARE(enabled(QStringLiteral("nextButton")), proceeds);
        QCOMPARE(h().isShown(QStringLiteral("specialCharacterWarning")), warned);
        if (warned)
            QCOMPARE(h().text(QStringLiteral("specialCharacterWarning")),
                     QStringLiteral("Não use caracteres especiais."));

        // Enter goes on only with a name that may be used.
        h().pressKey(Qt::Key_Return);
        QVERIFY(h().waitForPages());
        QCOMPARE(pages().last(), proceeds ? pages::regByCnpj : pages::regNamingDevice);
        // The name is written to the state on going on, not while typing: after a refused name
        // regDescription is still empty.
        QCOMPARE(f->state.regDescription, proceeds ? name.trimmed() : QString());
    }

    // A forbidden character taken out again lets the name go on.
    void warningClearsWhenTheCharacterGoes()
    {
        show(pages::regNamingDevice);
        type(QStringLiteral("nameField"), QStringLiteral("Caixa#"));
        QVERIFY(h().isShown(QStringLiteral("specialCharacterWarning")));
        // Takes out the '#', the last character typed, and leaves "Caixa", which is what the state
        // must hold at the end.
        h().pressKey(Qt::Key_Backspace);
        QVERIFY(!h().isShown(QStringLiteral("specialCharacterWarning")));
        QVERIFY(enabled(QStringLiteral("nextButton")));
        QVERIFY(h().click(QStringLiteral("nextButton")));
        QVERIFY(h().waitForPages());
        QCOMPARE(pages().last(), pages::regByCnpj);
        QCOMPARE(f->state.regDescription, QStringLiteral("Caixa"));
    }

    void cnpjField_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<Verdict>("verdict");

        // The check digits are 81. The first twelve digits weighted 5,4,3,2,9,8,7,6,5,4,3,2 add up
        // to 102; 102 mod 11 is 3, and 11 - 3 = 8. With that 8 added and the weights starting at
        // 6, the sum is 120; 120 mod 11 is 10, and 11 - 10 = 1.
        QTest::newRow("valid") << "11222333000181" << "11.222.333/0001-81" << Verdict::Valid;
        // Points, slash and hyphen typed by hand are not doubled by the ones the mask puts in.
        QTest::newRow("valid, typed with its mask") << "11.444.777/0001-61" << "11.444.777/0001-61" << Verdict::Valid;
        QTest::newRow("wrong first check digit") << "11222333000191" << "11.222.333/0001-91" << Verdict::Invalid;
        QTest::newRow("wrong second check digit") << "11222333000182" << "11.222.333/0001-82" << Verdict::Invalid;
        // This number also fails the arithmetic: the first twelve weights add up to 58, 58 mod 11
        // is 3, and the digit would have to be 8, not 1.
        QTest::newRow("fourteen equal digits") << "11111111111111" << "11.111.111/1111-11" << Verdict::Invalid;
        // One digit short gives no verdict at all, so nobody is told "invalid" while still typing.
        QTest::newRow("thirteen digits") << "1122233300018" << "11.222.333/0001-8" << Verdict::None;
        // The extra 9 is dropped without disturbing the fourteen digits before it, so the verdict
        // stays valid.
        QTest::newRow("a 15th digit is refused") << "112223330001819" << "11.222.333/0001-81" << Verdict::Valid;
        // Only 1, 1 and 2 remain. The first point appears with the third digit, which gives
        // "11.2".
        QTest::newRow("letters are refused") << "ab11c2d" << "11.2" << Verdict::None;
    }
    void cnpjField()
    {
        QFETCH(QString, keys);
        QFETCH(QString, shown);
        QFETCH(Verdict, verdict);
        // Takes the place of the naming page, which would have stored the name before this page
        // opens.
        f->state.regDescription = QStringLiteral("Caixa 02");
        show(pages::regByCnpj);
        QCOMPARE(h().text(QStringLiteral("deviceNameLabel")), QStringLiteral("Nome do dispositivo:"));
        QCOMPARE(h().text(QStringLiteral("deviceNameField")), QStringLiteral("Caixa 02"));
        QVERIFY(!enabled(QStringLiteral("deviceNameField")));
        QCOMPARE(h().text(QStringLiteral("cnpjHint")),
                 QStringLiteral("Informe o CNPJ da loja e clique em \"Enviar Cadastro\", em seguida, acesse o "
                                "sistema KAVRO para ativar o cadastro."));
        QCOMPARE(h().find(QStringLiteral("cnpjField"))->property("placeholderText").toString(),
                 QStringLiteral("00.000.000/0000-00"));
        QVERIFY(!enabled(QStringLiteral("sendButton")));

        type(QStringLiteral("cnpjField"), keys);
        QQuickItem *field = h().find(QStringLiteral("cnpjField"));
        QCOMPARE(field->property("text").toString(), shown);
        // The mask makes the text longer than what was typed: 14 digits become 18 characters. The
        // cursor has to end up behind the last of them, or the next digit would land inside the
        // number.
        QCOMPARE(field->property("cursorPosition").toInt(), int(shown.size()));
        QCOMPARE(h().isShown(QStringLiteral("cnpjVerdict")), verdict != Verdict::None);
        QCOMPARE(enabled(QStringLiteral("sendButton")), verdict == Verdict::Valid);
        const QColor border = field->property("focusColor").value<QColor>();
        switch (verdict) {
        case Verdict::Valid:
            QCOMPARE(h().text(QStringLiteral("cnpjVerdict")), QStringLiteral("CNPJ Válido."));
            QCOMPARE(border, QColor("#1F9D57"));
            break;
        case Verdict::Invalid:
            QCOMPARE(h().text(QStringLiteral("cnpjVerdict")), QStringLiteral("CNPJ Inválido."));
            QCOMPARE(border, QColor("#E3263A"));
            break;
        // The verdict line is hidden here, so only the neutral border colour is left to check.
        case Verdict::None:
            QCOMPARE(border, QColor("#8B939C"));
            break;
        }
    }

    // A digit typed in the middle lands there, and the cursor stays right after it.
    void digitTypedInTheMiddle()
    {
        show(pages::regByCnpj);
        type(QStringLiteral("cnpjField"), QStringLiteral("1122233"));
        QQuickItem *field = h().find(QStringLiteral("cnpjField"));
        // The field shows "11.222.33" and the cursor now stands between the first two digits. The
        // next key goes through typeKeys() because type() would click the field and could move the
        // cursor.
        field->setProperty("cursorPosition", 1);
        typeKeys(h().window(), QStringLiteral("9"));
        // The digits are now 1, 9, 1, 2, 2, 2, 3, 3 and the mask is laid over them afresh.
        // Position 2 is right behind the 9, before the point.
        QCOMPARE(field->property("text").toString(), QStringLiteral("19.122.233"));
        QCOMPARE(field->property("cursorPosition").toInt(), 2);
    }

    // Goes down to RegByCnpj with the keys and back up again. Return and the keypad's Enter are
    // different Qt keys, so each is used for one step; likewise Escape and backButton for the way
    // back.
    void keysGoOnAndBack()
    {
        show(pages::regNotFound);
        h().pressKey(Qt::Key_Escape);   // no way back from here
        QCOMPARE(pages(), QStringList{pages::regNotFound});
        h().pressKey(Qt::Key_Return);
        QVERIFY(h().waitForPages());
        QCOMPARE(pages(), (QStringList{pages::regNotFound, pages::regNamingDevice}));

        type(QStringLiteral("nameField"), QStringLiteral("Caixa 1"));
        h().pressKey(Qt::Key_Enter);
        QVERIFY(h().waitForPages());
        QCOMPARE(pages().last(), pages::regByCnpj);

        h().pressKey(Qt::Key_Escape);
        QVERIFY(h().waitForPages());
        QCOMPARE(pages().last(), pages::regNamingDevice);
        QVERIFY(h().click(QStringLiteral("backButton")));
        QVERIFY(h().waitForPages());
        QCOMPARE(pages(), QStringList{pages::regNotFound});
    }

    // The two restart rows expect the whole stack replaced by the splash screen, the failed row by
    // RegNotFound.
    void enterPressesTheOnlyButton_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QStringList>("after");
        QTest::newRow("success: a new start-up") << pages::regSuccess << QStringList{pages::splashScreen};
        QTest::newRow("pending: a new start-up") << pages::regPreRegistered << QStringList{pages::splashScreen};
        QTest::newRow("failed: the registration again") << pages::regFailed << QStringList{pages::regNotFound};
    }
    void enterPressesTheOnlyButton()
    {
        QFETCH(QString, page);
        QFETCH(QStringList, after);
        // A page underneath gives Escape somewhere to go, so a page that wrongly went back would
        // be noticed.
        show(pages::regNotFound);
        push(page);
        h().pressKey(Qt::Key_Escape);   // none of them has a way back
        QCOMPARE(pages().last(), page);
        h().pressKey(Qt::Key_Return);
        // Compared before waiting: the navigator's list has already changed when the key press
        // returns, and the wait is for the screen to follow.
        QCOMPARE(pages(), after);
        QVERIFY(h().waitForPages());
        QVERIFY(h().isShown(after.last()));
    }

    // The whole pass against the sandbox: the workstation is not registered, gets a name
    // and the shop's CNPJ, is registered pending, and "Reiniciar" leaves a new start-up
    // screen as the only page.
    void registrationEndsOnANewStartUp()
    {
        QTemporaryDir dir;
        sandbox::SandboxOptions options;
        options.unregistered = true;
        options.machineIdFile = writeMachineIdFile(dir.path(), "{5D5D5655-1153-4621-9163-C5D15F5F5C43}");
        // An empty name would mean there is no id file to give to the sandbox, so the test stops
        // before starting it.
        QVERIFY(!options.machineIdFile.isEmpty());
        RunningSandbox sandbox = startSandbox(options);
        QVERIFY(sandbox);
        // The client has to trust the sandbox's certificate authority before the first request
        // goes out.
        QVERIFY(f->http.addTrustedCaFile(sandbox->caFile()));
        AppState &state = f->state;
        state.registryServerUrl = sandbox->baseUrl(sandbox::Sandbox::Registry);
        state.cloudApiUrl = sandbox->baseUrl(sandbox::Sandbox::Cloud);
        state.cloudLoginEmail = sandbox.client().setting(QStringLiteral("cloudLoginEmail"));
        state.cloudLoginPassword = sandbox.client().setting(QStringLiteral("cloudLoginPassword"));
        // Replaces the fixture's id, so that the app registers under the same id the sandbox works
        // with.
        state.deviceId = sandbox->machineId();
        const QString shopCnpj = sandbox->maker.shopCnpj;

        // Typed with its mask, yet the state must end up with the bare digits, which the
        // comparison with regCNPJ below checks.
        startRegistrationAt(cnpjMask(shopCnpj));
        QVERIFY(h().click(QStringLiteral("sendButton")));
        QTRY_VERIFY(h().isShown(pages::regSuccess));
        QVERIFY(h().waitForPages());
        QTRY_VERIFY(!h().findPopup(QStringLiteral("fullScreenLoadingDialog")));
        QCOMPARE(state.regCNPJ, shopCnpj);
        QCOMPARE(state.regToken, state.deviceId);
        // Success is pushed on top and the earlier pages remain until "Reiniciar" clears them.
        QCOMPARE(pages(), (QStringList{pages::regNotFound, pages::regNamingDevice, pages::regByCnpj,
                                       pages::regSuccess}));

        QCOMPARE(h().text(QStringLiteral("successTitle")), QStringLiteral("Seu dispositivo foi pre cadastrado!"));
        QCOMPARE(h().text(QStringLiteral("successMessage")),
                 QStringLiteral("Acesse o sistema KAVRO para realizar a ativação do seu novo dispositivo;\nEm "
                                "seguida clique em \"Reiniciar\" para continuar."));
        QCOMPARE(h().text(QStringLiteral("helpLine")), QStringLiteral("Precisa de ajuda para ativar?  "));
        QVERIFY(h().click(QStringLiteral("helpButton")));
        QCOMPARE(f->launcher.urls, QStringList{state.productPageUrl});
        QVERIFY(h().isShown(QStringLiteral("makerLogo")));

        QVERIFY(h().click(QStringLiteral("restartButton")));
        QCOMPARE(pages(), QStringList{pages::splashScreen});
        // The new start-up runs its sequence from the start: this fixture's preferences keep
        // no pending record, and the registry lists no active workstation for this id yet.
        QTRY_COMPARE_WITH_TIMEOUT(pages(), (QStringList{pages::splashScreen, pages::regNotFound}), 15000);
        // Leaving the navigator's list does not destroy a page at once, so its object is polled
        // for until it is gone.
        QTRY_VERIFY(!h().findObject(pages::regSuccess));
        QTRY_VERIFY(!h().findObject(pages::regByCnpj));
    }

    // The cloud refuses the registration: the waiting cover while it is sent, then
    // RegFailed with the reason, and "Tentar novamente" starts over at RegNotFound alone.
    void refusedRegistrationShowsWhyAndStartsOver()
    {
        RecordingServer cloud;
        cloud.route("/users/login", RecordingServer::json(R"({"token":"cloud-token"})", 201));
        // The answer is held back for 400 ms so that the waiting cover stays up long enough to be
        // seen by the check below.
        cloud.route("/sistema/insertcfgdispositivo",
                    RecordingServer::delayed(RecordingServer::json(R"({"erro":"cnpj"})", 500), 400));
        f->state.cloudApiUrl = cloud.baseUrl();

        startRegistrationAt(QStringLiteral("11222333000181"));
        // Enter in the CNPJ field sends the registration, as sendButton does in the sandbox test.
        h().pressKey(Qt::Key_Return);
        QTRY_VERIFY(h().findPopup(QStringLiteral("fullScreenLoadingDialog")));
        QTRY_VERIFY(h().isShown(pages::regFailed));
        QVERIFY(h().waitForPages());
        QTRY_VERIFY(!h().findPopup(QStringLiteral("fullScreenLoadingDialog")));
        // One login and one registration: the refused request is not sent a second time.
        QCOMPARE(cloud.requests().size(), 2);
        // The number stays in the state even though the cloud refused it.
        QCOMPARE(f->state.regCNPJ, QStringLiteral("11222333000181"));

        QCOMPARE(h().text(QStringLiteral("failedTitle")), QStringLiteral("Não foi possível cadastro do dispositivo"));
        QCOMPARE(h().text(QStringLiteral("failedMessage")), registration::failureMessage());
        QVERIFY(!h().isShown(QStringLiteral("makerLogo")));

        QVERIFY(h().click(QStringLiteral("retryButton")));
        QCOMPARE(pages(), QStringList{pages::regNotFound});
        QVERIFY(h().waitForPages());
        QVERIFY(h().isShown(pages::regNotFound));
    }

    // The expected texts are in the order of the rows on screen: CNPJ, name, device id. The CNPJ
    // is shown as bare digits here, without the mask.
    void pendingRecord_data()
    {
        QTest::addColumn<QString>("cnpj");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("whole record") << "11222333000181" << "QRB - Caixa 02"
                                      << QStringList{"11222333000181", "QRB - Caixa 02", deviceId};
        // A name made of blanks counts as empty and gets the same substitute text as the missing
        // CNPJ.
        QTest::newRow("values left empty")
            << "" << "  " << QStringList{"Não informado", "Não informado", deviceId};
    }
    void pendingRecord()
    {
        QFETCH(QString, cnpj);
        QFETCH(QString, description);
        QFETCH(QStringList, shown);
        f->state.regCNPJ = cnpj;
        f->state.regDescription = description;
        f->state.regToken = deviceId;
        show(pages::regPreRegistered);
        QCOMPARE(h().text(QStringLiteral("preRegisteredTitle")), QStringLiteral("Dispositivo já cadastrado!"));
        QCOMPARE(h().text(QStringLiteral("preRegisteredMessage")),
                 QStringLiteral("Este dispositivo já foi cadastrado e está pendente. É necessário realizar a "
                                "ativação."));
        // The box also holds the rows below, so its heading is looked for among its texts instead
        // of being compared with all of them.
        QVERIFY(h().texts(QStringLiteral("deviceInfoBox")).contains(QStringLiteral("Informações do dispositivo:")));
        QCOMPARE(h().texts(QStringLiteral("cnpjRow")), (QStringList{"CNPJ Loja:", shown[0]}));
        QCOMPARE(h().texts(QStringLiteral("descriptionRow")), (QStringList{"Nome do dispositivo:", shown[1]}));
        QCOMPARE(h().texts(QStringLiteral("tokenRow")), (QStringList{"ID do dispositivo:", shown[2]}));
        QCOMPARE(h().text(QStringLiteral("activateHint")),
                 QStringLiteral("Acesse o sistema KAVRO e faça a ativação do dispositivo. Em seguida clique em "
                                "\"Reiniciar\"."));
        QVERIFY(h().isShown(QStringLiteral("appLogo")));
        QVERIFY(h().isShown(QStringLiteral("makerLogo")));
        QVERIFY(h().click(QStringLiteral("restartButton")));
        QCOMPARE(pages(), QStringList{pages::splashScreen});
    }

    void buttonPadding_data()
    {
        QTest::addColumn<QString>("deviceType");
        QTest::addColumn<int>("padding");
        QTest::newRow("desktop") << "Desktop" << 18;
        QTest::newRow("other") << "Tablet" << 12;
    }
    void buttonPadding()
    {
        QFETCH(QString, deviceType);
        QFETCH(int, padding);
        // Set before the page is shown, in place of the "Desktop" the fixture put there.
        f->state.deviceType = deviceType;
        show(pages::regNotFound);
        QCOMPARE(h().find(QStringLiteral("registerButton"))->property("sidePadding").toInt(), padding);
    }

    // RegFailed has a row of its own because it is opened with its message as a property; the
    // other five pages open without any.
    void everyControlHasAName_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QVariantMap>("properties");
        for (const QString &page : {pages::regNotFound, pages::regNamingDevice, pages::regByCnpj, pages::regSuccess,
                                    pages::regPreRegistered})
            QTest::newRow(qPrintable(page)) << page << QVariantMap();
        QTest::newRow("RegFailed") << pages::regFailed
                                   << QVariantMap{{QStringLiteral("message"), registration::failureMessage()}};
    }
    void everyControlHasAName()
    {
        QFETCH(QString, page);
        QFETCH(QVariantMap, properties);
        show(page, properties);
        const ScreenReaderWalk walk = walkScreen(h().find(page));
        // Without this a walk that found no controls would pass, since both lists below would be
        // empty.
        QVERIFY(walk.controls > 0);
        // On failure the message lists the controls without a name, so the cause can be read from
        // the test log.
        QVERIFY2(walk.nameless.isEmpty(), qPrintable(walk.nameless.join(", ")));
        QVERIFY2(walk.missingIcons.isEmpty(), qPrintable(walk.missingIcons.join(u'\n')));
    }
};

// Supplies main(), which creates the application object and runs the private slots. The moc output
// is included after it because the Q_OBJECT class is declared in this source file and not in a
// header.
QTEST_MAIN(TestRegistrationPages)
#include "tst_registrationpages.moc"
