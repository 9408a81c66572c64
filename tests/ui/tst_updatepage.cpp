// The update screen offscreen against a loopback HTTPS download server: the versions and the
// product page link; the progress bar and "40%" of a download held at 40 %, with the back
// arrow and the back action doing nothing until "Cancelar"; a 404 with the download warning
// and no install question; and the install question answered both ways (the installer
// started and the window closed, or the app left running on this screen).

#include "core/pagenames.h"
#include "support/fakeports.h"
#include "support/recordingserver.h"
#include "support/screencase.h"
#include "ui/networkdownloader.h"

#include <QFile>
#include <QGuiApplication>
#include <QQuickItem>
#include <QTemporaryDir>
#include <QTest>

using namespace zelmo;
using namespace zelmo::test;

namespace {

// Has to match the screen's text exactly, including its spelling; notFoundWarnsAndAsksNothing()
// compares the two as whole strings.
const QString downloadWarning = QStringLiteral(
    "Falha durante o downalod, tente novamente, se o problema persistir entre em contato com o suporte técnico.");

// Makes a body of exactly the asked size. The text grows in steps of 16 bytes and overshoots, then
// is cut: for 100000 it reaches 100002 after 6250 steps and loses the last two. The exact size
// matters, as the percentage in cancelAt40Percent() is worked out from it.
QByteArray installerBody(qsizetype size)
{
    QByteArray body = "MZ";
    while (body.size() < size)
        body += "instalador novo ";
    return body.left(size);
}

// Starts from a JSON answer only to have body and status filled in, then replaces the content type
// with that of a binary file.
ServerResponse installerFile(const QByteArray &body, int status = 200)
{
    ServerResponse r = ServerResponse::json(body, status);
    r.contentType = "application/octet-stream";
    return r;
}

} // namespace

class TestUpdatePage : public QObject {
    Q_OBJECT

    struct Fixture : ScreenFixture {
        // A temporary folder for each fixture, so a file left by one test cannot be mistaken for
        // the download of another.
        QTemporaryDir dir;
        RecordingServer server{RecordingServer::Scheme::Https};
        MemoryRemoteLog remoteLog;
        FakeLauncher launcher;
        // Built from the server's TLS settings, so it has to be declared after the server: members
        // are initialised in the order of their declaration.
        NetworkDownloader downloader{server.trustingTls()};
        // The base class is complete by now, so its context and state can be filled in here. The
        // context gets pointers to members of this same object.
        Fixture()
        {
            context.remoteLog = &remoteLog;
            context.launcher = &launcher;
            context.downloader = &downloader;
            state.appVersion = QStringLiteral("1.0.0.7");
            state.formatedServerAppVersion = QStringLiteral("1.0.3.6");
            state.installerUrl = server.baseUrl() + QStringLiteral("/update/installer.exe");
            state.installerPath = dir.filePath(QStringLiteral("installer.exe"));
            state.productPageUrl = QStringLiteral("https://127.0.0.1:9443/zelmo-for-ifood");
        }
        // The handler keeps its own copy of the response, so the caller's may go out of scope, and
        // each request gets the same answer. Call it before the update button is clicked.
        void serve(const ServerResponse &response)
        {
            server.setHandler([response](const ServerRequest &) { return response; });
        }
    };
    // init() and cleanup() start and finish it around each data row, so no test sees another's
    // pages, log or files.
    ScreenCase<Fixture> f;

    QmlHarness &h() { return f.h(); }
    QStringList pageNames() { return h().ui().navigator().pageNames(); }

    // The update screen opened from the login screen, as a user reaches it.
    void showUpdate()
    {
        // The page underneath is the error page, put there with a placeholder title and message.
        // Closing the update screen must therefore leave exactly that one name in pageNames(),
        // which is how the tests recognise a close.
        h().showPage(pages::error, {{QStringLiteral("title"), QStringLiteral("t")}, {QStringLiteral("message"), QStringLiteral("m")}});
        h().ui().navigator().push(Page{pages::update, {}});
        QVERIFY(h().waitForPages());
        QVERIFY(h().isShown(QStringLiteral("updateButton")));
    }
    // The back arrow, then the back action (Esc).
    void tryBothWaysBack()
    {
        // The result of the click is left unchecked on purpose: whether anything happened is for
        // the caller to judge from pageNames().
        h().click(QStringLiteral("backButton"));
        h().pressKey(Qt::Key_Escape);
        QVERIFY(h().waitForPages());
    }

private slots:
    // The accepted install closes the window. By default Qt would then ask the application to
    // quit, while this program still has a data row to run.
    void initTestCase() { QGuiApplication::setQuitOnLastWindowClosed(false); }
    void init() { f.start(); }
    void cleanup() { f.finish(); }

    void showsVersionsAndTheProductPage()
    {
        showUpdate();
        QCOMPARE(h().text(QStringLiteral("updateTitle")), QStringLiteral("Atualizar Versão"));
        QCOMPARE(h().text(QStringLiteral("currentVersionText")), QStringLiteral("1.0.0.7"));
        QCOMPARE(h().text(QStringLiteral("availableVersionText")), QStringLiteral("1.0.3.6"));
        const QStringList versions = h().texts(QStringLiteral("versions"));
        QVERIFY(versions.contains(QStringLiteral("Versão atual")));
        QVERIFY(versions.contains(QStringLiteral("Versão disponível")));
        QVERIFY(h().texts(QStringLiteral("updateButton")).contains(QStringLiteral("Atualizar")));
        // Nothing has been started yet, so the progress part must be hidden; the download tests
        // look for it afterwards.
        QVERIFY(!h().isShown(QStringLiteral("downloadProgress")));
        const QStringList manual = h().texts(QStringLiteral("manualDownload"));
        for (const QString &text : {QStringLiteral("Problemas para atualizar?"), QStringLiteral("Clique aqui"),
                                    QStringLiteral("para acessar o site e baixar o instalador.")})
            QVERIFY2(manual.contains(text), qPrintable(text));
        QVERIFY(h().click(QStringLiteral("productPageLink")));
        // The launcher is a fake that records the address, so no browser opens. Comparing the
        // whole list also shows that one click opens the page once.
        QCOMPARE(f->launcher.urls, QStringList{f->state.productPageUrl});
        QVERIFY(h().isShown(QStringLiteral("makerLogo")));
        // Nothing runs: the back arrow closes the screen.
        QVERIFY(h().click(QStringLiteral("backButton")));
        QVERIFY(h().waitForPages());
        QCOMPARE(pageNames(), QStringList{pages::error});
    }

    // A question over the screen takes the keyboard and rests the screen's shortcuts:
    // Escape closes the question alone; once it is gone, Escape closes the screen.
    void escapeUnderAQuestionClosesOnlyTheQuestion()
    {
        showUpdate();
        // Asked directly through the context's dialogs, without a download, so only the handling
        // of the keyboard is tested. The returned object is kept to see when the question has been
        // answered.
        auto question = f->context.dialogs->confirm(QStringLiteral("Atualizar"), QStringLiteral("Baixar agora?"));
        QTRY_VERIFY(h().isShown(QStringLiteral("confirmDialog")));
        h().pressKey(Qt::Key_Escape);
        // Being ready means that Escape counted as an answer. The dialog may take a little longer
        // to disappear, and the second Escape has to wait for that, or it could still go to the
        // dialog.
        QTRY_VERIFY(question.isReady());
        QTRY_VERIFY(!h().isShown(QStringLiteral("confirmDialog")));
        QVERIFY(h().waitForPages());
        // The extra parentheses keep the commas of the list from being read as further macro
        // arguments.
        QCOMPARE(pageNames(), (QStringList{pages::error, pages::update}));
        h().pressKey(Qt::Key_Escape);
        QVERIFY(h().waitForPages());
        QCOMPARE(pageNames(), QStringList{pages::error});
    }

    void cancelAt40Percent()
    {
        const QByteArray body = installerBody(100000);
        ServerResponse held = installerFile(body);
        // The body is announced whole but cut off after 40000 of 100000 bytes, which gives the
        // fraction 0.4 and the text 40%. Since the rest never comes, the state holds still for the
        // checks.
        held.bodyLimit = 40000;   // 40 % arrives, then nothing more
        f->serve(held);
        showUpdate();

        QVERIFY(h().click(QStringLiteral("updateButton")));
        // Waits for the text because the bytes arrive in pieces and lower percentages may be shown
        // on the way. After that the value cannot move, so the checks below need no waiting.
        QTRY_COMPARE(h().text(QStringLiteral("progressText")), QStringLiteral("40%"));
        QCOMPARE(h().find(QStringLiteral("progressBar"))->property("value").toReal(), 0.4);
        QCOMPARE(h().text(QStringLiteral("downloadingText")), QStringLiteral("Baixando arquivo, aguarde..."));
        QVERIFY(!h().isShown(QStringLiteral("updateButton")));

        // While downloading, neither the back arrow nor the back action closes the screen.
        tryBothWaysBack();
        // Only the top page is looked at: the update screen has to be still there after both
        // attempts.
        QCOMPARE(pageNames().last(), pages::update);

        QVERIFY(h().texts(QStringLiteral("cancelButton")).contains(QStringLiteral("Cancelar")));
        QVERIFY(h().click(QStringLiteral("cancelButton")));
        QTRY_VERIFY(h().isShown(QStringLiteral("updateButton")));
        QVERIFY(!h().isShown(QStringLiteral("downloadProgress")));
        // A cancel is the user's own wish, so it must not end like a failed download, with a
        // warning, nor like a finished one, with the install question.
        QVERIFY(!h().findPopup(QStringLiteral("warningDialog")));
        QVERIFY(!h().findPopup(QStringLiteral("confirmDialog")));
        QVERIFY(f->remoteLog.lines.contains(QStringLiteral("Download Cancelado")));
        // The 40000 bytes already received must not stay behind under the installer's name, where
        // they could pass for a complete file.
        QVERIFY(!QFile::exists(f->state.installerPath));

        // After the cancel the back action works again.
        h().pressKey(Qt::Key_Escape);
        QVERIFY(h().waitForPages());
        QCOMPARE(pageNames(), QStringList{pages::error});
    }

    void notFoundWarnsAndAsksNothing()
    {
        // The answer has a body of its own, so this also covers an error page being taken for the
        // installer.
        f->serve(ServerResponse::text("Not Found", 404));
        showUpdate();
        QVERIFY(h().click(QStringLiteral("updateButton")));
        QTRY_VERIFY(h().findPopup(QStringLiteral("warningDialog")));
        QCOMPARE(h().text(QStringLiteral("warningMessage")), downloadWarning);
        QVERIFY(h().click(QStringLiteral("warningOk")));
        // The absence of the question is checked only after the warning has been dismissed, in
        // case one were to follow the other.
        QTRY_VERIFY(!h().findPopup(QStringLiteral("warningDialog")));
        QVERIFY(!h().findPopup(QStringLiteral("confirmDialog")));
        // The button is back, so the user can try again without leaving the screen.
        QVERIFY(h().isShown(QStringLiteral("updateButton")));
        QVERIFY(f->launcher.files.isEmpty());
        QVERIFY(f->remoteLog.lines.contains(QStringLiteral("UpdateAPP STATUS CODE = 404")));
    }

    // Both rows run the same complete download and part only at the answer to the question.
    void installQuestion_data()
    {
        QTest::addColumn<bool>("install");
        QTest::newRow("Sim: the installer starts, the app closes") << true;
        QTest::newRow("declined: the app stays on this screen") << false;
    }
    void installQuestion()
    {
        QFETCH(bool, install);
        // Served without a limit, so the download runs to its end, unlike the one held back in
        // cancelAt40Percent().
        const QByteArray body = installerBody(250000);
        f->serve(installerFile(body));
        showUpdate();
        QVERIFY(h().click(QStringLiteral("updateButton")));
        QTRY_VERIFY(h().findPopup(QStringLiteral("confirmDialog")));
        QCOMPARE(h().text(QStringLiteral("confirmTitle")), QStringLiteral("Arquivo baixado com sucesso"));
        QCOMPARE(h().text(QStringLiteral("confirmMessage")), QStringLiteral("Deseja instalar?"));
        QVERIFY(!h().isShown(QStringLiteral("downloadProgress")));
        QFile installer(f->state.installerPath);
        QVERIFY(installer.open(QIODevice::ReadOnly));
        // Read while the question is still open: the file has to be complete and closed for
        // reading by others before the user can agree to start it.
        QCOMPARE(installer.readAll(), body);

        QVERIFY(h().click(install ? QStringLiteral("confirmYes") : QStringLiteral("confirmNo")));
        if (install) {
            // The fake launcher notes the path and starts nothing. The window is expected to close
            // only after this, so the two are awaited one after the other.
            QTRY_COMPARE(f->launcher.files, QStringList{f->state.installerPath});
            QTRY_VERIFY(!h().window()->isVisible());
        } else {
            // Declining must leave no trace but the file: no launch, a visible window and the same
            // page on top, ready for another try.
            QTRY_VERIFY(!h().findPopup(QStringLiteral("confirmDialog")));
            QTest::qWait(1000);   // longer than the pause before the app would close
            QVERIFY(f->launcher.files.isEmpty());
            QVERIFY(h().window()->isVisible());
            QCOMPARE(pageNames().last(), pages::update);
            QVERIFY(h().isShown(QStringLiteral("updateButton")));
        }
    }
};

// Supplies main() with a GUI application, which the screen needs even when it is drawn offscreen.
QTEST_MAIN(TestUpdatePage)
#include "tst_updatepage.moc"
