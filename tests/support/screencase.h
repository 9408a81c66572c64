#pragma once
// One screen test case: a fresh app state and context, the app's window offscreen over
// them, and the rule that a case leaves no QML warning behind. A test class keeps one
// `ScreenCase<Fixture> f;` and calls `f.start()` in init() and `f.finish()` in cleanup();
// a case that builds a window of its own calls `f.drop()` first.
//
// The fixture derives from ScreenFixture and sets its ports (clipboard, alarm, ...) and
// state in its constructor; the window is made after that, over the fixture's context,
// and goes before it, while the screens can still reach those ports.

#include "core/appstate.h"
#include "core/context.h"
#include "core/http.h"
#include "support/qmlharness.h"

#include <QTest>
#include <memory>

namespace zelmo::test {

struct ScreenFixture {
    AppState state;
    Http http;
    Context context{state, http};
};

template <typename Fixture>
class ScreenCase {
public:
    ~ScreenCase() { drop(); }

    void start()
    {
        drop();
        m_fixture = std::make_unique<Fixture>();
        m_harness = std::make_unique<QmlHarness>(m_fixture->context);
        QVERIFY(m_harness->loadMain());
    }
    void finish()
    {
        const QStringList warnings = m_harness ? m_harness->qmlWarnings() : QStringList();
        drop();
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join(u'\n')));
    }

    // The window, then the fixture, gone; finish() then has nothing to check.
    void drop()
    {
        m_harness.reset();
        m_fixture.reset();
    }

    Fixture *operator->() { return m_fixture.get(); }
    const Fixture *operator->() const { return m_fixture.get(); }
    QmlHarness &h() { return *m_harness; }

private:
    std::unique_ptr<Fixture> m_fixture;
    std::unique_ptr<QmlHarness> m_harness;
};

} // namespace zelmo::test
