#pragma once
// Brings the main window up the way the app always starts: a normal window with its title
// bar, out of full-screen, maximised or minimised state, centred on the display under the
// mouse, at least 800 x 700, shown and focused.

class QQuickWindow;

namespace zelmo {

void prepareMainWindow(QQuickWindow &window);

} // namespace zelmo
