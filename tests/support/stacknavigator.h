#pragma once
// A navigator fake that keeps pages open as the window does: a page awaited with
// pushForResult stays open (and its awaiting flow waits) until it is popped or every page is
// replaced. Flows whose operations open their own error pages can then be seen stopping there.

#include "support/fakeports.h"

#include <QCoro/QCoroSignal>
#include <QObject>

namespace zelmo::test {

class StackNavigator : public QObject, public FakeNavigator {
    Q_OBJECT

public:
    int held = 0;   // pushForResult calls still waiting

    QCoro::Task<QVariant> pushForResult(Page page, Transition transition) override
    {
        push(std::move(page), transition);
        const int depth = int(stack.size());
        const int generation = m_generation;
        ++held;
        while (stack.size() >= depth && m_generation == generation)
            co_await qCoro(this, &StackNavigator::stackChanged);
        --held;
        co_return QVariant();
    }
    void replaceAll(Page page, Transition transition) override
    {
        FakeNavigator::replaceAll(std::move(page), transition);
        ++m_generation;
        emit stackChanged();
    }
    void pop(QVariant result) override
    {
        FakeNavigator::pop(std::move(result));
        emit stackChanged();
    }

signals:
    void stackChanged();

private:
    int m_generation = 0;
};

} // namespace zelmo::test
