/*
 * Hands links and files to the desktop through QDesktopServices.
 */
#include "ui/desktoplauncher.h"

#include "core/context.h"
#include "core/log.h"

#include <QDesktopServices>
#include <QUrl>

namespace zelmo {

bool DesktopLauncher::openUrl(const QString &url)
{
    const QUrl link(url, QUrl::StrictMode);
    // A text without a scheme, such as "page.html", counts as relative and is refused before the
    // desktop is asked.
    return link.isValid() && !link.isRelative() && QDesktopServices::openUrl(link);
}

bool DesktopLauncher::openFile(const QString &path)
{
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

// Awaits nothing itself, so the result is ready when the call returns.
QCoro::Task<bool> launchExternalLink(Context &context)
{
    const QString url = context.state.productPageUrl;
    if (url.isEmpty() || !context.launcher)
        co_return false;
    const bool opened = context.launcher->openUrl(url);
    if (!opened)
        consoleLine(QStringLiteral("Não foi possível abrir o link: ") + url);
    co_return opened;
}

} // namespace zelmo
