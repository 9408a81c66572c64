#include "ui/copynotice.h"

#include <QCoro/QCoroTask>
#include <QCoro/QCoroTimer>
#include <QPointer>
#include <QTimer>

namespace zelmo {

void endCopyNoticeLater(QObject *owner, std::function<void()> done)
{
    [](QPointer<QObject> owner, std::function<void()> done) -> QCoro::Task<void> {
        // A precise timer: a coarse one may end the notice up to 5 % early.
        QTimer notice;
        notice.setTimerType(Qt::PreciseTimer);
        notice.setSingleShot(true);
        notice.start(copyNotice);
        co_await notice;
        if (owner)
            done();
    }(owner, std::move(done));
}

} // namespace zelmo
