#include "screenshotdemo.h"

#include "registrationscenes.h"

#include "core/appstate.h"
#include "core/log.h"
#include "ui/appui.h"

#include <QCoreApplication>
#include <QCoro/QCoroTimer>
#include <QImage>
#include <QPointer>
#include <QQuickWindow>

namespace zelmo {

namespace {

using namespace std::chrono_literals;

// Time for the first page, fonts and images to settle, and for a dialog's entry.
constexpr auto settle = 1200ms;
constexpr auto dialogEntry = 700ms;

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
    } else if (name == QLatin1String("loading")) {
        context.dialogs->openOverlay(Dialogs::Overlay::Loading);
    } else if (name == QLatin1String("registering")) {
        context.dialogs->openOverlay(Dialogs::Overlay::FullScreenLoading);
    } else {
        showRegistrationScene(ui, name);
    }
}

QCoro::Task<void> run(QPointer<AppUi> ui, QPointer<QQuickWindow> window, QString name, QString file)
{
    co_await QCoro::sleepFor(settle);
    if (!ui || !window)
        co_return;
    if (name != QLatin1String("splash")) {
        showScene(*ui, name);
        co_await QCoro::sleepFor(dialogEntry);
        if (!window)
            co_return;
        if (fillRegistrationScene(*window, name)) {
            co_await QCoro::sleepFor(dialogEntry);
            if (!window)
                co_return;
        }
    }
    const QImage shot = window->grabWindow();
    if (shot.save(file))
        consoleLine(QStringLiteral("Captura salva em ") + file);
    else
        qCWarning(lcApp).noquote() << "captura não salva em" << file;
    QCoreApplication::exit(shot.isNull() ? 1 : 0);
}

} // namespace

QStringList screenshotDemos()
{
    return QStringList{QStringLiteral("splash"), QStringLiteral("warning"), QStringLiteral("confirm"),
                       QStringLiteral("error"),  QStringLiteral("loading"), QStringLiteral("registering")}
           + registrationScenes();
}

bool startScreenshotDemo(AppUi &ui, QQuickWindow &window, const QString &name, const QString &file)
{
    if (!screenshotDemos().contains(name))
        return false;
    run(&ui, &window, name, file);
    return true;
}

} // namespace zelmo
