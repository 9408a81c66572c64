/*
 * Takes a product code for one order line and carries it through check, optional iFood update,
 * link write and order line correction. submit() sets m_busy and starts save(), which works on
 * copies of the fields and ends by clearing m_busy. The sheet does not close itself:
 * closeRequested tells its owner to, with true after a saved link and false from pop().
 */
#include "ui/externalcodecontroller.h"

#include "core/appstate.h"
#include "ifood/externalcode.h"
#include "localserver/marketplaceprodutolocal.h"
#include "ui/appui.h"

#include <QCoro/QCoroTimer>
#include <QPointer>
#include <algorithm>

// Coroutines here await only named values (g++ 12 destroys temporaries of a co_await
// expression twice) and check the controller after every co_await.

namespace zelmo {

namespace {
QString lineText(const QVariantMap &line, const char *key)
{
    return line.value(QString::fromLatin1(key)).toString();
}
} // namespace

bool ExternalCodeController::desktop() const
{
    return ui() && state().deviceType == QLatin1String("Desktop");
}

void ExternalCodeController::setOrderId(const QString &orderId)
{
    if (orderId == m_orderId)
        return;
    m_orderId = orderId;
    emit changed();
}

void ExternalCodeController::setLine(const QVariantMap &line)
{
    m_line = line;
    emit changed();
}

void ExternalCodeController::setCode(const QString &code)
{
    QString digits;
    // Compared with '0' to '9' rather than QChar::isDigit(), which also accepts the digits of
    // other scripts: "12a-3" becomes "123".
    for (const QChar c : code)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digits += c;
    // Always announced: a field holding a dropped character shows the digits again.
    m_code = digits;
    emit changed();
}

void ExternalCodeController::setUpdateIfood(bool on)
{
    if (on == m_updateIfood)
        return;
    m_updateIfood = on;
    emit changed();
}

void ExternalCodeController::reset(const QString &orderId, const QVariantMap &line)
{
    m_orderId = orderId;
    m_line = line;
    m_code.clear();
    m_updateIfood = false;
    m_busy = false;
    emit changed();
}

void ExternalCodeController::pop(bool hadFocus)
{
    if (!hadFocus) {
        emit closeRequested(false);
        return;
    }
    // The QPointer is a parameter, so the sheet may be destroyed during the pause; the signal is
    // then left out.
    [](QPointer<ExternalCodeController> self) -> QCoro::Task<void> {
        co_await QCoro::sleepFor(unfocusDelay);
        if (self)
            emit self->closeRequested(false);
    }(this);
}

void ExternalCodeController::submit()
{
    if (!submitEnabled() || !ui())
        return;
    // Set before save() starts: submitEnabled() turns false, and a second click cannot start
    // another write.
    m_busy = true;
    emit changed();
    QCoro::Task<void> run = save();
    Q_UNUSED(run);
}

QCoro::Task<void> ExternalCodeController::save()
{
    QPointer<ExternalCodeController> self(this);
    Context &ctx = context();
    Dialogs *dialogs = ctx.dialogs;
    // Copied because the fields can change, or the controller go away, at any co_await below.
    const QString code = m_code;
    const QVariantMap line = m_line;
    const QString orderId = m_orderId;
    const bool toIfood = m_updateIfood;

    // Only zeros mean "no local product"; a text too long to read as a number is a code.
    bool readable = false;
    // A failed conversion also gives 0, so readable has to be checked too: "000" is zero, a
    // 25-digit code is not.
    const qlonglong number = code.toLongLong(&readable);
    const bool zero = readable && number == 0;
    bool go = true;
    if (!zero) {
        const QList<LocalProducts> &products = ctx.state.pravikData.localProducts;
        // Compared as text: "007" does not match a product stored as "7".
        const bool known = std::any_of(products.begin(), products.end(),
                                       [&code](const LocalProducts &product) { return product.cod_prod == code; });
        if (!known) {
            go = false;
            if (dialogs)
                co_await dialogs->warning(unknownCodeMessage);
        }
    } else if (dialogs) {
        const QString title = QStringLiteral("Deseja continuar?");
        const QString message = QStringLiteral("Produtos com o código PDV igual a 0 não serão inclusos na comanda.");
        const std::optional<bool> answer = co_await dialogs->confirm(title, message);
        // A dismissed question has no answer and counts as no.
        go = answer.value_or(false);
    }
    if (!go) {
        if (self) {
            m_busy = false;
            emit changed();
        }
        co_return;
    }

    // Opened by hand, not by a guard: a return added before closeOverlay() would leave the overlay
    // up.
    if (dialogs)
        dialogs->openOverlay(Dialogs::Overlay::Loading);
    const QString itemCode = lineText(line, "itemCode");
    if (toIfood) {
        // Whatever iFood answers, the local link is saved.
        if (line.value(QStringLiteral("isComplemento")).toBool())
            co_await updateOptionItemExternalCode(ctx, itemCode, code);
        else
            co_await updateItemExternalCode(ctx, itemCode, code);
    }
    const std::optional<double> price = line.value(QStringLiteral("vlrPrecoUnitario")).toDouble();
    const QString description = lineText(line, "descricao");
    const bool saved = co_await postMarketplaceProdutoLocal(ctx, itemCode, description, code, price);
    // The order line is corrected only once the link is saved, so a failed save leaves the stored
    // order untouched.
    if (saved) {
        const QString parent = lineText(line, "itemIdPrincipal");
        // Stays without a value for a line that belongs to no other line.
        std::optional<QString> parentLine;
        if (!parent.isEmpty())
            parentLine = parent;
        const QString lineId = lineText(line, "uniqueId");
        co_await postUpdateCodPdv(ctx, orderId, lineId, code, parentLine, itemCode);
    }
    if (dialogs)
        dialogs->closeOverlay();
    // The overlay is closed by now and m_busy still set, so CONFIRMAR stays disabled until the
    // warning is answered.
    if (!saved && self && dialogs)
        co_await dialogs->warning(codeUpdateFailedMessage);
    if (!self)
        co_return;
    m_busy = false;
    emit changed();
    if (saved)
        emit closeRequested(true);
}

} // namespace zelmo
