#include "ui/qmlmodule.h"

#include "core/pagenames.h"
#include "ui/appui.h"
#include "ui/windowsetup.h"

#include <QQmlApplicationEngine>
#include <QQuickWindow>

namespace zelmo {

QQuickWindow *loadMainWindow(QQmlApplicationEngine &engine)
{
    // Qt 6.4 puts the modules under qrc:/<URI>/ and does not look there by itself.
    engine.addImportPath(QStringLiteral("qrc:/"));
    engine.load(QUrl(appQmlRoot + QStringLiteral("Main.qml")));
    const QList<QObject *> roots = engine.rootObjects();
    return roots.isEmpty() ? nullptr : qobject_cast<QQuickWindow *>(roots.first());
}

QQuickWindow *openAppWindow(AppUi &ui, QQmlApplicationEngine &engine, const QString &settingsError)
{
    QQuickWindow *window = loadMainWindow(engine);
    if (!window)
        return nullptr;
    prepareMainWindow(*window);
    if (settingsError.isEmpty())
        ui.navigator().replaceAll(Page{pages::splashScreen, {}});
    else
        ui.navigator().replaceAll(Page{pages::installError, {{QStringLiteral("message"), settingsError}}});
    return window;
}

} // namespace zelmo
