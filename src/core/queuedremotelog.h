#pragma once
// Remote-log lines that the writer does not wait for: each goes to the target log after the
// one before it has gone (same order, none dropped), while the writer carries on. For a
// sequence of steps that needs nothing from the log's answer.

#include "core/ports.h"

#include <memory>

namespace zelmo {

class QueuedRemoteLog : public RemoteLog {
public:
    // The target outlives every line handed to it (the app's own log lives as long as the app).
    explicit QueuedRemoteLog(RemoteLog &target);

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
