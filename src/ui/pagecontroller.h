#pragma once
// Base of every screen's controller. A page creates its controller in QML; the
// controller finds the app's UI (state, ports) through the engine that created it, exposes
// Q_PROPERTYs computed from AppState when they are read, and emits changed() whenever
// its own logic means the screen must redraw.

#include <QObject>
#include <QQmlParserStatus>

namespace zelmo {

class AppUi;
struct AppState;
struct Context;

class PageController : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)

public:
    explicit PageController(QObject *parent = nullptr);

    // C++ users (tests) hand the UI over directly; QML-created controllers find it.
    void setUi(AppUi *ui) { m_ui = ui; }
    AppUi *ui() const { return m_ui; }

    void classBegin() override;
    void componentComplete() override;

signals:
    void changed();

protected:
    // Runs once the page has set every property of its controller.
    virtual void started() {}
    // Only valid while ui() is set.
    Context &context() const;
    AppState &state() const;

private:
    AppUi *m_ui = nullptr;
};

} // namespace zelmo
