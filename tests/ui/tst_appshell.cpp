// The app shell: the executable with a good, a missing and an incomplete settings file;
// the window brought up as the app always starts; the start-up screen with its status line
// and version; the window size and the user's text scale reaching the screens; the arc
// the spinner and the acceptance ring are drawn with.

#include "core/appstate.h"
#include "core/context.h"
#include "core/http.h"
#include "support/qmlharness.h"
#include "support/startupscreenfakes.h"
#include "ui/arcitem.h"
#include "ui/splashscreencontroller.h"
#include "ui/windowsetup.h"

#include <QPainter>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

using namespace zelmo;

namespace {

// Checks the start of the app from outside and from inside. The outer tests write a temporary
// settings file, run the built programs as child processes and judge them by exit code, error
// output and a saved picture. The inner ones build an AppState, Http and Context by hand and drive
// pages through a QmlHarness. The keys here feed writeSettings(), which makes a full file for a
// good start or a file with gaps for the failure case. ArcItem is tested without a window, by
// painting it into an image.
const QStringList settingKeys{QStringLiteral("ifoodApiHost"),     QStringLiteral("ifoodClientId"),
                              QStringLiteral("ifoodClientSecret"), QStringLiteral("ifoodGrantType"),
                              QStringLiteral("registryServerUrl"), QStringLiteral("cloudApiUrl"),
                              QStringLiteral("cloudLoginEmail"),   QStringLiteral("cloudLoginPassword"),
                              QStringLiteral("installerUrl"),      QStringLiteral("productPageUrl")};

// Writes a settings file holding every key but the ones left out.
QString writeSettings(const QTemporaryDir &dir, const QStringList &leftOut = {})
{
    // The result is the file's path, or an empty text when the file cannot be opened. QFile closes
    // itself on return, so the content is written out before a child process reads it.
    const QString path = dir.filePath(QStringLiteral("zelmo-ifood.ini"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write("[settings]\n");
    for (const QString &key : settingKeys) {
        if (!leftOut.contains(key))
            file.write(QStringLiteral("%1=http://127.0.0.1:1/%1\n").arg(key).toUtf8());
    }
    return path;
}

// Starts out as a failed run, so a program that did not start or did not end in time fails the
// callers' checks for NormalExit and code 0 without a flag of its own.
struct Run {
    int exitCode = -1;
    QProcess::ExitStatus status = QProcess::CrashExit;
    QString err;
};

// Runs a program to its end and collects its exit and error output. The offscreen platform lets it
// run without a display, and the quit delay goes in through the environment, so it must stay well
// under the 20 seconds waited below.
Run runApp(const QStringList &arguments, int quitAfterMs = 600, const QString &program = QStringLiteral(ZELMO_APP_EXE))
{
    QProcess app;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("ZELMO_QUIT_AFTER_MS"), QString::number(quitAfterMs));
    app.setProcessEnvironment(env);
    app.start(program, arguments);
    Run run;
    if (!app.waitForFinished(20000)) {
        // Reached on a time-out and also when the program could not be started. The second wait
        // lets the killed process end before its QProcess is destroyed; the Run goes back with its
        // failure defaults and no error text.
        app.kill();
        app.waitForFinished();
        return run;
    }
    run.exitCode = app.exitCode();
    run.status = app.exitStatus();
    run.err = QString::fromLocal8Bit(app.readAllStandardError());
    return run;
}

} // namespace

class TestAppShell : public QObject {
    Q_OBJECT

private slots:
    // The app itself, then its window as the screenshot tool (the same window and first
    // page, outside the product) saves it.
    void startsOnTheStartUpScreen()
    {
        QTemporaryDir dir;
        const QString settings = writeSettings(dir);
        const Run run = runApp({QStringLiteral("--config"), settings}, 3000);
        QCOMPARE(run.status, QProcess::NormalExit);
        QCOMPARE(run.exitCode, 0);
        // This line in the error output is the sign that the start-up ran;
        // badSettingsAreReportedNotFatal() relies on its absence for the opposite.
        QVERIFY2(run.err.contains(QStringLiteral("Current App Version: ") + currentAppVersion()), qPrintable(run.err));
        QVERIFY2(!run.err.contains(QStringLiteral("qml")), qPrintable(run.err));

        const QString shot = dir.filePath(QStringLiteral("splash.png"));
        const Run shown = runApp({QStringLiteral("--config"), settings, QStringLiteral("--screenshot-demo"),
                                  QStringLiteral("splash"), QStringLiteral("--screenshot-file"), shot},
                                 15000, QStringLiteral(ZELMO_SCREENSHOTS_EXE));
        QCOMPARE(shown.status, QProcess::NormalExit);
        QCOMPARE(shown.exitCode, 0);
        QVERIFY2(!shown.err.contains(QStringLiteral("qml")), qPrintable(shown.err));
        const QImage image(shot);
        // An image that was not written loads as a null QImage of size 0 x 0, so this comparison
        // also catches a missing file.
        QCOMPARE(image.size(), QSize(1280, 720));
    }

    void badSettingsAreReportedNotFatal_data()
    {
        QTest::addColumn<QStringList>("leftOut");
        QTest::addColumn<bool>("fileExists");
        QTest::addColumn<QStringList>("mentioned");
        // With fileExists false no settings file is written, so the empty leftOut plays no part in
        // this row.
        QTest::newRow("missing file") << QStringList{} << false << QStringList{QStringLiteral("não encontrado")};
        QTest::newRow("missing keys") << QStringList{QStringLiteral("cloudApiUrl"), QStringLiteral("installerUrl")}
                                      << true << QStringList{QStringLiteral("cloudApiUrl"), QStringLiteral("installerUrl")};
    }
    void badSettingsAreReportedNotFatal()
    {
        QFETCH(QStringList, leftOut);
        QFETCH(bool, fileExists);
        QFETCH(QStringList, mentioned);
        QTemporaryDir dir;
        // The missing path lies in a fresh temporary directory, so no file left by another run can
        // be found there.
        const QString path = fileExists ? writeSettings(dir, leftOut) : dir.filePath(QStringLiteral("missing.ini"));
        const Run run = runApp({QStringLiteral("--config"), path});
        QCOMPARE(run.status, QProcess::NormalExit);
        QCOMPARE(run.exitCode, 0);
        QVERIFY2(run.err.contains(path), qPrintable(run.err));
        for (const QString &text : mentioned)
            QVERIFY2(run.err.contains(text), qPrintable(run.err));
        QVERIFY2(!run.err.contains(QStringLiteral("Current App Version")), "the start-up must not run");
    }

    // The same failure on screen: the page names the problem and offers to close.
    void badSettingsPage()
    {
        AppState state;
        Http http;
        Context context{state, http};
        test::QmlHarness harness(context);
        QVERIFY(harness.loadMain());
        const QString message = QStringLiteral("Arquivo de configuração da instalação não encontrado: /x.ini");
        // The message is handed to the page directly; no settings file is read in this test, which
        // covers the page and not the detection of the problem.
        harness.showPage(QStringLiteral("InstallErrorPage"), {{QStringLiteral("message"), message}});
        QTRY_COMPARE(harness.text(QStringLiteral("installErrorMessage")), message);
        QVERIFY(harness.texts(QStringLiteral("closeButton")).contains(QStringLiteral("Fechar")));
        QVERIFY(harness.qmlWarnings().isEmpty());
    }

    void windowComesUpNormalCentredAndFocused()
    {
        AppState state;
        Http http;
        Context context{state, http};
        test::QmlHarness harness(context);
        QVERIFY(harness.loadMain());
        QQuickWindow *window = harness.window();
        QCOMPARE(window->title(), QStringLiteral("Zelmo for iFood"));
        // Puts the window in the opposite of the expected state: no frame, maximized and full
        // screen, near the corner. The checks below then pass because prepareMainWindow() undid
        // this, not because a new window happens to look right.
        window->setFlags(Qt::Window | Qt::FramelessWindowHint);
        window->setWindowStates(Qt::WindowMaximized | Qt::WindowFullScreen);
        window->setPosition(3, 3);

        prepareMainWindow(*window);

        QVERIFY(!(window->flags() & Qt::FramelessWindowHint));
        QVERIFY(window->flags() & Qt::WindowTitleHint);
        QVERIFY(!(window->windowStates() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized)));
        QCOMPARE(window->minimumSize(), QSize(800, 700));
        QVERIFY(window->isVisible());
        const QRect area = window->screen()->availableGeometry();
        // Within the few pixels of a border the platform may add after the move.
        QVERIFY(qAbs(window->frameGeometry().center().x() - area.center().x()) <= 4);
        QVERIFY(qAbs(window->frameGeometry().center().y() - area.center().y()) <= 4);
        // Activation comes through the event loop, so it is polled for, while the flags, sizes and
        // position above must hold as soon as the call returns.
        QTRY_VERIFY(window->isActive());
    }

    // "Aguarde..." while the workstation is identified, then the version request's line,
    // which stays: the registry server never answers here.
    void startUpScreenShowsStatusAndVersion()
    {
        AppState state;
        Http http;
        Context context{state, http};
        test::SilentServer registry;
        // Set before the page is shown, because the sequence begins with the page. The server and
        // the machine id are declared ahead of the harness, so they outlive the window that uses
        // them.
        state.registryServerUrl = registry.baseUrl();
        test::WatchedMachineId machineId(state);
        context.machineId = &machineId;
        test::QmlHarness harness(context);
        QVERIFY(harness.loadMain());
        harness.showPage(QStringLiteral("SplashScreenPage"));
        // Compared without waiting: the id has been read exactly once by the time showPage()
        // returns, with this status line set.
        QCOMPARE(machineId.shownWhileRead, QStringList{QStringLiteral("Aguarde...")});
        QTRY_COMPARE(harness.text(QStringLiteral("splashMessage")), QStringLiteral("Buscando dados da versão..."));
        QCOMPARE(harness.text(QStringLiteral("appVersion")), currentAppVersion());
        QCOMPARE(state.appVersion, currentAppVersion());
        QVERIFY(currentAppVersion().count(QLatin1Char('.')) == 3);   // version + "." + build number
        for (const char *image : {"appLogo", "makerLogo", "splashSpinner"})
            QVERIFY2(harness.isShown(QLatin1String(image)), image);
        QCOMPARE(harness.find(QStringLiteral("appLogo"))->property("status").toInt(), 1);   // Image.Ready
        QVERIFY(harness.qmlWarnings().isEmpty());
    }

    // The window size decides the text sizes, and the user's text scale applies within 1.0..1.2.
    void sizesAndTextScaleReachTheScreens()
    {
        AppState state;
        Http http;
        Context context{state, http};
        test::QmlHarness harness(context);
        QVERIFY(harness.loadMain(QSize(1280, 720)));
        harness.showPage(QStringLiteral("SplashScreenPage"));
        QTRY_COMPARE(state.screenWidth, 1280.0);
        QCOMPARE(state.fontSizeBody, 16.0);
        QTRY_COMPARE(harness.find(QStringLiteral("splashMessage"))->property("font").value<QFont>().pixelSize(), 16);

        // 1.5 is above the upper limit and counts as 1.2: 16 x 1.2 = 19.2, which gives 19 whole
        // pixels.
        harness.ui().myApp().setUserTextScale(1.5);
        QTRY_COMPARE(harness.find(QStringLiteral("splashMessage"))->property("font").value<QFont>().pixelSize(), 19);

        harness.window()->resize(1100, 900);
        QTRY_COMPARE(state.screenWidth, 1100.0);
        QCOMPARE(state.screenHeight, 900.0);
        // Still 16 although the text scale is in force, so the state holds the size before scaling
        // and the scale is applied on the way to the text.
        QCOMPARE(state.fontSizeBody, 16.0);
    }

    // The arc starts at its angle from twelve o'clock and runs clockwise over its track; the
    // points sampled lie on the line's middle, a circle of radius 18 in a 40 x 40 item.
    void arcRunsClockwiseFromItsStart_data()
    {
        // Angles are in degrees, 30 to a clock hour. A start of 90 with a span of 200 ends at 290,
        // so it passes 3 (90), 6 (180) and 9 (270) but not 12. The spans end well away from the
        // sampled hours, so no sample sits on the arc's edge.
        QTest::addColumn<qreal>("start");
        QTest::addColumn<qreal>("span");
        QTest::addColumn<QList<int>>("arcAt");   // clock hours (12, 3, 6, 9) on the arc
        QTest::newRow("a quarter from twelve") << 0.0 << 100.0 << QList<int>{12, 3};
        QTest::newRow("from three round past nine") << 90.0 << 200.0 << QList<int>{3, 6, 9};
        QTest::newRow("spinner's arc") << 0.0 << 252.0 << QList<int>{12, 3, 6};
        QTest::newRow("full") << 0.0 << 360.0 << QList<int>{12, 3, 6, 9};
        QTest::newRow("none") << 0.0 << 0.0 << QList<int>{};
    }
    void arcRunsClockwiseFromItsStart()
    {
        QFETCH(qreal, start);
        QFETCH(qreal, span);
        QFETCH(QList<int>, arcAt);
        ArcItem arc;
        arc.setSize(QSizeF(40, 40));
        arc.setLineWidth(4);
        arc.setColor(Qt::red);
        arc.setTrackColor(Qt::blue);
        arc.setStartAngle(start);
        arc.setSpanAngle(span);
        QImage image(40, 40, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            // The inner block ends the painter before the image's pixels are read.
            QPainter painter(&image);
            arc.paint(&painter);
        }
        const QMap<int, QPoint> hours{{12, {20, 2}}, {3, {38, 20}}, {6, {20, 38}}, {9, {2, 20}}};
        for (auto at = hours.cbegin(); at != hours.cend(); ++at) {
            // An hour off the arc must show the track's blue, not an empty pixel, so the track is
            // checked as well as the arc.
            const QColor expected = arcAt.contains(at.key()) ? Qt::red : Qt::blue;
            QCOMPARE(image.pixelColor(at.value()).name(), expected.name());
        }
        QCOMPARE(image.pixelColor(20, 20).alpha(), 0);   // nothing inside the ring
    }
};

// The class with Q_OBJECT is declared in this .cpp file, so moc's output has to be included after
// it.
QTEST_MAIN(TestAppShell)
#include "tst_appshell.moc"
