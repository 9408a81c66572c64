#pragma once
// zelmo-sandbox: the local server, iFood, the registry server and the cloud API
// simulated on 127.0.0.1, with a control interface (JSON over HTTP) and a demo mode.

#include "sandbox/cloudservice.h"
#include "sandbox/faulttable.h"
#include "sandbox/ifoodservice.h"
#include "sandbox/ifoodstore.h"
#include "sandbox/localserver.h"
#include "sandbox/localstore.h"
#include "sandbox/makerstore.h"
#include "sandbox/orderfactory.h"
#include "sandbox/registryservice.h"
#include "sandbox/sandboxoptions.h"

#include <QObject>
#include <QTemporaryDir>
#include <QTimer>
#include <array>
#include <memory>

namespace zelmo::sandbox {

class ControlService;

class Sandbox : public QObject {
    Q_OBJECT
public:
    enum Service { Local = 0, Registry = 1, Ifood = 2, Cloud = 3, Control = 4 };

    explicit Sandbox(SandboxOptions options, QObject *parent = nullptr);
    ~Sandbox() override;

    // Loads the state (or the demo data), makes the certificate and starts listening.
    bool start(QString *error);

    quint16 port(Service service) const;
    QString baseUrl(Service service) const;
    QString caFile() const;
    QString machineId() const { return m_machineId; }
    const SandboxOptions &options() const { return m_options; }

    // The installation settings of the app, pointing at this sandbox.
    QList<std::pair<QString, QString>> configValues() const;
    bool writeConfig(const QString &path, QString *error) const;
    // The lines a person needs to try the app (ports, logins), printed at start.
    QStringList summary() const;

    // What the control interface and the demo do.
    Json placeOrder(const OrderRecipe &recipe);
    QString cancelOrder(const QString &orderId, const QString &origin);
    QString concludeOrder(const QString &orderId);
    Json stateView() const;
    Json settings() const;
    QString applySettings(const Json &body);
    void reset();
    void saveNow();

    LocalStore local;
    IfoodStore ifood;
    MakerStore maker;
    FaultTable faults;
    // Sees every request a service receives (benchmarks replay them), before any fault.
    std::function<void(Service service, const net::ServerRequest &request)> requestObserver;

signals:
    // A request served, as "METHOD path -> status" (or the dropped connection, the delay),
    // after any fault.
    void requestServed(const QString &service, const QString &line);

private:
    void loadFreshData();
    void registerThisMachine();
    net::ServerResponse serve(const QString &service, const net::ServerRequest &request,
                              const std::function<net::ServerResponse(const net::ServerRequest &)> &handler);
    void scheduleSave();
    void demoTick();
    void housekeeping();
    Json localOrdersView() const;

    SandboxOptions m_options;
    QString m_machineId;
    QTemporaryDir m_certDir;
    std::array<std::unique_ptr<net::HttpServer>, 5> m_servers;
    LocalServer m_localServer;
    IfoodService m_ifoodService;
    RegistryService m_registry;
    CloudService m_cloud;
    std::unique_ptr<ControlService> m_control;
    QTimer m_saveTimer;
    QTimer m_demoTimer;
    QTimer m_housekeepingTimer;
};

// The machine id as the app reads it on Linux: the file's text, trimmed, braces removed.
QString readMachineId(const QString &file);

} // namespace zelmo::sandbox
