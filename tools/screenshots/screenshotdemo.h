#pragma once
// Shows one screen in a known state and saves the window as a PNG, then ends the app:
// how the product's screenshots are taken (scripts/screenshots).

#include <QString>
#include <QStringList>

class QQuickWindow;

namespace zelmo {

class AppUi;

// The demos: "splash", "warning", "confirm", "error", "loading", "registering".
QStringList screenshotDemos();

// Starts the demo; false (and nothing started) for an unknown name.
bool startScreenshotDemo(AppUi &ui, QQuickWindow &window, const QString &name, const QString &file);

} // namespace zelmo
