/*
 * Passes each message through redact() before awaiting the attached log's write.
 */
#include "core/context.h"

#include "core/log.h"

namespace zelmo {

QCoro::Task<void> Context::log(QString message)
{
    if (remoteLog)
        co_await remoteLog->write(redact(message));
}

} // namespace zelmo
