#pragma once
// Base of every screen's controller. A page creates its controller in QML and hands it
// the app's UI, a required property:
//     SplashScreenController { id: controller; ui: AppUi }
// The controller exposes Q_PROPERTYs computed from AppState when they are read, emits
// changed() whenever its own logic means the screen must redraw, and starts its work in
// started(), once the page has set every property.

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QtQml/qqmlregistration.h>
#include <chrono>
#include <functional>

Q_MOC_INCLUDE("ui/appui.h")

namespace zelmo {

class AppUi;
struct AppState;
struct Context;

class PageController : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ANONYMOUS
    Q_PROPERTY(zelmo::AppUi *ui READ ui WRITE setUi NOTIFY uiChanged REQUIRED)

public:
    explicit PageController(QObject *parent = nullptr);

    AppUi *ui() const;
    void setUi(AppUi *ui);

    void classBegin() override {}
    void componentComplete() override;

signals:
    void uiChanged();
    void changed();

protected:
    // Runs once the page has set every property of its controller.
    virtual void started() {}
    // Only valid while ui() is set.
    Context &context() const;
    AppState &state() const;
    // Runs `done` once `delay` has passed (a precise timer: a coarse one may end a notice
    // up to 5 % early), unless the controller went away first.
    void after(std::chrono::milliseconds delay, std::function<void()> done);

private:
    QPointer<AppUi> m_ui;
};

} // namespace zelmo
