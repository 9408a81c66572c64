#include "sandbox/sandbox.h"

#include "sandbox/controlservice.h"
#include "sandbox/demodata.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QSettings>
#include <cstdio>

namespace zelmo::sandbox {

using net::ServerRequest;
using net::ServerResponse;

QString readMachineId(const QString &file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    QString id = QString::fromUtf8(f.readAll()).trimmed();
    id.remove(u'{');
    id.remove(u'}');
    return id;
}

Sandbox::Sandbox(SandboxOptions options, QObject *parent)
    : QObject(parent)
    , m_options(std::move(options))
    , m_localServer(local)
    , m_ifoodService(ifood)
    , m_registry(maker, local, [this] { return QString::number(port(Local)); },
                 [this] { return baseUrl(Cloud) + CloudService::installerPath; })
    , m_cloud(maker, ifood)
    , m_control(std::make_unique<ControlService>(*this))
{
    m_saveTimer.setSingleShot(true);
    m_saveTimer.setInterval(300);
    connect(&m_saveTimer, &QTimer::timeout, this, &Sandbox::saveNow);
    connect(&m_demoTimer, &QTimer::timeout, this, &Sandbox::demoTick);
    connect(&m_housekeepingTimer, &QTimer::timeout, this, &Sandbox::housekeeping);
}

Sandbox::~Sandbox()
{
    if (m_saveTimer.isActive())
        saveNow();
}

bool Sandbox::start(QString *error)
{
    m_machineId = readMachineId(m_options.machineIdFile);
    if (!m_options.stateFile.isEmpty() && QFileInfo::exists(m_options.stateFile)) {
        QFile file(m_options.stateFile);
        const std::optional<Json> saved = file.open(QIODevice::ReadOnly) ? parseJson(file.readAll()) : std::nullopt;
        if (!saved || !saved->is_object()) {
            *error = QStringLiteral("o arquivo de estado %1 não pôde ser lido").arg(m_options.stateFile);
            return false;
        }
        loadFreshData();
        local.restore(saved->value("local", Json::object()));
        ifood.restore(saved->value("ifood", Json::object()));
        maker.restore(saved->value("maker", Json::object()));
    } else {
        loadFreshData();
    }

    QSslCertificate certificate;
    QSslKey key;
    if (!m_certDir.isValid() || !net::makeLoopbackCertificate(m_certDir.path(), &certificate, &key, error))
        return false;

    const std::array<QString, 5> names = {QStringLiteral("local"), QStringLiteral("registry"), QStringLiteral("ifood"),
                                          QStringLiteral("cloud"), QStringLiteral("control")};
    for (int i = 0; i < 5; ++i) {
        auto server = std::make_unique<net::HttpServer>(this);
        if (i == Ifood || i == Cloud)
            server->setTls(certificate, key);
        const quint16 wanted = m_options.portBase == 0 ? 0 : quint16(m_options.portBase + i);
        if (!server->listenLoopback(wanted)) {
            *error = QStringLiteral("não foi possível escutar em 127.0.0.1:%1 (%2): %3")
                         .arg(wanted)
                         .arg(names[i], server->errorString());
            return false;
        }
        m_servers[i] = std::move(server);
    }
    m_servers[Local]->setHandler([this](const ServerRequest &r) {
        return serve(QStringLiteral("local"), r, [this](const ServerRequest &q) { return m_localServer.handle(q); });
    });
    m_servers[Registry]->setHandler([this](const ServerRequest &r) {
        return serve(QStringLiteral("registry"), r, [this](const ServerRequest &q) { return m_registry.handle(q); });
    });
    m_servers[Ifood]->setHandler([this](const ServerRequest &r) {
        return serve(QStringLiteral("ifood"), r, [this](const ServerRequest &q) { return m_ifoodService.handle(q); });
    });
    m_servers[Cloud]->setHandler([this](const ServerRequest &r) {
        return serve(QStringLiteral("cloud"), r, [this](const ServerRequest &q) { return m_cloud.handle(q); });
    });
    m_servers[Control]->setHandler([this](const ServerRequest &r) {
        return serve(QStringLiteral("control"), r, [this](const ServerRequest &q) { return m_control->handle(q); });
    });

    if (m_options.demo) {
        m_demoTimer.start(int(m_options.orderEverySeconds * 1000));
        m_housekeepingTimer.start(std::min(15000, std::max(50, int(m_options.orderEverySeconds * 1000))));
        QTimer::singleShot(std::min(5000, int(m_options.orderEverySeconds * 1000)), this, &Sandbox::demoTick);
    }
    if (!m_options.stateFile.isEmpty())
        saveNow();
    return true;
}

void Sandbox::loadFreshData()
{
    local = LocalStore();
    ifood.orders.clear();
    ifood.events.clear();
    maker.devices = Json::array();
    maker.versionReports = Json::array();
    if (local.username.isEmpty()) {
        local.username = QStringLiteral("kxserver");
        local.password = randomToken(20);
    }
    ifood.clientId = newUuid();
    ifood.clientSecret = randomToken(40);
    maker.cloudEmail = QStringLiteral("zelmo-ifood@sandbox.invalid");
    maker.cloudPassword = randomToken(20);
    maker.latestAppVersion = QStringLiteral(ZELMO_VERSION "." ZELMO_BUILD_NUMBER).remove(u'.');
    loadDemoShop(maker, ifood);
    loadDemoCatalog(ifood);
    loadDemoLocalData(local, ifood, maker.shopCnpj);
    registerThisMachine();
}

void Sandbox::registerThisMachine()
{
    if (m_options.unregistered || m_machineId.isEmpty())
        return;
    maker.devices.push_back({{"id", int(maker.devices.size()) + 1},
                             {"token", str(m_machineId)},
                             {"descricao", "Caixa 01"},
                             {"cnpj", str(maker.shopCnpj)},
                             {"codigo_mm", str(maker.shopCode)},
                             {"sistema_op", "Windows"},
                             {"sigla_app", "QRB"},
                             {"chk_ativo", "T"},
                             {"criadoEm", str(isoUtc(sandboxNow()))}});
}

void Sandbox::reset()
{
    const QString user = local.username, password = local.password;
    const QString clientId = ifood.clientId, secret = ifood.clientSecret, cloudPassword = maker.cloudPassword;
    loadFreshData();
    local.username = user;
    local.password = password;
    ifood.clientId = clientId;
    ifood.clientSecret = secret;
    ifood.merchantState = QStringLiteral("OK");
    ifood.pollOrder = QStringLiteral("created");
    maker.cloudPassword = cloudPassword;
    faults.clear();
    scheduleSave();
}

quint16 Sandbox::port(Service service) const
{
    return m_servers[service] ? m_servers[service]->serverPort() : 0;
}

QString Sandbox::baseUrl(Service service) const
{
    return m_servers[service] ? m_servers[service]->baseUrl() : QString();
}

QString Sandbox::caFile() const
{
    return QDir(m_certDir.path()).filePath(QStringLiteral("cert.pem"));
}

QList<std::pair<QString, QString>> Sandbox::configValues() const
{
    return {{QStringLiteral("ifoodApiHost"), QStringLiteral("127.0.0.1:%1").arg(port(Ifood))},
            {QStringLiteral("ifoodClientId"), ifood.clientId},
            {QStringLiteral("ifoodClientSecret"), ifood.clientSecret},
            {QStringLiteral("ifoodGrantType"), ifood.grantType},
            {QStringLiteral("registryServerUrl"), baseUrl(Registry)},
            {QStringLiteral("cloudApiUrl"), baseUrl(Cloud)},
            {QStringLiteral("cloudLoginEmail"), maker.cloudEmail},
            {QStringLiteral("cloudLoginPassword"), maker.cloudPassword},
            {QStringLiteral("installerUrl"), baseUrl(Cloud) + CloudService::installerPath},
            {QStringLiteral("productPageUrl"), baseUrl(Cloud) + CloudService::productPagePath},
            {QStringLiteral("serverClass"), m_localServer.serverClass},
            {QStringLiteral("trustedCaFile"), caFile()}};
}

bool Sandbox::writeConfig(const QString &path, QString *error) const
{
    QFile::remove(path);
    {
        QSettings ini(path, QSettings::IniFormat);
        ini.beginGroup(QStringLiteral("settings"));
        for (const auto &[key, value] : configValues())
            ini.setValue(key, value);
        ini.endGroup();
        ini.sync();
        if (ini.status() != QSettings::NoError) {
            *error = QStringLiteral("não foi possível gravar %1").arg(path);
            return false;
        }
    }
    // It holds the app's secrets: readable by its owner only.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return true;
}

QStringList Sandbox::summary() const
{
    QStringList lines;
    lines << QStringLiteral("servidor local  http://127.0.0.1:%1/datasnap/rest/%2").arg(port(Local)).arg(m_localServer.serverClass)
          << QStringLiteral("registro        %1").arg(baseUrl(Registry))
          << QStringLiteral("iFood           %1").arg(baseUrl(Ifood))
          << QStringLiteral("API de nuvem    %1").arg(baseUrl(Cloud))
          << QStringLiteral("controle        %1  (GET / lista as operações)").arg(baseUrl(Control))
          << QStringLiteral("loja            %1, CNPJ %2").arg(maker.shopName, maker.shopCnpj);
    if (m_machineId.isEmpty())
        lines << QStringLiteral("estação         id da máquina não encontrado; cadastre pelo app");
    else
        lines << QStringLiteral("estação         %1 (%2)")
                     .arg(m_machineId,
                          maker.devices.empty() ? QStringLiteral("não cadastrada") : QStringLiteral("cadastrada"));
    for (const DemoLogin &login : demoOperators())
        lines << QStringLiteral("operador        código %1, senha %2 (%3)").arg(login.code, login.password, login.name);
    return lines;
}

ServerResponse Sandbox::serve(const QString &service, const ServerRequest &request,
                              const std::function<ServerResponse(const ServerRequest &)> &handler)
{
    const QString path = request.decodedPath();
    if (requestObserver) {
        static const QHash<QString, Service> services = {
            {QStringLiteral("local"), Local}, {QStringLiteral("registry"), Registry},
            {QStringLiteral("ifood"), Ifood}, {QStringLiteral("cloud"), Cloud}, {QStringLiteral("control"), Control}};
        requestObserver(services.value(service, Control), request);
    }
    const std::optional<Fault> fault = service == QLatin1String("control") ? std::nullopt : faults.take(service, path);
    ServerResponse response;
    if (fault && fault->drop) {
        response.drop = true;
    } else if (fault && fault->status > 0) {
        response.status = fault->status;
        if (fault->hasBody) {
            response.body = fault->body;
            if (!parseJson(fault->body))
                response.contentType = "text/plain; charset=utf-8";
        } else {
            response = jsonAnswer(Json{{"error", "Falha simulada pelo sandbox"}}, fault->status);
        }
    } else {
        response = handler(request);
        if (fault && fault->dropAfterWork)
            response.drop = true;
    }
    if (fault)
        response.delayMs += fault->delayMs;
    const QString line = QStringLiteral("%1 %2 -> %3%4")
                             .arg(QString::fromLatin1(request.method), path,
                                  response.drop ? QStringLiteral("conexão derrubada") : QString::number(response.status),
                                  response.delayMs ? QStringLiteral(" (após %1 ms)").arg(response.delayMs) : QString());
    if (m_options.verbose) {
        std::printf("[%s] %s\n", qPrintable(service), qPrintable(line));
        std::fflush(stdout);
    }
    emit requestServed(service, line);
    scheduleSave();
    return response;
}

void Sandbox::scheduleSave()
{
    if (!m_options.stateFile.isEmpty() && !m_saveTimer.isActive())
        m_saveTimer.start();
}

void Sandbox::saveNow()
{
    m_saveTimer.stop();
    if (m_options.stateFile.isEmpty())
        return;
    QSaveFile file(m_options.stateFile);
    if (!file.open(QIODevice::WriteOnly))
        return;
    file.write(dumpJson(Json{{"local", local.save()}, {"ifood", ifood.save()}, {"maker", maker.save()}}));
    if (file.commit())
        QFile::setPermissions(m_options.stateFile, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

Json Sandbox::placeOrder(const OrderRecipe &recipe)
{
    const QDateTime now = recipe.placedAt.value_or(sandboxNow());
    const Json order = buildOrder(recipe, ifood, now);
    IfoodOrder placed;
    placed.details = order;
    placed.status = QStringLiteral("PLC");
    placed.placedAt = isoUtc(now);
    ifood.orders.append(placed);
    ifood.addEvent(placed.id(), QStringLiteral("PLC"), now);
    scheduleSave();
    return Json{{"orderId", order["id"]}, {"displayId", order["displayId"]}};
}

QString Sandbox::cancelOrder(const QString &orderId, const QString &origin)
{
    const QString refused = m_ifoodService.cancel(orderId, origin);
    scheduleSave();
    return refused;
}

QString Sandbox::concludeOrder(const QString &orderId)
{
    const QString refused = m_ifoodService.conclude(orderId);
    scheduleSave();
    return refused;
}

void Sandbox::demoTick()
{
    placeOrder(OrderRecipe());
    if (QRandomGenerator::global()->bounded(100) < 15) {
        QStringList open;
        for (const IfoodOrder &o : ifood.orders)
            if (o.status == QLatin1String("PLC") || o.status == QLatin1String("CFM") || o.status == QLatin1String("PRS"))
                open << o.id();
        if (!open.isEmpty())
            cancelOrder(open.at(QRandomGenerator::global()->bounded(int(open.size()))),
                        QRandomGenerator::global()->bounded(2) ? QStringLiteral("CONSUMER")
                                                               : QStringLiteral("CONSUMER_VIA_OPERATION"));
    }
}

void Sandbox::housekeeping()
{
    // As iFood does: orders not confirmed in 8 minutes are cancelled, and the courier
    // (or the customer at the counter) finishes an order a few minutes after it left.
    const QDateTime now = sandboxNow();
    QStringList stale, delivered;
    for (const IfoodOrder &o : ifood.orders) {
        QDateTime last;
        for (const IfoodEvent &e : ifood.events)
            if (e.orderId == o.id())
                last = QDateTime::fromString(e.createdAt, Qt::ISODateWithMs);
        if (!last.isValid())
            continue;
        if (o.status == QLatin1String("PLC") && last.secsTo(now) > 8 * 60)
            stale << o.id();
        if ((o.status == QLatin1String("DSP") || o.status == QLatin1String("RTP")) && last.secsTo(now) > 3 * 60)
            delivered << o.id();
    }
    for (const QString &id : stale)
        cancelOrder(id, QStringLiteral("SCHEDULER"));
    for (const QString &id : delivered)
        concludeOrder(id);
}

} // namespace zelmo::sandbox
