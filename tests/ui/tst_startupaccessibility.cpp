// A screen reader's walk over the start-up, login and update screens in each of their
// states: every control has a name (its caption, or what an icon-only button does), and
// every text a person reads reaches the reader as static text.

#include "core/appstate.h"
#include "core/context.h"
#include "core/http.h"
#include "core/pagenames.h"
#include "support/screenreaderwalk.h"
#include "support/fakeports.h"
#include "support/qmlharness.h"
#include "support/recordingserver.h"
#include "support/startupscreenfakes.h"
#include "ui/networkdownloader.h"

#include <QAccessible>
#include <QDir>
#include <QFile>
#include <QTest>

using namespace zelmo;
using namespace zelmo::test;

namespace {

// What to do on a screen before the walk.
enum class Scene { StartUp, Login, LoginPanelOpen, Update, UpdateDownloading };

} // namespace

// Needed for the Scene column of the data table. It stands outside the unnamed namespace because
// the macro has to be used at global scope; the enum is still visible here.
Q_DECLARE_METATYPE(Scene)

class TestStartupAccessibility : public QObject {
    Q_OBJECT

private slots:
    // Each row pairs a page with the state it is put in before the walk. The start-up row names no
    // control that must be there, so it rests on the walk alone.
    void walk_data()
    {
        QTest::addColumn<Scene>("scene");
        QTest::addColumn<QString>("page");
        QTest::addColumn<QStringList>("mustName");   // controls that must be there, by objectName
        QTest::newRow("start-up") << Scene::StartUp << pages::splashScreen << QStringList{};
        QTest::newRow("login, offline, update known")
            << Scene::Login << pages::login
            << QStringList{QStringLiteral("codeInputField"), QStringLiteral("passwordInputField"), QStringLiteral("passwordInputToggle"),
                           QStringLiteral("loginButton"), QStringLiteral("updateEntry"), QStringLiteral("deviceInfoButton")};
        QTest::newRow("login, device panel open") << Scene::LoginPanelOpen << pages::login
                                                  << QStringList{QStringLiteral("copyDeviceIdButton")};
        QTest::newRow("update") << Scene::Update << pages::update
                                << QStringList{QStringLiteral("backButton"), QStringLiteral("updateButton"),
                                               QStringLiteral("productPageLink")};
        QTest::newRow("update, downloading") << Scene::UpdateDownloading << pages::update
                                             << QStringList{QStringLiteral("cancelButton"), QStringLiteral("progressBar")};
    }
    void walk()
    {
        QFETCH(Scene, scene);
        QFETCH(QString, page);
        QFETCH(QStringList, mustName);

        // The locals are destroyed in reverse order, so the harness declared last goes first,
        // while the context, the downloader and the servers it works with still exist. Keep that
        // order when adding one.
        RecordingServer downloads{RecordingServer::Scheme::Https};
        ServerResponse held = ServerResponse::json(QByteArray(100000, 'x'));
        // Of the 100000 bytes only 30000 are sent, so the download stands still at 30 % and the
        // screen keeps its cancel button and progress bar for as long as the walk takes.
        held.bodyLimit = 30000;   // the download stays running
        downloads.setHandler([held](const ServerRequest &) { return held; });
        SilentServer registry;
        AppState state;
        Http http;
        FakeClipboard clipboard;
        // Takes its TLS settings from the download server, which makes it accept that server's
        // certificate; hence it comes after the server.
        NetworkDownloader downloader{downloads.trustingTls()};
        Context context{state, http};
        context.clipboard = &clipboard;
        context.downloader = &downloader;
        state.registryServerUrl = registry.baseUrl();   // the start-up screen stays as it is
        // Offline together with a known update gives the login screen the extra entry that the
        // login row looks for. The values that follow fill texts which would otherwise be empty
        // and leave the walk less to read.
        state.cloudOnline = false;
        state.updateAvailable = true;
        state.formatedServerAppVersion = QStringLiteral("1.0.3.6");
        state.appVersion = QStringLiteral("1.0.0.7");
        state.deviceId = QStringLiteral("0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0");
        state.codigoMM = QStringLiteral("20417");
        state.merchantName = QStringLiteral("Cantina Sabor da Vila");
        state.serverAddress = QStringLiteral("127.0.0.1");
        state.installerUrl = downloads.baseUrl() + QStringLiteral("/update/installer.exe");
        state.installerPath = QDir::temp().filePath(QStringLiteral("zelmo-a11y-installer.exe"));
        QmlHarness harness(context);
        QVERIFY(harness.loadMain());
        // The page is shown directly, without the navigation that leads to it in the app, and its
        // root item is where the walk starts.
        QQuickItem *root = harness.showPage(page);
        QVERIFY(root);
        QVERIFY(harness.waitForPages());
        if (scene == Scene::LoginPanelOpen) {
            QVERIFY(harness.click(QStringLiteral("deviceInfoButton")));
            auto *panel = qobject_cast<QQuickItem *>(harness.findObject(QStringLiteral("devicePanel")));
            QVERIFY(panel);
            // The panel slides in, and y reaches 0 when it is fully open. A walk begun earlier
            // would meet it halfway through the movement.
            QTRY_COMPARE(panel->y(), 0.0);
        }
        if (scene == Scene::UpdateDownloading) {
            QVERIFY(harness.click(QStringLiteral("updateButton")));
            // The cancel button shows that the download has begun, so the walk sees the
            // downloading state and not the one before it.
            QTRY_VERIFY(harness.isShown(QStringLiteral("cancelButton")));
        }

        // The walk reports only on what it meets, so a control that vanished from the screen would
        // go unnoticed. This loop fails by name when one is absent.
        for (const QString &name : mustName) {
            QQuickItem *item = harness.find(name);
            QVERIFY2(item, qPrintable(name));
            // A text field's name sits on its text input, where the reader meets it.
            if (auto *input = item->property("inputItem").value<QQuickItem *>())
                item = input;
            QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(item);
            // A name made only of blanks counts as no name, since a reader would have nothing to
            // say. The object name is the failure message, which tells which control of the row it
            // was.
            QVERIFY2(accessible && !accessible->text(QAccessible::Name).trimmed().isEmpty(), qPrintable(name));
        }
        const ScreenReaderWalk walk = walkScreen(root);
        // The lists are joined into the message so that one run reports every offender of its
        // kind, not just the first.
        QVERIFY2(walk.nameless.isEmpty(), qPrintable(walk.nameless.join(u'\n')));
        QVERIFY2(walk.missingIcons.isEmpty(), qPrintable(walk.missingIcons.join(u'\n')));
        QVERIFY2(walk.notStatic.isEmpty(), qPrintable(walk.notStatic.join(u'\n')));
        QVERIFY2(harness.qmlWarnings().isEmpty(), qPrintable(harness.qmlWarnings().join(u'\n')));
        // The download target has a fixed name in the shared temporary folder, so it is cleared
        // away for the next row.
        QFile::remove(state.installerPath);
    }
};

// Supplies main() with a GUI application. The moc output is included below because the class with
// Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestStartupAccessibility)
#include "tst_startupaccessibility.moc"
