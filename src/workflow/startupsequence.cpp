#include "workflow/startupsequence.h"

#include "core/localfiles.h"
#include "core/log.h"
#include "core/offlinedata.h"
#include "core/pagenames.h"
#include "core/queuedremotelog.h"
#include "ifood/catalogrequests.h"
#include "ifood/marketplaceauth.h"
#include "ifood/merchant.h"
#include "localserver/connectionaddress.h"
#include "localserver/marketplaceconfig.h"
#include "localserver/referencelists.h"
#include "localserver/serienfe.h"
#include "maker/appversion.h"
#include "maker/devicelookup.h"
#include "maker/ifoodconfig.h"
#include "maker/kxapitoken.h"
#include "maker/kxserverconfig.h"

#include <QDir>

// Every awaited result is put in a named local before it is tested (g++ 12 miscompiles
// `if (co_await ...)`), and the screen is asked after every co_await whether it is still
// the current start-up screen.

namespace zelmo {

namespace {

using Transition = Navigator::Transition;

// The error pages of the sequence: which step failed, and what to do.
const Page deviceLookupFailed =
    Page::error(QStringLiteral("Falha ao obter configurações do dispositivo"),
                QStringLiteral("Houve uma falha ao buscar dados do dispositivo. Tente novamente."));
const Page serverAuthFailed =
    Page::error(QStringLiteral("Falha ao buscar autenticação do servidor Local (KXServer 05)"),
                QStringLiteral("Reinicie a tente novamente, se o problema persistir entre em contato com o nosso suporte técnico."));
const Page serverConfigFailed =
    Page::error(QStringLiteral("Falha ao obter configurações do servidor local"),
                QStringLiteral("Entre em contato com o nosso suporte para verificar se o servidor está devidamente configurado."));
const Page shopIdentityFailed =
    Page::error(QStringLiteral("Falha ao obter a identificação da loja"),
                QStringLiteral("Falha ao obter identificaçao da loja. Por favor, tente novamente."));
const Page connectionFailed =
    Page::error(QStringLiteral("Falha ao realizar conexão com o servidor local"),
                QStringLiteral("Certifique-se de que o servidor local\n(KX Server 05) está em funcionamento e tente novamente. "
                               "Se o problema persistir entre em contato com o nosso suporte técnico."));
const Page serverOutdated =
    Page::error(QStringLiteral("Servidor local desatualizado"),
                QStringLiteral("Certifique-se de que o servidor local\n(KX Server 05) esteja na versão 2.5.6.5 ou superior e tente "
                               "novamente, se o problema persistir, entre em contato com o suporte técnico."));
const Page localDataFailed =
    Page::error(QStringLiteral("Falha ao obter configurações locais"),
                QStringLiteral("Houve uma falha ao tentar obter algumas configurações locais. Por favor, tente novamente."));
const Page shopInfoFailed =
    Page::error(QStringLiteral("Falha ao obter informações da loja"),
                QStringLiteral("Não foi possivel acessar os dados dessa loja no ifood, certifique se o APP tem acesso aos dados "
                               "dessa loja e tente novamente."));

// One run of the sequence on one start-up screen.
class Run {
public:
    Run(Context &ctx, QPointer<StartupScreen> screen)
        : ctx(ctx)
        , screen(std::move(screen))
    {
    }

    Context &ctx;
    QPointer<StartupScreen> screen;

    bool replaced() const { return !screen || screen->isReplaced(); }

    void show(const QString &status)
    {
        ctx.state.splashMessage = status;
        emit screen->statusChanged();
    }

    // Opens an error page on top of the start-up screen; the sequence stops there.
    StartupEnd stopOn(const Page &page, Transition transition = Transition::SlideFromRight)
    {
        if (ctx.navigator)
            ctx.navigator->push(page, transition);
        return StartupEnd::ErrorPage;
    }

    // Steps 5.1 to 5.7: what the maker's services know of this workstation. Nothing when the
    // sequence goes on.
    QCoro::Task<std::optional<StartupEnd>> onlineStart();
    // Steps 11 to 14.
    QCoro::Task<StartupEnd> loadShop();
};

QCoro::Task<std::optional<StartupEnd>> Run::onlineStart()
{
    show(startup::deviceStatus);
    const bool pending = co_await checkDevicePreRegistered(ctx);
    if (replaced())
        co_return StartupEnd::Replaced;
    if (pending) {
        if (ctx.navigator)
            ctx.navigator->replaceAll(Page{pages::regPreRegistered, {}});
        co_return StartupEnd::PreRegistered;
    }

    const DeviceRegistration registration = co_await checkDeviceRegistered(ctx);
    if (replaced())
        co_return StartupEnd::Replaced;
    if (registration == DeviceRegistration::NotRegistered) {
        if (ctx.navigator)
            ctx.navigator->push(Page{pages::regNotFound, {}}, Transition::SlideFromRight);
        co_return StartupEnd::NotRegistered;
    }
    if (registration != DeviceRegistration::Registered) {
        if (ctx.navigator)
            ctx.navigator->replaceAll(deviceLookupFailed);
        co_return StartupEnd::ErrorPage;
    }

    show(startup::authStatus);
    const bool authorised = co_await getKXServerAuth(ctx);
    if (replaced())
        co_return StartupEnd::Replaced;
    if (!authorised)
        co_return stopOn(serverAuthFailed, Transition::Default);

    // Opens its own page when the login fails; the sequence goes on with the token it had.
    co_await KxApiToken::getToken(ctx);
    if (replaced())
        co_return StartupEnd::Replaced;

    show(startup::serverConfigStatus);
    const bool configured = co_await getKXServerConfig(ctx);
    if (replaced())
        co_return StartupEnd::Replaced;
    if (!configured)
        co_return stopOn(serverConfigFailed);

    show(startup::ifoodStatus);
    const bool identified = co_await getIfoodConfig(ctx);
    if (replaced())
        co_return StartupEnd::Replaced;
    if (!identified)
        co_return stopOn(shopIdentityFailed);

    if (ctx.preferences && ctx.credentials) {
        const bool cached = co_await OfflineData::saveOfflineData(*ctx.preferences, *ctx.credentials, ctx.state);
        if (replaced())
            co_return StartupEnd::Replaced;
        if (!cached)
            consoleLine(QStringLiteral("Falha ao gravar os dados offline"));
    }
    co_return std::nullopt;
}

QCoro::Task<StartupEnd> Run::loadShop()
{
    show(startup::localDataStatus);
    // Each load runs only when the one before it loaded.
    const QList<QCoro::Task<bool> (*)(Context &)> loads{
        &GetMarketPlaceConfig::getMarketplaceConfig, &getLocalProducts, &getMarketplaceProd, &getPrinters, &getBrands};
    for (const auto load : loads) {
        const bool loaded = co_await load(ctx);
        if (replaced())
            co_return StartupEnd::Replaced;
        if (!loaded)
            co_return stopOn(localDataFailed);
    }

    co_await getSerieNFE(ctx);
    if (replaced())
        co_return StartupEnd::Replaced;
    co_await getMarkeplaceAuth(ctx);
    if (replaced())
        co_return StartupEnd::Replaced;
    const MerchantNameResult merchant = co_await getMerchantName(ctx);
    if (replaced())
        co_return StartupEnd::Replaced;
    if (merchant.pageShown)
        co_return StartupEnd::ErrorPage;   // iFood forbids the shop: its own page says so
    if (!merchant)
        co_return stopOn(shopInfoFailed);

    // A new start loads the menu anew instead of adding it a second time.
    ctx.state.marketPlaceData.marketPlaceCatalogs = {};
    co_await getCatalogs(ctx);
    if (replaced())
        co_return StartupEnd::Replaced;
    // A desktop shows no system notifications, so there is no permission to ask for.

    if (ctx.navigator)
        ctx.navigator->replaceAll(Page{pages::login, {}}, Transition::SlideFromRight);
    co_return StartupEnd::Login;
}

} // namespace

namespace Functions {

QString getCurrentAppVersion()
{
    return QStringLiteral(ZELMO_VERSION "." ZELMO_BUILD_NUMBER);
}

} // namespace Functions

void _getWindowsId(Context &ctx)
{
    QString id = ctx.machineId ? ctx.machineId->read() : QString();
    id.remove(QLatin1Char('{')).remove(QLatin1Char('}'));
    ctx.state.deviceId = id;
}

QString readLocalDate(Context &ctx, StartupScreen &screen)
{
    ctx.state.splashMessage = startup::settingsStatus;
    emit screen.statusChanged();
    if (!ctx.preferences)
        return QStringLiteral("as preferências do usuário não estão disponíveis");
    return LocalFiles::loadLocalData(*ctx.preferences, ctx.state).error;
}

QCoro::Task<StartupEnd> getInitialConfig(Context &appCtx, QPointer<StartupScreen> screen)
{
    // Nothing in the sequence depends on how a remote-log line was answered, so its lines are
    // held and go out in order once the sequence is over, whichever way it ends: the log's
    // requests go to the local server that the sequence is reading from, and would queue
    // beside its own.
    std::optional<QueuedRemoteLog> queuedLog;
    Context ctx = appCtx;
    if (appCtx.remoteLog) {
        queuedLog.emplace(*appCtx.remoteLog, QueuedRemoteLog::Start::OnRelease);
        ctx.remoteLog = &*queuedLog;
    }
    Run run(ctx, screen);
    if (run.replaced())
        co_return StartupEnd::Replaced;
    AppState &state = ctx.state;

    run.show(startup::waitStatus);
    state.installerPath = QDir::currentPath() + QStringLiteral("/installer.exe");
    _getWindowsId(ctx);

    run.show(startup::versionStatus);
    state.appVersion = Functions::getCurrentAppVersion();
    consoleLine(QStringLiteral("Current App Version: ") + state.appVersion);
    emit screen->statusChanged();
    // Only this start's answer decides: a restart after the registry went away starts offline.
    state.cloudOnline = false;
    QCoro::Task<void> version = reqServerAppVersion(ctx);
    // The cloud API and iFood are asked further on; their connections (TLS handshakes
    // included) are opened while the registry answers, side by side, instead of one by one
    // on the way. The registry's request went out first.
    ctx.http.preconnect({state.cloudApiUrl, QStringLiteral("https://") + state.ifoodApiHost});
    co_await version;
    if (run.replaced())
        co_return StartupEnd::Replaced;

    if (state.cloudOnline) {
        const std::optional<StartupEnd> end = co_await run.onlineStart();
        if (end)
            co_return *end;
    } else if (ctx.preferences && ctx.credentials) {
        co_await OfflineData::readOfflineData(*ctx.preferences, *ctx.credentials, state);
        if (run.replaced())
            co_return StartupEnd::Replaced;
    }

    const QString settingsError = readLocalDate(ctx, *screen);
    if (!settingsError.isEmpty()) {
        const QString warning = startup::settingsReadWarning + settingsError;
        // The warning may stay open for long: the lines so far need not wait for it.
        if (queuedLog)
            queuedLog->release();
        if (ctx.dialogs)
            co_await ctx.dialogs->warning(warning);
        co_return StartupEnd::SettingsWarning;
    }

    run.show(startup::connectionStatus);
    const QString address = co_await getConnectionAddress(ctx);
    if (run.replaced())
        co_return StartupEnd::Replaced;
    consoleLine(QStringLiteral("Endereço de acesso: ") + address);
    if (address.isEmpty())
        co_return run.stopOn(connectionFailed);

    state.serverAddress = address;
    const QString startLine = QStringLiteral("INICIANDO APLICAÇÃO EM (") + state.deviceDescription + QStringLiteral(")");
    co_await ctx.log(startLine);
    if (run.replaced())
        co_return StartupEnd::Replaced;
    const QString addressLine = QStringLiteral("Endereço de acesso: ") + state.serverAddress;
    co_await ctx.log(addressLine);
    if (run.replaced())
        co_return StartupEnd::Replaced;

    const bool recent = co_await getKxServerVersion(ctx);
    if (run.replaced())
        co_return StartupEnd::Replaced;
    if (!recent)
        co_return run.stopOn(serverOutdated);

    const StartupEnd end = co_await run.loadShop();
    co_return end;
}

} // namespace zelmo
