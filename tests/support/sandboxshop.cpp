/*
 * Brings a workstation's state up against a sandbox in the same process. start() launches the
 * sandbox, copies its settings into the shared state and runs the app's own setup calls in order
 * through one context, giving a reason when a required step fails. Orders, faults and row counts
 * then go through the sandbox client, which is created only once the sandbox has started, so those
 * methods need a successful start() first.
 */
#include "support/sandboxshop.h"

#include "ifood/marketplaceauth.h"
#include "localserver/connectionaddress.h"
#include "localserver/gravalog.h"
#include "localserver/referencelists.h"
#include "maker/appversion.h"
#include "maker/devicelookup.h"
#include "maker/ifoodconfig.h"
#include "maker/kxapitoken.h"
#include "maker/kxserverconfig.h"
#include "support/machineidfile.h"

#include <QCoro/QCoroTask>

namespace zelmo::test {

using namespace zelmo::sandbox;

SandboxShop::SandboxShop(bool remoteLogToServer)
    : ctx{state, http, &remoteLog, &dialogs, &navigator}
{
    ctx.alarm = &alarm;
    if (remoteLogToServer) {
        m_serverLog = std::make_unique<GravaLog>(state, http);
        // ctx keeps a plain pointer; m_serverLog owns the object and has to live as long as ctx is
        // used.
        ctx.remoteLog = m_serverLog.get();
    }
}

SandboxShop::~SandboxShop() = default;

bool SandboxShop::start(QString *error)
{
    SandboxOptions options;
    options.portBase = 0;
    options.stateFile.clear();
    options.machineIdFile = writeMachineIdFile(m_dir.path(), "5e1f0c2b9a7d4e33b8c6a1d2f3e4a5b6");
    if (options.machineIdFile.isEmpty()) {
        *error = QStringLiteral("machine id file");
        return false;
    }
    m_sandbox = std::make_unique<Sandbox>(options);
    if (!m_sandbox->start(error))
        return false;
    m_client = std::make_unique<SandboxClient>(*m_sandbox);

    // Settings are matched by key, and keys not named here are ignored. A key the sandbox does not
    // supply leaves its field as it was, with no error at this point.
    for (const auto &[key, value] : m_sandbox->configValues()) {
        if (key == QLatin1String("ifoodApiHost")) state.ifoodApiHost = value;
        else if (key == QLatin1String("ifoodClientId")) state.ifoodClientId = value;
        else if (key == QLatin1String("ifoodClientSecret")) state.ifoodClientSecret = value;
        else if (key == QLatin1String("ifoodGrantType")) state.ifoodGrantType = value;
        else if (key == QLatin1String("registryServerUrl")) state.registryServerUrl = value;
        else if (key == QLatin1String("cloudApiUrl")) state.cloudApiUrl = value;
        else if (key == QLatin1String("cloudLoginEmail")) state.cloudLoginEmail = value;
        else if (key == QLatin1String("cloudLoginPassword")) state.cloudLoginPassword = value;
        else if (key == QLatin1String("serverClass")) state.serverClass = value;
    }
    // Must come before the requests below: HTTPS calls to the sandbox would fail certificate
    // checks without its CA.
    if (!http.addTrustedCaFile(m_sandbox->caFile(), error))
        return false;
    state.deviceId = m_sandbox->machineId();
    state.appVersion = QStringLiteral("1.0.0.1");

    // QCoro::waitFor blocks by running a nested event loop until the task ends. This call's result
    // is not examined; the registration check after it is the first that can stop the setup.
    QCoro::waitFor(reqServerAppVersion(ctx));
    if (QCoro::waitFor(checkDeviceRegistered(ctx)) != DeviceRegistration::Registered) {
        *error = QStringLiteral("workstation not registered");
        return false;
    }
    const bool chain = QCoro::waitFor(getKXServerAuth(ctx));
    QCoro::waitFor(KxApiToken::getToken(ctx));
    // The token is requested whatever `chain` says, but the two configurations only when it is
    // true, and the iFood one only if the local server's succeeded. All three failures share one
    // message.
    const bool config = chain && QCoro::waitFor(getKXServerConfig(ctx)) && QCoro::waitFor(getIfoodConfig(ctx));
    if (!config) {
        *error = QStringLiteral("local server or iFood configuration not fetched");
        return false;
    }
    state.serverAddress = QCoro::waitFor(getConnectionAddress(ctx));
    QCoro::waitFor(getMarkeplaceAuth(ctx));
    // The address and token are judged by what ended up in the state. The product links are
    // requested last, and only when both are present.
    if (state.serverAddress.isEmpty() || state.ifoodAccessToken.isEmpty() || !QCoro::waitFor(getMarketplaceProd(ctx))) {
        *error = QStringLiteral("local server address, iFood token or product links missing");
        return false;
    }
    // Drops what the setup logged, so a test sees only lines from its own actions.
    remoteLog.lines.clear();
    return true;
}

QString SandboxShop::placeOrder(const Json &recipe)
{
    return textAt(m_client->placeOrder(recipe), "orderId");
}

void SandboxShop::addFault(const Json &fault)
{
    m_client->control("POST", QStringLiteral("/faults"), fault);
}

void SandboxShop::clearFaults()
{
    m_client->control("DELETE", QStringLiteral("/faults"));
}

SandboxShop::Rows SandboxShop::rowsOf(const QString &orderId)
{
    Rows rows;
    const Json view = m_client->state();
    // The loop goes on after a match, so an order stored twice shows as orders == 2 instead of
    // being hidden; the status is then that of the last match.
    for (const Json &order : view["local"]["orders"]) {
        if (textAt(order, "order_id") != orderId)
            continue;
        ++rows.orders;
        rows.status = textAt(order, "order_status");
        rows.payments += order["payment"].is_null() ? 0 : 1;
        for (const Json &item : order["items"])
            rows.lines += 1 + int(item["options"].size());
    }
    return rows;
}

} // namespace zelmo::test
