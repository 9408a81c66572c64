#include "ui/appui.h"

#include "ui/dialogrequest.h"
#include "ui/errorpagecontroller.h"
#include "ui/installerrorcontroller.h"
#include "ui/splashscreencontroller.h"

#include <QQmlEngine>

namespace zelmo {

namespace {

const char *const appUiProperty = "zelmoAppUi";
const char *const uri = "Zelmo.Ui";

template <typename T>
void registerSingleton(const char *name, T &(AppUi::*member)())
{
    qmlRegisterSingletonType<T>(uri, 1, 0, name, [member](QQmlEngine *engine, QJSEngine *) -> QObject * {
        AppUi *ui = AppUi::of(engine);
        if (!ui)
            return nullptr;
        T &object = (ui->*member)();
        QQmlEngine::setObjectOwnership(&object, QQmlEngine::CppOwnership);
        return &object;
    });
}

void registerTypes()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    registerSingleton<MyApp>("MyApp", &AppUi::myApp);
    registerSingleton<QmlDialogs>("AppDialogs", &AppUi::dialogs);
    registerSingleton<QmlNavigator>("AppNavigator", &AppUi::navigator);
    qmlRegisterUncreatableType<DialogRequest>(uri, 1, 0, "DialogRequest",
                                              QStringLiteral("Dialog requests come from AppDialogs"));
    qmlRegisterType<SplashScreenController>(uri, 1, 0, "SplashScreenController");
    qmlRegisterType<ErrorPageController>(uri, 1, 0, "ErrorPageController");
    qmlRegisterType<InstallErrorController>(uri, 1, 0, "InstallErrorController");
}

} // namespace

AppUi::AppUi(Context &context, QObject *parent)
    : QObject(parent), m_context(context), m_myApp(context.state)
{
    m_context.dialogs = &m_dialogs;
    m_context.navigator = &m_navigator;
}

AppUi::~AppUi()
{
    if (m_context.dialogs == &m_dialogs)
        m_context.dialogs = nullptr;
    if (m_context.navigator == &m_navigator)
        m_context.navigator = nullptr;
}

void AppUi::install(QQmlEngine &engine)
{
    registerTypes();
    engine.setProperty(appUiProperty, QVariant::fromValue<QObject *>(this));
    engine.addImportPath(QStringLiteral("qrc:/"));
}

AppUi *AppUi::of(const QQmlEngine *engine)
{
    return engine ? qobject_cast<AppUi *>(engine->property(appUiProperty).value<QObject *>()) : nullptr;
}

AppUi *AppUi::of(const QObject *qmlObject)
{
    return of(qmlEngine(qmlObject));
}

} // namespace zelmo
