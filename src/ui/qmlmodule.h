#pragma once
// The app's QML: two declared modules built into the binary under qrc:/<URI>/.
//   Zelmo     src/app/qml: Main.qml, Pages/, Components/ (Theme, AppText, AppButton...), Dialogs/
//   Zelmo.Ui  the C++ types of this folder: the singletons AppUi, MyApp, AppDialogs and
//             AppNavigator, and one controller per page (QML_ELEMENT)
// A binary that shows them links zelmo_qml and imports both static plugins once:
//   Q_IMPORT_QML_PLUGIN(ZelmoPlugin)
//   Q_IMPORT_QML_PLUGIN(ZelmoUiPlugin)
// The app, the screenshot tool and the UI tests load the window the same way: make the
// AppUi, then loadMainWindow() (the app and the tool through openAppWindow()).

#include <QString>
#include <QStringList>

class QQmlApplicationEngine;
class QQmlEngine;
class QQuickWindow;

namespace zelmo {

class AppUi;

// Where the QML files of the Zelmo module are ("qrc:/Zelmo/qml/Pages/ErrorPage.qml").
inline const QString appQmlRoot = QStringLiteral("qrc:/Zelmo/qml/");

// Starts reading Main.qml and the modules it imports on the engine's loader thread and
// returns at once: the caller goes on with its own set-up meanwhile, and the next
// loadMainWindow() on this engine finds them read (or waits for the rest).
void preloadMainWindow(QQmlEngine &engine);

// The same for pages (by name, "LoginPage"): read on the loader thread after what it was
// given before, so that the page stack finds them read when it opens them.
void preloadPages(QQmlEngine &engine, const QStringList &names);

// Loads Main.qml into the engine; the window, or nullptr when the QML could not be
// loaded (the engine reports why through its warnings).
QQuickWindow *loadMainWindow(QQmlApplicationEngine &engine);

// The app's window as the app opens it: loaded, brought up (prepareMainWindow) and on its
// first page, the start-up screen or, when `settingsError` says what is wrong with the
// installation's settings file, the page that shows it. nullptr when the QML failed.
QQuickWindow *openAppWindow(AppUi &ui, QQmlApplicationEngine &engine, const QString &settingsError);

} // namespace zelmo
