// zelmo-ifood [--config FILE] [--diagnose]: the counter app. Opens the window on the start-up screen,
// or on a page that says what is wrong with the installation's settings file.

#include "diagnose.h"
#include "pagetrace.h"

#include "core/appstate.h"
#include "core/context.h"
#include "core/credentialstore.h"
#include "core/preferencesstore.h"
#include "core/processmemory.h"
#include "core/http.h"
#include "core/installsettings.h"
#include "core/log.h"
#include "core/pagenames.h"
#include "localserver/gravalog.h"
#include "ui/appfonts.h"
#include "ui/appui.h"
#include "ui/assetimageprovider.h"
#include "ui/desktoplauncher.h"
#include "ui/modulealarmplayer.h"
#include "ui/networkdownloader.h"
#include "ui/qmlmodule.h"
#include "ui/systemclipboard.h"
#include "ui/systemmachineid.h"

#include <QCommandLineParser>
#include <QGuiApplication>
#include <QLocale>
#include <QQmlApplicationEngine>
#include <QQmlExtensionPlugin>
#include <QQuickWindow>
#include <QSslSocket>
#include <QTimer>
#include <future>
#include <memory>

Q_IMPORT_QML_PLUGIN(ZelmoPlugin)
Q_IMPORT_QML_PLUGIN(ZelmoUiPlugin)

namespace {

struct Options {
    QString configFile;
};

Options parseOptions(const QGuiApplication &app)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Zelmo for iFood"));
    parser.addHelpOption();
    const QCommandLineOption config(QStringLiteral("config"),
                                    QStringLiteral("Arquivo de configuração da instalação (padrão: %1).")
                                        .arg(zelmo::defaultInstallSettingsPath()),
                                    QStringLiteral("FILE"), zelmo::defaultInstallSettingsPath());
    parser.addOption(config);
    parser.process(app);
    return Options{parser.value(config)};
}

} // namespace

int main(int argc, char *argv[])
{
    zelmo::setUpProcessHeap();
    zelmo::interpretRegularExpressions();
    zelmo::installRedactingMessageHandler();
    if (zelmo::wantsDiagnose(argc, argv))
        return zelmo::runDiagnoseMode(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    QGuiApplication app(argc, argv);
    QGuiApplication::setOrganizationName(QStringLiteral("Quorvan"));
    QGuiApplication::setApplicationName(QStringLiteral("zelmo-ifood"));
    // May end the process (help, an unknown option): before any thread is started.
    const Options options = parseOptions(app);
    // Slow openings run on threads of their own while this one sets up the window: the TLS
    // library (the installation's extra CA and the start-up's HTTPS requests need it), the
    // app's fonts (the first frame has text) and the start-up screen's artwork.
    const std::future<void> tls = std::async(std::launch::async, [] { QSslSocket::supportsSsl(); });
    std::future<QString> fonts = std::async(std::launch::async, &zelmo::loadAppFonts);
    zelmo::prefetchAssetImages({QStringLiteral("backgroundSplash"), QStringLiteral("zelmoforifoodColored"),
                                QStringLiteral("quorvanLogoBlack")});
    // The window's QML, the modules it imports and the start-up screen are read on the
    // engine's loader thread while the rest of the app is set up.
    auto engine = std::make_unique<QQmlApplicationEngine>();
    zelmo::preloadMainWindow(*engine);
    zelmo::preloadPages(*engine, {zelmo::pages::splashScreen});

    zelmo::AppState state;
    state.deviceType = QStringLiteral("Desktop");
    zelmo::Http http;
    const QString settingsError = zelmo::applyInstallSettings(options.configFile, state, http);
    if (!settingsError.isEmpty())
        qCritical().noquote() << settingsError;

    zelmo::SystemClipboard clipboard;
    zelmo::DesktopLauncher launcher;
    zelmo::SystemMachineId machineId;
    zelmo::ModuleAlarmPlayer alarm;
    zelmo::SettingsPreferencesStore preferences;
    zelmo::KeychainCredentialStore credentials;
    zelmo::GravaLog remoteLog(state, http);
    // The installer comes over HTTPS verified with the same CAs as every other request.
    zelmo::NetworkDownloader downloader(http.tlsConfiguration());
    zelmo::Context context{state, http};
    context.preferences = &preferences;
    context.credentials = &credentials;
    context.remoteLog = &remoteLog;
    context.clipboard = &clipboard;
    context.launcher = &launcher;
    context.machineId = &machineId;
    context.alarm = &alarm;
    context.downloader = &downloader;

    zelmo::AppUi ui(context);
    const QString fontFamily = fonts.get();
    ui.myApp().setFontFamily(fontFamily);
    zelmo::setDefaultAppFont(fontFamily);
    QQuickWindow *window = zelmo::openAppWindow(ui, *engine, settingsError);
    if (!window)
        return 1;
    zelmo::tracePagesWhenAsked(ui.navigator(), *window);
    // Once the start-up screen is drawn, the login's QML is read on the loader thread and
    // the faces of the next screens are opened while the start-up waits for its answers.
    QObject::connect(
        window, &QQuickWindow::frameSwapped, &app,
        [fontFamily, qml = engine.get()] {
            // The start-up screen took its artwork while it was built; a window opened on
            // another page leaves it untaken.
            zelmo::releasePrefetchedAssetImages();
            zelmo::preloadPages(*qml, {zelmo::pages::login});
            zelmo::warmUpAppFonts(fontFamily);
        },
        Qt::ConnectionType(Qt::QueuedConnection | Qt::SingleShotConnection));

    // Checks and scripts run the app for a moment and let it end by itself.
    if (const int ms = qEnvironmentVariableIntValue("ZELMO_QUIT_AFTER_MS"); ms > 0)
        QTimer::singleShot(ms, &app, &QCoreApplication::quit);

    const int status = app.exec();
    // The window and its pages go before the parts of the app they show.
    engine.reset();
    return status;
}
