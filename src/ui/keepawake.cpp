/*
 * Both calls must come from the same thread, which owns the request.
 */
#include "ui/keepawake.h"

#include <QtGlobal>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace zelmo {

void keepDisplayAwake(bool awake)
{
#ifdef Q_OS_WIN
    // ES_CONTINUOUS alone drops the earlier requests.
    SetThreadExecutionState(awake ? (ES_CONTINUOUS | ES_DISPLAY_REQUIRED | ES_SYSTEM_REQUIRED) : ES_CONTINUOUS);
#else
    Q_UNUSED(awake);
#endif
}

} // namespace zelmo
