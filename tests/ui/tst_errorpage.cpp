// The error page: its texts, the copy button ("Copiado" for 2 s, one copy per 2 s), the
// version line ("Não disponível" before the version is known) and "Tentar Novamente",
// which leaves a new start-up screen as the only page.

#include "support/fakeports.h"
#include "support/screencase.h"
#include "support/startupscreenfakes.h"
#include "ui/errorpagecontroller.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QTest>

using namespace zelmo;

// Opens the error page in a QML harness, finds its controls by object name and compares the texts
// they show, while fakes record what the page copies and what the start-up screen does. init()
// starts the screen case before a test and cleanup() finishes it afterwards. Tests that need
// another device id or version change f->state first and call showError() second, so the page
// opens on the changed values. The retry test also goes through the navigator, because it has to
// tell a new start-up screen from the one shown earlier.
class TestErrorPage : public QObject {
    Q_OBJECT

private:
    struct Fixture : test::ScreenFixture {
        test::FakeClipboard clipboard;
        // The start-up screens shown here stay on their version request.
        test::SilentServer registry;
        // state belongs to the base class, so it is already built when this member takes it.
        test::WatchedMachineId machineId{state};
        Fixture()
        {
            // The context keeps plain pointers to members of this fixture, so they must live as
            // long as a page can use them.
            context.clipboard = &clipboard;
            context.machineId = &machineId;
            state.registryServerUrl = registry.baseUrl();
            state.deviceId = QStringLiteral("0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0");
            state.appVersion = QStringLiteral("1.0.0.7");
        }
    };
    test::ScreenCase<Fixture> f;

    test::QmlHarness &h() { return f.h(); }
    void showError()
    {
        h().showPage(QStringLiteral("ErrorPage"),
                     {{QStringLiteral("title"), QStringLiteral("Servidor local desatualizado")},
                      {QStringLiteral("message"), QStringLiteral("Atualize o servidor local.")}});
        QVERIFY(h().waitForPages());
        QVERIFY(h().isShown(QStringLiteral("copyButton")));
    }
    // Joins the icon's name and the caption, so one comparison such as "content_copy Copiar"
    // covers both.
    QString copyCaption() { return h().texts(QStringLiteral("copyButton")).join(' '); }

private slots:
    void init() { f.start(); }
    void cleanup() { f.finish(); }

    void showsWhatFailedAndTheDevice()
    {
        showError();
        QCOMPARE(h().text(QStringLiteral("errorTitle")), QStringLiteral("Servidor local desatualizado"));
        QCOMPARE(h().text(QStringLiteral("errorMessage")), QStringLiteral("Atualize o servidor local."));
        QCOMPARE(h().text(QStringLiteral("deviceId")), f->state.deviceId);
        QCOMPARE(h().text(QStringLiteral("appVersionText")), QStringLiteral("1.0.0.7"));
        const QStringList card = h().texts(QStringLiteral("deviceCard"));
        QVERIFY(card.contains(QStringLiteral("ID DO DISPOSITIVO")));
        QVERIFY(card.contains(QStringLiteral("VERSÃO DO APP")));
        QVERIFY(h().texts(QStringLiteral("retryButton")).contains(QStringLiteral("Tentar Novamente")));
        QVERIFY(h().isShown(QStringLiteral("makerLogo")));
    }

    void versionLine_data()
    {
        QTest::addColumn<QString>("appVersion");
        QTest::addColumn<QString>("shown");
        QTest::newRow("known") << QStringLiteral("2.3.1.40") << QStringLiteral("2.3.1.40");
        // The null string stands for a version that has not been learned yet; the page must show
        // the placeholder instead of an empty line.
        QTest::newRow("not yet known") << QString() << QStringLiteral("Não disponível");
    }
    void versionLine()
    {
        QFETCH(QString, appVersion);
        QFETCH(QString, shown);
        f->state.appVersion = appVersion;
        showError();
        QCOMPARE(h().text(QStringLiteral("appVersionText")), shown);
    }

    // Real time: the notice lasts the 2 s the user sees.
    void copiesOncePerNotice()
    {
        showError();
        QCOMPARE(copyCaption(), QStringLiteral("content_copy Copiar"));

        QElapsedTimer clock;
        // Started before the click, so the measured time is never shorter than the notice and the
        // 2000 ms check below cannot fail because the clock began late.
        clock.start();
        QVERIFY(h().click(QStringLiteral("copyButton")));
        QCOMPARE(f->clipboard.copies, QStringList{f->state.deviceId});
        QTRY_COMPARE(copyCaption(), QStringLiteral("check Copiado"));

        QVERIFY(h().click(QStringLiteral("copyButton")));   // within the notice: ignored
        QCOMPARE(f->clipboard.copies.size(), 1);

        // Waits until 1700 ms after the clock started, whatever the steps above took: with 150 ms
        // gone it waits 1550. The notice must still be up then.
        QTest::qWait(int(1700 - clock.elapsed()));
        QCOMPARE(copyCaption(), QStringLiteral("check Copiado"));
        QTRY_COMPARE_WITH_TIMEOUT(copyCaption(), QStringLiteral("content_copy Copiar"), 1500);
        QVERIFY(clock.elapsed() >= 2000);

        QVERIFY(h().click(QStringLiteral("copyButton")));
        QCOMPARE(f->clipboard.copies.size(), 2);
    }

    void copiesAnEmptyIdWhenUnknown()
    {
        f->state.deviceId.clear();
        showError();
        QVERIFY(h().click(QStringLiteral("copyButton")));
        // A list with one empty string, not an empty list: the click must still reach the
        // clipboard.
        QCOMPARE(f->clipboard.copies, QStringList{QString()});
    }

    // The notice ends on its own; a page closed meanwhile is simply gone.
    void pageGoneDuringTheNotice()
    {
        showError();
        QVERIFY(h().click(QStringLiteral("copyButton")));
        h().showPage(QStringLiteral("SplashScreenPage"));
        QTRY_VERIFY(!h().findObject(QStringLiteral("ErrorPage")));
        // Stays past the moment the notice would have ended, so anything still due for the closed
        // page gets its chance to run.
        QTest::qWait(int(ErrorPageController::copyNotice.count()) + 200);
        QVERIFY(h().isShown(QStringLiteral("SplashScreenPage")));
    }

    void retryLeavesOnlyANewStartUpScreen()
    {
        h().showPage(QStringLiteral("SplashScreenPage"));
        // A QPointer turns null when its object is destroyed. Both start-up screens have the same
        // name, so this is what tells the old one from the new one further down.
        QPointer<QObject> firstSplash = h().findObject(QStringLiteral("SplashScreenPage"));
        QVERIFY(firstSplash);
        f->context.navigator->push(Page::error(QStringLiteral("Falha"), QStringLiteral("Mensagem")));
        QVERIFY(h().waitForPages());
        QVERIFY(h().isShown(QStringLiteral("retryButton")));
        QVERIFY(!h().isShown(QStringLiteral("SplashScreenPage")));   // covered once the slide ended

        QVERIFY(h().click(QStringLiteral("retryButton")));
        QCOMPARE(h().ui().navigator().pageNames(), QStringList{QStringLiteral("SplashScreenPage")});
        auto *stack = h().findObject(QStringLiteral("pageStack"));
        QTRY_COMPARE(stack->property("depth").toInt(), 1);
        QTRY_VERIFY(!h().findObject(QStringLiteral("ErrorPage")));
        QTRY_VERIFY(firstSplash.isNull());
        QVERIFY(h().isShown(QStringLiteral("SplashScreenPage")));
        // The new screen runs the start-up from its first line.
        QCOMPARE(f->machineId.shownWhileRead, QStringList(2, QStringLiteral("Aguarde...")));
        QTRY_COMPARE(h().text(QStringLiteral("splashMessage")), QStringLiteral("Buscando dados da versão..."));
    }
};

QTEST_MAIN(TestErrorPage)
#include "tst_errorpage.moc"
