#pragma once
// The newest version of this app as the registry server knows it, and the report of the
// version installed on this workstation.

#include "core/context.h"

namespace zelmo {

// Asks the registry for the newest version. On a readable 200 answer it sets
// serverAppVersion, formatedServerAppVersion, updateAvailable and cloudOnline (true: the
// maker's services answered, so the start-up goes online). Anything else changes nothing.
QCoro::Task<void> reqServerAppVersion(Context &ctx);

// "1035" -> "1.0.3.5", "10356" -> "1.0.3.56"; texts shorter than 4 characters unchanged.
QString formatServerVersion(const QString &version);

// Reports this workstation's installed version to the registry. Only the console hears
// how it went.
QCoro::Task<void> postVersaoServerAppClient(Context &ctx);

} // namespace zelmo
