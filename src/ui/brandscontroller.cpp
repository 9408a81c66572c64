/*
 * Lists the card brands held in the app state and writes the picked one to the local server. A
 * pick runs from chosen() to confirm(), which works on after the screen is gone because it holds
 * the screen by QPointer and the rest through the context. m_saving spans the write and blocks a
 * second pick; a failure clears it, so the user can try again.
 */
#include "ui/brandscontroller.h"

#include "core/context.h"
#include "localserver/marketplaceconfig.h"
#include "localserver/referencelists.h"
#include "workflow/flowsupport.h"

#include <QCoro/QCoroTimer>

namespace zelmo {

QString returnBrandType(const QString &type)
{
    if (type == QLatin1String("P"))
        return QStringLiteral("Pix");
    if (type == QLatin1String("D"))
        return QStringLiteral("Débito");
    if (type == QLatin1String("C"))
        return QStringLiteral("Crédito");
    return {};
}

QList<PickEntry> BrandsController::entries() const
{
    // One entry per brand, in list order: chosen() uses the row number as an index into the same
    // brandsList, so skipping or sorting entries here would pick the wrong brand.
    QList<PickEntry> out;
    const QString &brandCode = state().brandCode;
    for (const Brands &brand : state().pravikData.brandsList) {
        // A brand without a code is never the configured one, even while none is configured.
        const bool selected = brand.COD_BANDEIRAS && !brand.COD_BANDEIRAS->isEmpty() && *brand.COD_BANDEIRAS == brandCode;
        out.append({brand.BANDEIRA.value_or(QString()), returnBrandType(brand.FLG_TIPO.value_or(QString())), selected});
    }
    return out;
}

QCoro::Task<bool> BrandsController::load(Context &ctx)
{
    return getBrands(ctx);
}

void BrandsController::chosen(int index)
{
    if (m_saving)
        return;
    const Brands brand = state().pravikData.brandsList.value(index);
    if (brand.FLG_TIPO.value_or(QString()) == QLatin1String("P")) {
        // The task is dropped on purpose: a QCoro coroutine runs on without its handle.
        QCoro::Task<void> shown = warn(context(), QStringLiteral("Selecione uma bandeira de crédito ou débito"));
        Q_UNUSED(shown);
        return;
    }
    confirm(this, context(), brand.COD_BANDEIRAS.value_or(QString()));
}

QCoro::Task<void> BrandsController::confirm(QPointer<BrandsController> self, Context &ctx, QString code)
{
    self->m_saving = true;
    emit self->changed();
    OverlayGuard loading(ctx.dialogs, Dialogs::Overlay::Loading);
    const std::optional<QString> codBrand = code;
    const std::optional<QString> sameOperationType;
    const bool written = co_await PostMarktPlaceConfig::postConfig(ctx, codBrand, sameOperationType);
    co_await QCoro::sleepFor(scaled(ctx, writePause));
    // Closed before the page pops or the warning opens, so the waiting overlay covers neither.
    loading.close();
    if (written) {
        // The local server holds the new brand: so does the app, whether the screen is
        // still open or not.
        ctx.state.brandCode = code;
        // A screen closed meanwhile must not pop, or the page now on top would go instead.
        if (self && ctx.navigator)
            ctx.navigator->pop(true);
        co_return;
    }
    if (self) {
        self->m_saving = false;
        emit self->changed();
    }
    const QString message = QStringLiteral("Falha ao gravar configuração, tente novamente");
    co_await warn(ctx, message);
}

} // namespace zelmo
