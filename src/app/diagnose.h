#pragma once
// `zelmo-ifood --diagnose [--config FILE]`: the installation check for a support technician,
// run without a window.

namespace zelmo {

// True when the command line asks for the diagnostics run.
bool wantsDiagnose(int argc, char *argv[]);

// Runs the checks and answers the process exit status (0 every check passed, 1 otherwise).
int runDiagnoseMode(int argc, char *argv[]);

} // namespace zelmo
