#pragma once
// The control interface (JSON over plain HTTP): place, cancel and conclude orders, inject
// faults, expire iFood tokens, activate workstations, change settings, read the state.

#include "sandbox/sandboxjson.h"
#include "netserver/httpserver.h"

namespace zelmo::sandbox {

class Sandbox;

class ControlService {
public:
    explicit ControlService(Sandbox &sandbox);

    net::ServerResponse handle(const net::ServerRequest &request);

    static Json endpoints();

private:
    Sandbox &m_sandbox;
};

} // namespace zelmo::sandbox
