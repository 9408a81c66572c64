#pragma once
// The launcher port: links in the default browser, files with their associated program.

#include "core/ports.h"

#include <QCoro/QCoroTask>

namespace zelmo {

struct Context;

class DesktopLauncher : public Launcher {
public:
    bool openUrl(const QString &url) override;
    bool openFile(const QString &path) override;
};

// Asks the platform to open the maker's product page (productPageUrl) in the browser.
// Completes once the platform was asked; false when it refused or there is no page.
QCoro::Task<bool> launchExternalLink(Context &context);

} // namespace zelmo
