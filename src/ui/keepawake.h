#pragma once
// Keeps the display on while a long task runs (the update download).

namespace zelmo {

// Windows: asks the system to keep the display on (true) or lets it sleep again (false)
// through the calling thread's execution state. Elsewhere it does nothing.
void keepDisplayAwake(bool awake);

} // namespace zelmo
