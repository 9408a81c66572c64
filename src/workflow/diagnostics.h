#pragma once
// `zelmo-ifood --diagnose`: walks the start-up path with the app's own request operations
// and says, check by check, what works at this shop. It only reads: where the start-up
// would write (the default marketplace configuration, the offline cache) it does not.

#include "workflow/diagnosticsrunner.h"

namespace zelmo {

// The checks in start-up order.
QList<DiagnosticCheck> startupDiagnosticChecks();

// Runs them and prints the report; answers the process exit status (0 all passed, 1 not).
QCoro::Task<int> runStartupDiagnostics(Context &ctx, QTextStream &out);

} // namespace zelmo
