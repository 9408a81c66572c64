#pragma once
// The maker's registry server (plain HTTP): device lookups by machine id, the local
// server's credentials and address, the latest app version and the version reports.
// Requests are JSON objects {"par1": ..., "par2": ...}; answers are JSON arrays.

#include "sandbox/localstore.h"
#include "sandbox/makerstore.h"
#include "netserver/httpserver.h"

#include <functional>

namespace zelmo::sandbox {

class RegistryService {
public:
    RegistryService(MakerStore &maker, LocalStore &local, std::function<QString()> localPort,
                    std::function<QString()> installerUrl);

    net::ServerResponse handle(const net::ServerRequest &request);

    static inline const QString appAcronym = QStringLiteral("QRB");

private:
    MakerStore &m_maker;
    LocalStore &m_local;
    std::function<QString()> m_localPort;
    std::function<QString()> m_installerUrl;
};

} // namespace zelmo::sandbox
