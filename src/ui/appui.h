#pragma once
// The app's screens as one unit: the app root (MyApp), the dialogs and the page stack,
// made available to the QML of one engine. The app (and each UI test) makes one and
// installs it into its engine; page controllers created by QML find it from there.

#include "core/context.h"
#include "ui/myapp.h"
#include "ui/qmldialogs.h"
#include "ui/qmlnavigator.h"

#include <QObject>

class QQmlEngine;

namespace zelmo {

class AppUi : public QObject {
    Q_OBJECT
public:
    // Puts its dialogs and navigator into the context, which must outlive it.
    explicit AppUi(Context &context, QObject *parent = nullptr);
    ~AppUi() override;

    Context &context() const { return m_context; }
    MyApp &myApp() { return m_myApp; }
    QmlDialogs &dialogs() { return m_dialogs; }
    QmlNavigator &navigator() { return m_navigator; }

    // Makes the singletons (MyApp, AppDialogs, AppNavigator) and the page controllers
    // of the "Zelmo.Ui" import available to the engine's QML.
    void install(QQmlEngine &engine);

    // The AppUi installed in the engine that created this QML object (nullptr if none).
    static AppUi *of(const QObject *qmlObject);
    static AppUi *of(const QQmlEngine *engine);

private:
    Context &m_context;
    MyApp m_myApp;
    QmlDialogs m_dialogs;
    QmlNavigator m_navigator;
};

} // namespace zelmo
