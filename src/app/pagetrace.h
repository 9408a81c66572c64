#pragma once
// A test hook: with ZELMO_PRINT_PAGES set, the app prints "page: NAME" on stdout once a
// page that has come on top of the page stack has been drawn, so that end-to-end tests and
// benchmarks can follow the app from outside. Prints nothing else and changes nothing.

class QQuickWindow;

namespace zelmo {

class QmlNavigator;

// Starts the trace when the environment asks for it.
void tracePagesWhenAsked(QmlNavigator &navigator, QQuickWindow &window);

} // namespace zelmo
