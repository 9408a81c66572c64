/*
 * Brings the app's window to one named scene, grabs it as an image and ends the event loop with an
 * exit code. startScreenshotDemo checks the name and starts one of two coroutines: run for the
 * scenes set up here and in the registration scenes, runShop for those that need a sandbox shop.
 * Both change the screen through the context's navigator and dialogs, wait for it to settle, and
 * finish in save. The window may go away during a wait, so it is held in a QPointer and checked
 * again after the waits.
 */
#include "screenshotdemo.h"

#include "registrationscenes.h"
#include "shopscenes.h"

#include "core/appstate.h"
#include "core/log.h"
#include "core/pagenames.h"
#include "ui/appui.h"
#include "ui/logincontroller.h"
#include "ui/updatecontroller.h"
#include "workflow/startupsequence.h"

#include <QCoreApplication>
#include <QCoro/QCoroTimer>
#include <QDir>
#include <QImage>
#include <QPointer>
#include <QQuickWindow>

namespace zelmo {

namespace {

using namespace std::chrono_literals;

// Time for the first page, fonts and images to settle, and for a dialog's entry.
constexpr auto settle = 1200ms;
// Also the pause after fields are filled, the device panel is opened or the update is started.
constexpr auto dialogEntry = 700ms;

// The login as a shop sees it after a start-up: online with an update known, or offline.
void showLogin(Context &context, bool online)
{
    AppState &state = context.state;
    // Fills the id only when none is known, and strips the braces: "{AB-1}" becomes "AB-1".
    if (context.machineId && state.deviceId.isEmpty())
        state.deviceId = context.machineId->read().remove(QLatin1Char('{')).remove(QLatin1Char('}'));
    state.codigoMM = QStringLiteral("20417");
    state.merchantName = QStringLiteral("Cantina Sabor da Vila");
    state.serverAddress = QStringLiteral("192.168.0.10");
    state.cloudOnline = online;
    // Follows the same flag as the cloud state, so the offline login has no update on offer
    // although the server version below is set in both cases.
    state.updateAvailable = online;
    state.formatedServerAppVersion = QStringLiteral("1.0.3.6");
    context.navigator->replaceAll(Page{pages::login, {}}, Navigator::Transition::SlideFromRight);
}

// A download that has reached 62 % and goes no further: the update screen mid-download.
class HeldDownloader : public Downloader {
public:
    // Reports progress once, 6,200,000 of 10,000,000 bytes, then sleeps for an hour. The task
    // therefore stays unfinished while the picture is taken, and no address is contacted.
    QCoro::Task<DownloadResult> download(QString, QString, std::function<void(qint64, qint64)> progress) override
    {
        progress(6'200'000, 10'000'000);
        co_await QCoro::sleepFor(std::chrono::hours(1));
        co_return DownloadResult{};
    }
    void cancel() override {}
};

// The update screen over the login, with the download running.
void showUpdate(Context &context)
{
    // Static because the context keeps a bare pointer to it and the download runs after this
    // function has returned.
    static HeldDownloader held;
    AppState &state = context.state;
    state.appVersion = Functions::getCurrentAppVersion();
    state.formatedServerAppVersion = QStringLiteral("1.0.3.6");
    state.installerUrl = QStringLiteral("https://127.0.0.1:1/update/installer.exe");
    state.installerPath = QDir::temp().filePath(QStringLiteral("zelmo-screenshot-installer.exe"));
    // Has to be in place before run calls startUpdate, or the update would go through whatever
    // downloader the context held.
    context.downloader = &held;
    // The login is laid down first so that the update page has a page beneath it, as in the app.
    context.navigator->replaceAll(Page{pages::login, {}});
    context.navigator->push(Page{pages::update, {}});
}

// Sets up the scene and returns at once; the caller waits for animations. Names not handled here
// go to the registration scenes. The splash never gets this far, because run leaves it out.
void showScene(AppUi &ui, const QString &name)
{
    Context &context = ui.context();
    if (name == QLatin1String("warning")) {
        context.dialogs->warning(QStringLiteral(
            "Não foi possível confirmar o pedido no iFood. Verifique a conexão com a internet e tente novamente."));
    } else if (name == QLatin1String("confirm")) {
        context.dialogs->confirm(QStringLiteral("Cancelar pedido"),
                                 QStringLiteral("Deseja realmente cancelar este pedido?"));
    } else if (name == QLatin1String("error")) {
        if (context.machineId && context.state.deviceId.isEmpty())
            context.state.deviceId = context.machineId->read().remove(QLatin1Char('{')).remove(QLatin1Char('}'));
        context.navigator->push(
            Page::error(QStringLiteral("Falha ao realizar conexão com o servidor local"),
                        QStringLiteral("Certifique-se de que o servidor local\n(KX Server 05) está em funcionamento e "
                                       "tente novamente. Se o problema persistir entre em contato com o nosso "
                                       "suporte técnico.")));
    } else if (name == QLatin1String("login") || name == QLatin1String("login-offline")) {
        showLogin(context, name == QLatin1String("login"));
    } else if (name == QLatin1String("update")) {
        showUpdate(context);
    } else if (name == QLatin1String("loading")) {
        context.dialogs->openOverlay(Dialogs::Overlay::Loading);
    } else if (name == QLatin1String("registering")) {
        context.dialogs->openOverlay(Dialogs::Overlay::FullScreenLoading);
    } else {
        showRegistrationScene(ui, name);
    }
}

void save(QQuickWindow &window, const QString &file)
{
    // Grabs the window as it is rendered at this moment, so animations have to be over before save
    // is called.
    const QImage shot = window.grabWindow();
    if (shot.save(file))
        consoleLine(QStringLiteral("Captura salva em ") + file);
    else
        qCWarning(lcApp).noquote() << "captura não salva em" << file;
    QCoreApplication::exit(shot.isNull() ? 1 : 0);
}

// The name and file are taken by value because a coroutine outlives the call that starts it, and
// references could dangle after the first wait. The shop is a bare pointer, so its owner must keep
// it until the app ends.
QCoro::Task<void> runShop(QPointer<QQuickWindow> window, ShopDay *shop, QString name, QString file)
{
    const bool ready = co_await showShopScene(*shop, *window, name);
    if (!window)
        co_return;
    if (!ready) {
        // Exit code 3 tells a scene that could not be set up from an unknown name, for which main
        // returns 2.
        qCritical().noquote() << "scene not set up:" << name;
        QCoreApplication::exit(3);
        co_return;
    }
    save(*window, file);
}

QCoro::Task<void> run(QPointer<AppUi> ui, QPointer<QQuickWindow> window, QString name, QString file)
{
    co_await QCoro::sleepFor(settle);
    if (!ui || !window)
        co_return;
    // The splash is the start-up screen already showing, so nothing is opened over it.
    if (name != QLatin1String("splash")) {
        showScene(*ui, name);
        co_await QCoro::sleepFor(dialogEntry);
        if (!window)
            co_return;
        // True just for a scene whose fields were filled; the extra wait lets the typed text and
        // focus be drawn.
        if (fillRegistrationScene(*window, name)) {
            co_await QCoro::sleepFor(dialogEntry);
            if (!window)
                co_return;
        }
    }
    if (name == QLatin1String("login-offline")) {
        // With the device panel open.
        if (auto *login = window->findChild<LoginController *>())
            login->toggleDeviceInfo();
        co_await QCoro::sleepFor(dialogEntry);
        if (!window)
            co_return;
    }
    // Started only now, when the update page and its controller exist and the held downloader is
    // in the context.
    if (name == QLatin1String("update")) {
        if (auto *update = window->findChild<UpdateController *>())
            update->startUpdate();
        co_await QCoro::sleepFor(dialogEntry);
        if (!window)
            co_return;
    }
    save(*window, file);
}

} // namespace

// The full set of accepted names: startScreenshotDemo refuses others, and main prints the list in
// its help text.
QStringList screenshotDemos()
{
    return QStringList{QStringLiteral("splash"), QStringLiteral("warning"), QStringLiteral("confirm"),
                       QStringLiteral("error"),  QStringLiteral("loading"), QStringLiteral("registering"),
                       QStringLiteral("login"),  QStringLiteral("login-offline"), QStringLiteral("update")}
           + registrationScenes() + shopScenes();
}

bool startScreenshotDemo(AppUi &ui, QQuickWindow &window, const QString &name, const QString &file, ShopDay *shop)
{
    if (!screenshotDemos().contains(name))
        return false;
    if (shopScenes().contains(name)) {
        if (!shop)
            return false;
        // The returned task is dropped on purpose of the call's shape: a QCoro task starts at once
        // and goes on after its Task object is gone. The same holds for run below.
        runShop(&window, shop, name, file);
    } else {
        run(&ui, &window, name, file);
    }
    // True means the demo was started; its outcome comes later as the exit code.
    return true;
}

} // namespace zelmo
