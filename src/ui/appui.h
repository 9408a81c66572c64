#pragma once
// The app's screens as one unit: the app root (MyApp), the dialogs and the page stack of
// one window, over the app's context. The app (and each UI test) makes one before it
// loads Main.qml; QML reaches it as the singleton AppUi, and every page hands it to its
// controller (`SplashScreenController { ui: AppUi }`). One exists at a time.

#include "core/context.h"
#include "ui/myapp.h"
#include "ui/qmldialogs.h"
#include "ui/qmlnavigator.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

namespace zelmo {

class AppUi : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    // Puts its dialogs and navigator into the context, which must outlive it.
    explicit AppUi(Context &context, QObject *parent = nullptr);
    ~AppUi() override;

    Context &context() const { return m_context; }
    MyApp &myApp() { return m_myApp; }
    QmlDialogs &dialogs() { return m_dialogs; }
    QmlNavigator &navigator() { return m_navigator; }

    // The AppUi that exists now (nullptr when none does).
    static AppUi *instance();
    // The QML singleton: the AppUi that exists now, owned by C++.
    static AppUi *create(QQmlEngine *engine, QJSEngine *);

private:
    Context &m_context;
    MyApp m_myApp;
    QmlDialogs m_dialogs;
    QmlNavigator m_navigator;
};

// Marks a QML singleton as owned by C++ (the engine must not delete it).
void keepCppOwnership(QObject *object);

// The static create() of the singletons that are parts of the AppUi (MyApp,
// AppDialogs, AppNavigator): that part of the AppUi that exists now.
template <typename T>
T *appUiPart(T &(AppUi::*part)())
{
    AppUi *ui = AppUi::instance();
    if (!ui)
        return nullptr;
    T *object = &(ui->*part)();
    keepCppOwnership(object);
    return object;
}

} // namespace zelmo
