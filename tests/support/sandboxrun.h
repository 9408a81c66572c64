#pragma once
// A sandbox started for a test: its services on free loopback ports, and a client of them.

#include "sandbox/sandbox.h"
#include "sandbox/sandboxclient.h"

#include <memory>

namespace zelmo::test {

class RunningSandbox {
public:
    RunningSandbox() = default;
    RunningSandbox(std::unique_ptr<sandbox::Sandbox> sandbox, std::unique_ptr<sandbox::SandboxClient> client)
        : m_sandbox(std::move(sandbox)), m_client(std::move(client))
    {
    }

    explicit operator bool() const { return m_sandbox != nullptr; }
    sandbox::Sandbox *operator->() const { return m_sandbox.get(); }
    sandbox::Sandbox &operator*() const { return *m_sandbox; }
    sandbox::SandboxClient &client() const { return *m_client; }

private:
    std::unique_ptr<sandbox::Sandbox> m_sandbox;
    std::unique_ptr<sandbox::SandboxClient> m_client;
};

// Starts a sandbox with these options on ports it picks (the port base is ignored). When it
// does not start, the reason is logged and the result is empty.
RunningSandbox startSandbox(sandbox::SandboxOptions options);

} // namespace zelmo::test
