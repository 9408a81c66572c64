#pragma once
// The maker's cloud API (HTTPS): login with a bearer token, device registration (created
// pending), the shop's iFood configuration by CNPJ, and the installer download and
// product page the app links to.

#include "sandbox/ifoodstore.h"
#include "sandbox/makerstore.h"
#include "netserver/httpserver.h"

namespace zelmo::sandbox {

class CloudService {
public:
    CloudService(MakerStore &maker, IfoodStore &ifood);

    net::ServerResponse handle(const net::ServerRequest &request);

    static inline const QString installerPath = QStringLiteral("/update/installer.exe");
    static inline const QString productPagePath = QStringLiteral("/produto");
    static QByteArray installerBytes();

private:
    net::ServerResponse login(const net::ServerRequest &request);
    net::ServerResponse registerDevice(const net::ServerRequest &request);
    net::ServerResponse ifoodConfig(const net::ServerRequest &request);

    MakerStore &m_maker;
    IfoodStore &m_ifood;
};

} // namespace zelmo::sandbox
