// zelmo-screenshots --config FILE --screenshot-demo NAME [--screenshot-file PNG]: the app's
// window as the app opens it (the start-up screen, or the page for an unusable settings
// file), then one demo scene, saved as a PNG. Nothing leaves loopback: no flow runs.

#include "screenshotdemo.h"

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

#include <QCommandLineParser>
#include <QGuiApplication>
#include <QLocale>
#include <QQmlApplicationEngine>
#include <QQmlExtensionPlugin>
#include <QQuickWindow>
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
    parser.addOptions({config, demo, file});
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
    zelmo::Context context{state, http};
    context.clipboard = &clipboard;
    context.machineId = &machineId;

    zelmo::AppUi ui(context);
    ui.myApp().setFontFamily(zelmo::loadAppFonts());
    QQmlApplicationEngine engine;
    QQuickWindow *window = zelmo::openAppWindow(ui, engine, settings.error);
    if (!window)
        return 1;

    if (!zelmo::startScreenshotDemo(ui, *window, demoName, pngFile)) {
        qCritical().noquote() << "unknown demo:" << demoName;
        return 2;
    }
    if (const int ms = qEnvironmentVariableIntValue("ZELMO_QUIT_AFTER_MS"); ms > 0)
        QTimer::singleShot(ms, &app, &QCoreApplication::quit);
    return app.exec();
}
