// zelmo-screenshots --config FILE --screenshot-demo NAME [--screenshot-file PNG]: the app's
// window as the app opens it (the start-up screen, or the page for an unusable settings
// file), then one demo scene, saved as a PNG. Nothing leaves loopback: the start-up scenes
// run no flow; the shop scenes run the app against the sandbox started in this process.

#include "screenshotdemo.h"
#include "shopscenes.h"

#include "core/appstate.h"
#include "core/context.h"
#include "core/http.h"
#include "core/installsettings.h"
#include "core/log.h"
#include "ui/appfonts.h"
#include "ui/appui.h"
#include "ui/qmlmodule.h"
#include "ui/systemclipboard.h"
#include "ui/systemmachineid.h"
#include "ui/windowsetup.h"

#include <QCommandLineParser>
#include <QGuiApplication>
#include <QLocale>
#include <QQmlApplicationEngine>
#include <QQmlExtensionPlugin>
#include <QQuickWindow>
#include <QTcpServer>
#include <QTimer>

Q_IMPORT_QML_PLUGIN(ZelmoPlugin)
Q_IMPORT_QML_PLUGIN(ZelmoUiPlugin)

int main(int argc, char *argv[])
{
    zelmo::installRedactingMessageHandler();
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    QGuiApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption config(QStringLiteral("config"), QStringLiteral("Installation settings file."),
                                    QStringLiteral("FILE"));
    const QCommandLineOption demo(QStringLiteral("screenshot-demo"),
                                  QStringLiteral("Scene: ") + zelmo::screenshotDemos().join(QStringLiteral(", ")),
                                  QStringLiteral("NAME"));
    const QCommandLineOption file(QStringLiteral("screenshot-file"), QStringLiteral("PNG file (default NAME.png)."),
                                  QStringLiteral("FILE"));
    const QCommandLineOption size(QStringLiteral("size"), QStringLiteral("Window size (default 1280x720)."),
                                  QStringLiteral("WxH"));
    parser.addOptions({config, demo, file, size});
    parser.process(app);
    const QString demoName = parser.value(demo);
    const QString pngFile = parser.isSet(file) ? parser.value(file) : demoName + QStringLiteral(".png");

    zelmo::AppState state;
    state.deviceType = QStringLiteral("Desktop");
    zelmo::Http http;
    // Only to choose the first page, as the app does; the values stay out of the state.
    const zelmo::InstallSettingsLoad settings = zelmo::loadInstallSettings(parser.value(config));

    zelmo::SystemClipboard clipboard;
    zelmo::SystemMachineId machineId;
    // A registry that takes the connection and never answers: the start-up screen stays on
    // its version step for the whole scene.
    QTcpServer silentRegistry;
    silentRegistry.listen(QHostAddress::LocalHost, 0);
    state.registryServerUrl = QStringLiteral("http://127.0.0.1:%1").arg(silentRegistry.serverPort());
    zelmo::Context context{state, http};
    context.clipboard = &clipboard;
    context.machineId = &machineId;

    // A shop at work: the sandbox, started up and logged in, with the day's orders.
    zelmo::ShopDayPtr shop;
    if (zelmo::shopScenes().contains(demoName)) {
        QString error;
        shop = zelmo::openShop(demoName, &error);
        if (!shop) {
            qCritical().noquote() << "shop not opened:" << error;
            return 1;
        }
    }

    zelmo::AppUi ui(shop ? zelmo::shopContext(*shop) : context);
    ui.myApp().setFontFamily(zelmo::loadAppFonts());
    zelmo::setDefaultAppFont(ui.myApp().fontFamily());
    QQmlApplicationEngine engine;
    QQuickWindow *window = nullptr;
    if (shop) {
        // The shop scenes open their own first page.
        window = zelmo::loadMainWindow(engine);
        if (window)
            zelmo::prepareMainWindow(*window);
    } else {
        window = zelmo::openAppWindow(ui, engine, settings.error);
    }
    if (!window)
        return 1;
    if (parser.isSet(size)) {
        const QStringList parts = parser.value(size).split(QLatin1Char('x'));
        if (parts.size() == 2)
            window->resize(parts[0].toInt(), parts[1].toInt());
    }

    if (!zelmo::startScreenshotDemo(ui, *window, demoName, pngFile, shop.get())) {
        qCritical().noquote() << "unknown demo:" << demoName;
        return 2;
    }
    if (const int ms = qEnvironmentVariableIntValue("ZELMO_QUIT_AFTER_MS"); ms > 0)
        QTimer::singleShot(ms, &app, &QCoreApplication::quit);
    return app.exec();
}
