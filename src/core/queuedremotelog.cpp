/*
 * Queues log lines in a state object shared by the log and its sending coroutine. write() and
 * release() start sendQueued when lines may go out and no loop is running. The destructor releases
 * too, and the loop's own shared pointer keeps the queue alive.
 */
#include "core/queuedremotelog.h"

#include <QStringList>

namespace zelmo {

struct QueuedRemoteLog::Queue {
    RemoteLog &target;
    QStringList lines;
    bool held = false;
    bool sending = false;
};

QueuedRemoteLog::QueuedRemoteLog(RemoteLog &target, Start start)
    : m_queue(std::make_shared<Queue>(Queue{target, {}, start == Start::OnRelease}))
{
}

QueuedRemoteLog::~QueuedRemoteLog()
{
    release();
}

void QueuedRemoteLog::release()
{
    m_queue->held = false;
    if (!m_queue->sending && !m_queue->lines.isEmpty())
        sendQueued(m_queue);   // goes on by itself: not awaited
}

QCoro::Task<void> QueuedRemoteLog::write(QString message)
{
    m_queue->lines << message;
    if (!m_queue->held && !m_queue->sending)
        sendQueued(m_queue);   // goes on by itself: not awaited
    co_return;
}

QCoro::Task<void> QueuedRemoteLog::sendQueued(std::shared_ptr<Queue> queue)
{
    // Set before the first wait, so a write() made meanwhile only appends and this loop picks the
    // line up.
    queue->sending = true;
    while (!queue->lines.isEmpty()) {
        const QString line = queue->lines.takeFirst();
        co_await queue->target.write(line);
    }
    queue->sending = false;
}

} // namespace zelmo
