#pragma once
// Remote-log lines that the writer does not wait for: each goes to the target log after the
// one before it has gone (same order, none dropped), while the writer carries on. For a
// sequence of steps that needs nothing from the log's answer. Lines can also be held back
// until the sequence is over, so that their requests do not queue beside its own.

#include "core/ports.h"

#include <memory>

namespace zelmo {

class QueuedRemoteLog : public RemoteLog {
public:
    enum class Start {
        AtOnce,      // each line goes out as soon as the ones before it have
        OnRelease,   // the lines wait for release() or for this log to be destroyed
    };

    // The target outlives every line handed to it (the app's own log lives as long as the app).
    explicit QueuedRemoteLog(RemoteLog &target, Start start = Start::AtOnce);
    // Lets the lines still held go out.
    ~QueuedRemoteLog() override;

    // From now on the lines go out: those held so far first, in order.
    void release();

    // Queues the line and returns; a target that writes at once has it before this returns.
    QCoro::Task<void> write(QString message) override;

private:
    struct Queue;
    // Shared with the sending loop, so that lines still queued go out after this object is gone.
    std::shared_ptr<Queue> m_queue;

    // Sends the queued lines one after another until none is left.
    static QCoro::Task<void> sendQueued(std::shared_ptr<Queue> queue);
};

} // namespace zelmo
