#pragma once
// Shows one screen in a known state and saves the window as a PNG, then ends the app:
// how the product's screenshots are taken (scripts/screenshots).

#include <QString>
#include <QStringList>

class QQuickWindow;

namespace zelmo {

class AppUi;
class ShopDay;

// The demos: "splash", "warning", "confirm", "error", "loading", "registering", the login,
// update and registration screens, and the shop scenes (shopScenes()).
QStringList screenshotDemos();

// Starts the demo; false (and nothing started) for an unknown name. A shop scene needs the
// shop its window was opened over.
bool startScreenshotDemo(AppUi &ui, QQuickWindow &window, const QString &name, const QString &file,
                         ShopDay *shop = nullptr);

} // namespace zelmo
