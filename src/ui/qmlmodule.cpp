/*
 * Prepares a QML engine, reads QML ahead of use and brings the main window up on its first page.
 * Preloading only warms the engine's type cache, and loadMainWindow() prepares the engine itself,
 * so a caller may skip it.
 */
#include "ui/qmlmodule.h"

#include "core/pagenames.h"
#include "ui/appui.h"
#include "ui/assetimageprovider.h"
#include "ui/qmlnavigator.h"
#include "ui/windowsetup.h"

#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickWindow>

namespace zelmo {

namespace {

QUrl mainQml()
{
    return QUrl(appQmlRoot + QStringLiteral("Main.qml"));
}

void prepareEngine(QQmlEngine &engine)
{
    // Qt 6.4 puts the modules under qrc:/<URI>/ and does not look there by itself.
    engine.addImportPath(QStringLiteral("qrc:/"));
    // Several functions here prepare the same engine, so the provider is added once; the engine
    // takes ownership of it.
    if (!engine.imageProvider(QLatin1String(AssetImageProvider::providerId)))
        engine.addImageProvider(QLatin1String(AssetImageProvider::providerId), new AssetImageProvider);
}

} // namespace

void preloadMainWindow(QQmlEngine &engine)
{
    prepareEngine(engine);
    // The engine's type cache keeps what this component reads; the engine owns it.
    new QQmlComponent(&engine, mainQml(), QQmlComponent::Asynchronous, &engine);
}

void preloadPages(QQmlEngine &engine, const QStringList &names)
{
    prepareEngine(engine);
    for (const QString &name : names) {
        // A name that cannot be a page gives an empty URL and is skipped.
        if (const QUrl url = QmlNavigator::pageUrl(name); url.isValid())
            new QQmlComponent(&engine, url, QQmlComponent::Asynchronous, &engine);
    }
}

QQuickWindow *loadMainWindow(QQmlApplicationEngine &engine)
{
    prepareEngine(engine);
    engine.load(mainQml());
    // load() returns nothing, so an empty root list is the sign of failure.
    const QList<QObject *> roots = engine.rootObjects();
    return roots.isEmpty() ? nullptr : qobject_cast<QQuickWindow *>(roots.first());
}

QQuickWindow *openAppWindow(AppUi &ui, QQmlApplicationEngine &engine, const QString &settingsError)
{
    QQuickWindow *window = loadMainWindow(engine);
    if (!window)
        return nullptr;
    // The page is requested only after loading: replaceAll() announces it by signal, which would
    // be lost before Main.qml listens.
    prepareMainWindow(*window);
    if (settingsError.isEmpty())
        ui.navigator().replaceAll(Page{pages::splashScreen, {}});
    else
        ui.navigator().replaceAll(Page{pages::installError, {{QStringLiteral("message"), settingsError}}});
    return window;
}

} // namespace zelmo
