/*
 * Copies a text and flips a flag for the length of the notice, redrawing at both ends.
 */
#include "ui/copynotice.h"

#include "core/ports.h"

#include <QCoro/QCoroTask>
#include <QCoro/QCoroTimer>
#include <QPointer>
#include <QTimer>

namespace zelmo {

void endCopyNoticeLater(QObject *owner, std::function<void()> done)
{
    // Owner and callback are coroutine parameters, so they live in its frame; captures would die
    // with the temporary lambda.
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

void CopyNotice::copy(QObject *owner, Clipboard *clipboard, const QString &text, const std::function<void()> &redraw)
{
    if (m_shown)
        return;
    if (clipboard)
        clipboard->setText(text);
    m_shown = true;
    redraw();
    // Captures this: the CopyNotice must live as long as its owner.
    endCopyNoticeLater(owner, [this, redraw] {
        m_shown = false;
        redraw();
    });
}

} // namespace zelmo
