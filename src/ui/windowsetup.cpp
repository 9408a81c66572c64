#include "ui/windowsetup.h"

#include <QCursor>
#include <QGuiApplication>
#include <QQuickWindow>
#include <QScreen>

namespace zelmo {

namespace {
constexpr QSize minimumWindow{800, 700};
}

void prepareMainWindow(QQuickWindow &window)
{
    // A normal title bar with its buttons.
    window.setFlags((window.flags() & ~(Qt::FramelessWindowHint | Qt::CustomizeWindowHint)) | Qt::Window
                    | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint
                    | Qt::WindowCloseButtonHint);
    window.setWindowStates(window.windowStates()
                           & ~(Qt::WindowFullScreen | Qt::WindowMaximized | Qt::WindowMinimized));

    // Centre on the display under the mouse (the primary one when none is), inside the
    // part the display leaves free for windows.
    QScreen *screen = QGuiApplication::screenAt(QCursor::pos());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (screen) {
        QRect area = screen->availableGeometry();
        if (area.isEmpty())
            area = screen->geometry();
        window.setScreen(screen);
        // The whole window, title bar and borders included, goes in the middle.
        QRect frame(QPoint(), window.size().expandedTo(minimumWindow).grownBy(window.frameMargins()));
        frame.moveCenter(area.center());
        window.setFramePosition(frame.topLeft());
    }

    // Qt sizes are logical pixels already; the display's pixel ratio is applied by Qt.
    window.setMinimumSize(minimumWindow);
    window.setColor(Qt::transparent);

    window.show();
    if (QGuiApplication::platformName() != QLatin1String("offscreen"))
        window.raise();
    window.requestActivate();
}

} // namespace zelmo
