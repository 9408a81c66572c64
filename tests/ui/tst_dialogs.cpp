// The shared dialogs as a flow sees them through the Dialogs port and as the user closes
// them: a warning closes only by "Entendi"; a confirmation answers true for "Sim", false
// for "Cancelar" and nothing when closed by Escape or a click outside; every way a popup
// goes away ends the flow's wait; the waiting overlays close only when their caller says so.

#include "core/appstate.h"
#include "core/context.h"
#include "core/http.h"
#include "support/fakeports.h"
#include "support/qmlharness.h"
#include "support/startupscreenfakes.h"
#include "ui/dialogrequest.h"

#include <QTest>

using namespace zelmo;

// Both types travel through the data tables below as columns, and QTest::addColumn and QFETCH rely
// on the column type being declared to Qt's meta-type system.
Q_DECLARE_METATYPE(std::optional<bool>)
Q_DECLARE_METATYPE(zelmo::Dialogs::Overlay)

class TestDialogs : public QObject {
    Q_OBJECT

private:
    // The start-up screen behind the dialogs waits on a registry that never answers, so
    // its sequence neither raises dialogs of its own nor leaves the page.
    struct Fixture {
        // The order of these members matters. Each is built from those above it: the state takes
        // its address from the registry, the context refers to state and http, and the harness
        // gets the context. Destruction runs in reverse, so the harness goes before anything it
        // was built on.
        test::SilentServer registry;
        AppState state = withRegistry(registry);
        Http http;
        Context context{state, http};
        test::QmlHarness harness{context};

        // Static, because it runs as a member initializer while the fixture is still being built.
        // The registry's address is thus in the state before the context and the harness are made.
        static AppState withRegistry(const test::SilentServer &registry)
        {
            AppState s;
            s.registryServerUrl = registry.baseUrl();
            return s;
        }
    };
    std::unique_ptr<Fixture> f;

    // A point of the window outside any centred dialog.
    QPointF outside() const { return {12, 12}; }

private slots:
    // Qt Test calls this before each test function and again for each data row, so no row starts
    // with a dialog or overlay left over from the one before.
    void init()
    {
        f = std::make_unique<Fixture>();
        QVERIFY(f->harness.loadMain());
        f->harness.showPage(QStringLiteral("SplashScreenPage"));
    }
    void cleanup()
    {
        // The warnings are read before the reset because the harness that holds them is destroyed
        // with the fixture.
        if (f)
            QVERIFY2(f->harness.qmlWarnings().isEmpty(), qPrintable(f->harness.qmlWarnings().join('\n')));
        f.reset();
    }

    void warningClosesOnlyByItsButton()
    {
        auto &h = f->harness;
        // The task is kept rather than awaited. Waiting for it here would block the test, which
        // itself has to press the button that ends the wait.
        auto task = f->context.dialogs->warning(QStringLiteral("Falha ao gravar o pedido."));
        QTRY_VERIFY(h.isShown(QStringLiteral("warningDialog")));
        QCOMPARE(h.text(QStringLiteral("warningTitle")), QStringLiteral("Atenção"));
        QCOMPARE(h.text(QStringLiteral("warningMessage")), QStringLiteral("Falha ao gravar o pedido."));
        QVERIFY(h.texts(QStringLiteral("warningOk")).contains(QStringLiteral("Entendi")));

        h.pressKey(Qt::Key_Escape);
        h.clickAt(outside());
        // There is no event to wait for when nothing should happen, so a fixed pause gives a wrong
        // close the time to show before the two checks.
        QTest::qWait(300);
        QVERIFY(h.isShown(QStringLiteral("warningDialog")));
        QVERIFY(!task.isReady());

        QVERIFY(h.click(QStringLiteral("warningOk")));
        QTRY_VERIFY(task.isReady());
        QTRY_VERIFY(!h.isShown(QStringLiteral("warningDialog")));
    }

    // closeBy is either the object name of a button to click or one of the markers "escape" and
    // "outside". An empty expected value means closed without an answer, which is distinct from
    // false: "Cancelar" gives false, Escape gives an empty optional.
    void confirmAnswers_data()
    {
        QTest::addColumn<QString>("closeBy");
        QTest::addColumn<std::optional<bool>>("expected");
        QTest::newRow("Sim") << QStringLiteral("confirmYes") << std::optional<bool>(true);
        QTest::newRow("Cancelar") << QStringLiteral("confirmNo") << std::optional<bool>(false);
        QTest::newRow("Escape") << QStringLiteral("escape") << std::optional<bool>();
        QTest::newRow("click outside") << QStringLiteral("outside") << std::optional<bool>();
    }
    void confirmAnswers()
    {
        QFETCH(QString, closeBy);
        QFETCH(std::optional<bool>, expected);
        auto &h = f->harness;
        auto task = f->context.dialogs->confirm(QStringLiteral("Cancelar pedido"),
                                                QStringLiteral("Deseja realmente cancelar este pedido?"));
        QTRY_VERIFY(h.isShown(QStringLiteral("confirmDialog")));
        QCOMPARE(h.text(QStringLiteral("confirmTitle")), QStringLiteral("Cancelar pedido"));
        QCOMPARE(h.text(QStringLiteral("confirmMessage")), QStringLiteral("Deseja realmente cancelar este pedido?"));
        QVERIFY(h.texts(QStringLiteral("confirmYes")).contains(QStringLiteral("Sim")));
        QVERIFY(h.texts(QStringLiteral("confirmNo")).contains(QStringLiteral("Cancelar")));

        if (closeBy == QLatin1String("escape"))
            h.pressKey(Qt::Key_Escape);
        else if (closeBy == QLatin1String("outside"))
            h.clickAt(outside());
        else
            QVERIFY(h.click(closeBy));

        QTRY_VERIFY(task.isReady());
        // The task is already finished here, so waitFor only takes the answer out of it. The move
        // hands the task over, and it must not be used afterwards.
        QCOMPARE(QCoro::waitFor(std::move(task)), expected);
        QTRY_VERIFY(!h.isShown(QStringLiteral("confirmDialog")));
    }

    // A popup destroyed while open (the window went away) must not leave the flow waiting.
    void popupGoneEndsTheWait()
    {
        // Both popups are open at once, so each wait has to end through the loss of its own popup.
        // The destroyed confirmation gives the same empty answer as Escape.
        auto &h = f->harness;
        auto warning = f->context.dialogs->warning(QStringLiteral("Aviso"));
        auto confirm = f->context.dialogs->confirm(QStringLiteral("Título"), QStringLiteral("Pergunta"));
        QTRY_VERIFY(h.isShown(QStringLiteral("warningDialog")));
        QTRY_VERIFY(h.isShown(QStringLiteral("confirmDialog")));
        delete h.findPopup(QStringLiteral("warningDialog"));
        delete h.findPopup(QStringLiteral("confirmDialog"));
        QTRY_VERIFY(warning.isReady());
        QTRY_VERIFY(confirm.isReady());
        QCOMPARE(QCoro::waitFor(std::move(confirm)), std::optional<bool>());
    }

    // The host may answer while the request is being shown, before the flow awaits.
    void answerGivenBeforeTheWaitIsKept()
    {
        QmlDialogs *dialogs = &f->harness.ui().dialogs();
        // Sender and receiver live in the same thread, so the lambda runs inside the signal's
        // emission and the request is answered before confirm() returns.
        QObject::connect(dialogs, &QmlDialogs::confirmRequested, dialogs,
                         [](DialogRequest *request) { request->respond(false); });
        auto task = dialogs->confirm(QStringLiteral("T"), QStringLiteral("M"));
        // A plain QVERIFY is deliberate: the task must be ready at once, without a turn of the
        // event loop.
        QVERIFY(task.isReady());
        QCOMPARE(QCoro::waitFor(std::move(task)), std::optional<bool>(false));

        // The same rule on a bare request, with no popup involved: true is stored first, the later
        // dismiss() leaves it alone, and result() yields true.
        DialogRequest request(QStringLiteral("T"), QStringLiteral("M"));
        request.respond(true);
        request.dismiss();   // only the first answer counts
        QCOMPARE(QCoro::waitFor(request.result()), std::optional<bool>(true));
    }

    // The "block" row has an empty text list, so the text loop checks nothing for it.
    void overlaysCloseOnlyByTheirCaller_data()
    {
        QTest::addColumn<Dialogs::Overlay>("overlay");
        QTest::addColumn<QString>("objectName");
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("loading") << Dialogs::Overlay::Loading << QStringLiteral("loadingDialog")
                                 << QStringList{QStringLiteral("Aguarde..."),
                                                QStringLiteral("Estamos processando sua solicitação")};
        QTest::newRow("full screen") << Dialogs::Overlay::FullScreenLoading << QStringLiteral("fullScreenLoadingDialog")
                                     << QStringList{QStringLiteral("Registrando dispositivo,\nAguarde..."),
                                                    QStringLiteral("Isso pode demorar um pouco.")};
        QTest::newRow("block") << Dialogs::Overlay::Block << QStringLiteral("blockScreenDialog") << QStringList{};
    }
    void overlaysCloseOnlyByTheirCaller()
    {
        QFETCH(Dialogs::Overlay, overlay);
        QFETCH(QString, objectName);
        QFETCH(QStringList, texts);
        auto &h = f->harness;
        f->context.dialogs->openOverlay(overlay);
        QTRY_VERIFY(h.findObject(objectName));
        QObject *popup = h.findObject(objectName);
        // A popup reports "opened" only once its enter transition is over, so the input below
        // meets a fully open overlay.
        QTRY_VERIFY(popup->property("opened").toBool());
        for (const QString &text : texts)
            QVERIFY2(h.texts(objectName).contains(text), qPrintable(text));

        h.pressKey(Qt::Key_Escape);
        h.clickAt(outside());
        QTest::qWait(300);
        QVERIFY(popup->property("opened").toBool());

        f->context.dialogs->closeOverlay();
        QTRY_VERIFY(!h.findObject(objectName));
        QCOMPARE(f->harness.ui().dialogs().overlayCount(), 0);
    }

    // A click on the page behind the block overlay does not reach it.
    void blockOverlaySwallowsInput()
    {
        auto &h = f->harness;
        h.showPage(QStringLiteral("ErrorPage"), {{QStringLiteral("title"), QStringLiteral("T")},
                                                 {QStringLiteral("message"), QStringLiteral("M")}});
        QVERIFY(h.waitForPages());
        QVERIFY(h.isShown(QStringLiteral("retryButton")));
        f->context.dialogs->openOverlay(Dialogs::Overlay::Block);
        QTRY_VERIFY(h.findObject(QStringLiteral("blockScreenDialog")));
        // click() reports success here although the page stays put, so its result proves nothing
        // about the button. The page list does: a click that got through would leave
        // "SplashScreenPage" in it, as at the end of this test.
        QVERIFY(h.click(QStringLiteral("retryButton")));
        QTest::qWait(100);
        QCOMPARE(h.ui().navigator().pageNames(), QStringList{QStringLiteral("ErrorPage")});
        f->context.dialogs->closeOverlay();
        QTRY_VERIFY(!h.findObject(QStringLiteral("blockScreenDialog")));
        QVERIFY(h.click(QStringLiteral("retryButton")));   // the same click now works
        QCOMPARE(h.ui().navigator().pageNames(), QStringList{QStringLiteral("SplashScreenPage")});
    }

    // Closing takes the most recent overlay first.
    void closeTakesTheTopOverlay()
    {
        // Overlays behave as a stack: with Loading then Block open, the first close removes Block
        // and leaves Loading, the second removes Loading, and a third keeps the count at 0 rather
        // than taking it below.
        auto &h = f->harness;
        f->context.dialogs->openOverlay(Dialogs::Overlay::Loading);
        f->context.dialogs->openOverlay(Dialogs::Overlay::Block);
        QTRY_VERIFY(h.findObject(QStringLiteral("blockScreenDialog")));
        f->context.dialogs->closeOverlay();
        QTRY_VERIFY(!h.findObject(QStringLiteral("blockScreenDialog")));
        QVERIFY(h.findObject(QStringLiteral("loadingDialog")));
        f->context.dialogs->closeOverlay();
        QTRY_VERIFY(!h.findObject(QStringLiteral("loadingDialog")));
        f->context.dialogs->closeOverlay();   // nothing open: nothing happens
        QCOMPARE(h.ui().dialogs().overlayCount(), 0);
    }
};

// Without a window (a headless run) nobody can answer: the flow goes on at once.
class TestHeadlessDialogs : public QObject {
    Q_OBJECT
private slots:
    // Nothing is connected to this object, so no one could ever end a wait. If either call did
    // wait, waitFor would not return and the test would hang instead of failing a comparison.
    void noHostMeansNoWait()
    {
        QmlDialogs dialogs(nullptr);
        QCoro::waitFor(dialogs.warning(QStringLiteral("sem janela")));
        QCOMPARE(QCoro::waitFor(dialogs.confirm(QStringLiteral("T"), QStringLiteral("M"))), std::optional<bool>());
    }
};

// Two test classes share one executable, hence a main of its own in place of QTEST_MAIN. The
// single application object is created first and outlives both, and each test object is destroyed
// at the end of its block, before the next one runs.
int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    int status = 0;
    {
        TestDialogs t;
        // qExec returns the number of failed tests, and OR-ing keeps the status non-zero if either
        // class fails. It is not a total: 1 and 2 give 3, but 1 and 1 give 1.
        status |= QTest::qExec(&t, argc, argv);
    }
    {
        TestHeadlessDialogs t;
        status |= QTest::qExec(&t, argc, argv);
    }
    return status;
}

#include "tst_dialogs.moc"
