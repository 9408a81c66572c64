/*
 * Starts a sandbox in the test's own process and pairs it with a client; a failed start gives an
 * empty RunningSandbox, which converts to false.
 */
#include "support/sandboxrun.h"

#include <QDebug>

namespace zelmo::test {

RunningSandbox startSandbox(sandbox::SandboxOptions options)
{
    options.portBase = 0;
    auto started = std::make_unique<sandbox::Sandbox>(options);
    QString error;
    if (!started->start(&error)) {
        qWarning().noquote() << "sandbox did not start:" << error;
        return {};
    }
    auto client = std::make_unique<sandbox::SandboxClient>(*started);
    return RunningSandbox(std::move(started), std::move(client));
}

} // namespace zelmo::test
