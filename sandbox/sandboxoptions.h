#pragma once
// The sandbox's command line.

#include <QString>
#include <QStringList>
#include <optional>

namespace zelmo::sandbox {

struct SandboxOptions {
    // Local server on N, registry on N+1, iFood on N+2, cloud API on N+3, control on N+4.
    // 0 lets every service take a free port (tests).
    quint16 portBase = 18500;
    QString writeConfig;            // the app's installation settings file to write
    bool demo = false;              // place orders on its own
    double orderEverySeconds = 90;  // demo order interval
    QString stateFile;              // keep the data across restarts
    bool unregistered = false;      // do not register this machine as an active workstation
    bool verbose = false;           // one console line per request
    QString machineIdFile = QStringLiteral("/etc/machine-id");

    static std::optional<SandboxOptions> parse(const QStringList &arguments, QString *error);
    static QString usage();
};

} // namespace zelmo::sandbox
