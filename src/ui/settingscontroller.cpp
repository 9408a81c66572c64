/*
 * Reads the settings for the screen straight from the app state and changes them along two paths.
 * The KDS, printing and volume settings change the state, emit changed() and are saved without a
 * restart. The operation type and the start-on-accept choice first ask for confirmation in a
 * coroutine, then end in restartApp, which saves and goes back to the start-up page. m_busy is
 * shared by these two, so a second question cannot open while one is waiting. The coroutines are
 * static and hold the screen through a QPointer, because it may be destroyed while they wait.
 */
#include "ui/settingscontroller.h"

#include "core/context.h"
#include "core/localfiles.h"
#include "core/pagenames.h"
#include "localserver/marketplaceconfig.h"
#include "ui/alarmvolume.h"
#include "workflow/orderpolling.h"
#include "workflow/flowsupport.h"

#include <QCoro/QCoroTimer>
#include <algorithm>
#include <cmath>

namespace zelmo {

void restartApp(Context &ctx)
{
    // Callers set the new value in the state before calling, so this save is what carries it over.
    // Both callers also touch nothing of their screen afterwards, since every page is replaced
    // below.
    if (ctx.preferences)
        LocalFiles::saveLocalData(*ctx.preferences, ctx.state);
    MarketPlaceData &data = ctx.state.marketPlaceData;
    data.acceptedOrders = {};
    data.preparingOrders = {};
    data.deliveredOrders = {};
    data.finishedOrders = {};
    data.lastLocalRead = {};
    if (ctx.navigator)
        ctx.navigator->replaceAll(Page{pages::splashScreen, {}});
}

bool SettingsController::invoicingMode() const
{
    return ui() && state().operationType == QLatin1String("V");
}

bool SettingsController::kitchenMode() const
{
    return ui() && state().operationType == QLatin1String("C");
}

QString SettingsController::serieNFE() const
{
    return ui() ? state().serieNFE : QString();
}

QString SettingsController::brandName() const
{
    if (!ui() || state().brandCode.isEmpty())
        return {};
    // The first entry with the code wins, and one without a name gives "". With code "07" absent
    // from the list the result is "CÓD. 07".
    for (const Brands &brand : state().pravikData.brandsList) {
        if (brand.COD_BANDEIRAS == state().brandCode)
            return brand.BANDEIRA.value_or(QString()).toUpper();
    }
    // A brand the list no longer holds is still the configured one: its code tells which.
    return QStringLiteral("CÓD. ") + state().brandCode;
}

bool SettingsController::startPreparationOnAccept() const
{
    return ui() && state().startPreparationOnAccept;
}

bool SettingsController::showOnKDS() const
{
    return ui() && state().showOnKDS;
}

bool SettingsController::autoPrintOrdemProducao() const
{
    return ui() && state().autoPrintOrdemProducao;
}

bool SettingsController::autoPrintEspelho() const
{
    return ui() && state().autoPrintEspelho;
}

bool SettingsController::hasPlayer() const
{
    // Needs both an alarm object and at least one output device.
    return ui() && context().alarm && !context().alarm->outputDevices().isEmpty();
}

double SettingsController::volume() const
{
    return ui() ? state().volumeAlert : 0.0;
}

bool SettingsController::volumeMuted() const
{
    return volume() < 0.1;
}

QString SettingsController::volumeLevel() const
{
    const double value = volume();
    // Rounded to the nearest whole step, halves upwards: 0.25 gives "3" and 0.14 gives "1".
    return value > 0.1 ? QString::number(std::lround(value * 10)) : QString();
}

void SettingsController::save()
{
    // Reads context() and state() without a test, so the callers check ui() first.
    if (context().preferences)
        LocalFiles::saveLocalData(*context().preferences, state());
}

void SettingsController::back()
{
    if (ui() && context().navigator)
        context().navigator->pop();
}

void SettingsController::chooseKitchenTickets()
{
    if (ui() && state().operationType != QLatin1String("C"))
        toggleOperationType(QStringLiteral("C"));
}

void SettingsController::chooseAutomaticInvoicing()
{
    if (!ui() || state().operationType == QLatin1String("V"))
        return;
    // Invoicing needs both a series and a brand, so the switch is refused before any question is
    // asked.
    if (state().serieNFE.isEmpty() || state().brandCode.isEmpty()) {
        // The task is not awaited: a QCoro task starts at the call and goes on after its Task
        // object is dropped.
        QCoro::Task<void> shown = warn(context(), QStringLiteral("É necessário definir um numero de Série e uma Bandeira "
                                                                 "na sessão VENDA para usar o Faturamento Automático."));
        Q_UNUSED(shown);
        return;
    }
    toggleOperationType(QStringLiteral("V"));
}

void SettingsController::toggleOperationType(const QString &value)
{
    if (!ui() || m_busy)
        return;
    changeOperationType(this, context(), value);
}

// Each co_await is a point where the screen can disappear, so self is tested again after it before
// being used. ctx is a plain reference and must outlive the whole coroutine.
QCoro::Task<void> SettingsController::changeOperationType(QPointer<SettingsController> self, Context &ctx, QString value)
{
    self->m_busy = true;
    const QString title = QStringLiteral("Alterando Modo de Funcionamento");
    const QString message = QStringLiteral("A aplicação será reiniciada para que a alteração tenha efeito. Deseja continuar?");
    // No answer at all counts as a refusal, the same as "no".
    const std::optional<bool> answer = co_await ctx.dialogs->confirm(title, message);
    if (self)
        self->m_busy = false;
    if (!self || !answer.value_or(false))
        co_return;
    // Busy again for the write, which keeps a second change from starting before the restart.
    // After a successful write it stays set, as the screen is about to be replaced.
    self->m_busy = true;
    OverlayGuard loading(ctx.dialogs, Dialogs::Overlay::Loading);
    const std::optional<QString> operationType = value;
    const std::optional<QString> sameBrand;
    // The write comes before the state changes: if it fails, the app still runs in the mode it
    // had.
    const bool written = co_await PostMarktPlaceConfig::postConfig(ctx, sameBrand, operationType);
    if (!written) {
        // Nothing changed: the screen stays as it was, without a message.
        if (self)
            self->m_busy = false;
        co_return;
    }
    // From here on self is not needed: the mode is already written, so the restart goes ahead even
    // when the screen is gone.
    co_await QCoro::sleepFor(scaled(ctx, restartPause));
    // The local server holds the new mode: the app follows it, from a new start-up.
    ctx.state.operationType = value;
    // Closed by hand, so that the overlay is gone before the pages are replaced rather than at the
    // end of the scope.
    loading.close();
    restartApp(ctx);
}

void SettingsController::changeStartPreparationOnAcceptConfig()
{
    if (!ui() || m_busy)
        return;
    changeStartOnAccept(this, context());
}

QCoro::Task<void> SettingsController::changeStartOnAccept(QPointer<SettingsController> self, Context &ctx)
{
    self->m_busy = true;
    const QString title = QStringLiteral("Deseja continuar?");
    const QString message = QStringLiteral("Para que essa alteração tenha efeito é necessário reniciar a aplicação.");
    const std::optional<bool> answer = co_await ctx.dialogs->confirm(title, message);
    // If the screen goes away during the question, the setting is left alone, even after a "yes".
    if (!self)
        co_return;
    self->m_busy = false;
    if (!answer.value_or(false)) {
        emit self->changed();   // the switch shows the value it had
        co_return;
    }
    OverlayGuard block(ctx.dialogs, Dialogs::Overlay::Block);
    // Flipped only after the confirmation; restartApp then saves it.
    ctx.state.startPreparationOnAccept = !ctx.state.startPreparationOnAccept;
    block.close();
    restartApp(ctx);
}

void SettingsController::changeShowOnKDSConfig()
{
    if (!ui())
        return;
    state().showOnKDS = !state().showOnKDS;
    emit changed();
    save();
}

void SettingsController::autoPrintOrdermProducaoChange()
{
    if (!ui())
        return;
    // Automatic invoicing prints as its own flow decides: the switch stays as it is.
    if (state().operationType == QLatin1String("V")) {
        // No value changed, but the signal makes the switch read its old value again after the
        // click.
        emit changed();
        return;
    }
    OverlayGuard block(context().dialogs, Dialogs::Overlay::Block);
    state().autoPrintOrdemProducao = !state().autoPrintOrdemProducao;
    emit changed();
    save();
}

void SettingsController::autoPrintEspelhoChange()
{
    if (!ui())
        return;
    OverlayGuard block(context().dialogs, Dialogs::Overlay::Block);
    state().autoPrintEspelho = !state().autoPrintEspelho;
    emit changed();
    save();
}

void SettingsController::moveVolume(double value)
{
    if (!ui())
        return;
    // Keeps the stored volume within 0 to 1: 1.3 becomes 1.0. It is not saved here, since a drag
    // calls this many times; saveVolume does that on release.
    state().volumeAlert = std::clamp(value, 0.0, 1.0);
    // An alarm that does not implement AlarmVolume gives null here, and then only the stored value
    // changes.
    if (auto *player = dynamic_cast<AlarmVolume *>(context().alarm))
        player->setVolume(audibleVolume(state().volumeAlert));
    emit changed();
}

void SettingsController::saveVolume()
{
    if (ui())
        save();
}

void SettingsController::openBrands()
{
    if (ui() && context().navigator)
        chooseBrand(this, context());
}

QCoro::Task<void> SettingsController::chooseBrand(QPointer<SettingsController> self, Context &ctx)
{
    const Page brands{pages::brands, {}};
    // Waits until the brands page is done. Its result is not used: changed() makes the screen read
    // the brand from the state again.
    const QVariant result = co_await ctx.navigator->pushForResult(brands);
    Q_UNUSED(result);
    if (self)
        emit self->changed();
}

} // namespace zelmo
