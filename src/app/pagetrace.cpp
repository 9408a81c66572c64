#include "pagetrace.h"

#include "ui/qmlnavigator.h"

#include <QQuickWindow>
#include <cstdio>
#include <memory>

namespace zelmo {

void tracePagesWhenAsked(QmlNavigator &navigator, QQuickWindow &window)
{
    if (!qEnvironmentVariableIsSet("ZELMO_PRINT_PAGES"))
        return;
    struct Trace {
        QString printed;
    };
    auto trace = std::make_shared<Trace>();
    // Checked after each frame: the top page is printed once it has been on a drawn frame.
    QObject::connect(&window, &QQuickWindow::frameSwapped, &navigator, [trace, &navigator] {
        const QStringList names = navigator.pageNames();
        const QString top = names.isEmpty() ? QString() : names.last();
        if (top.isEmpty() || top == trace->printed)
            return;
        trace->printed = top;
        std::printf("page: %s\n", qPrintable(top));
        std::fflush(stdout);
    });
}

} // namespace zelmo
