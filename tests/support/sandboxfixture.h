#pragma once
// The sandbox in the test's own process, on free loopback ports, knowing the given machine id
// (as /etc/machine-id would hold it) as a registered workstation. Tests that use it link the
// sandbox library.

#include "sandbox/sandbox.h"

#include <QFile>
#include <QTemporaryDir>
#include <memory>

namespace zelmo::test {

// Nothing, and the reason in `error`, when it could not start.
inline std::unique_ptr<sandbox::Sandbox> startSandbox(const QTemporaryDir &dir, const QString &machineIdText, QString *error)
{
    QFile id(dir.filePath(QStringLiteral("machine-id")));
    if (!id.open(QIODevice::WriteOnly)) {
        *error = id.errorString();
        return nullptr;
    }
    id.write(machineIdText.toUtf8() + '\n');
    id.close();
    sandbox::SandboxOptions options;
    options.portBase = 0;
    options.machineIdFile = id.fileName();
    auto started = std::make_unique<sandbox::Sandbox>(options);
    if (!started->start(error))
        return nullptr;
    return started;
}

} // namespace zelmo::test
