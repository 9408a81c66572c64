/*
 * Copies an order out of the app state when the sheet opens, asks whether it was printed, and runs
 * its prints one at a time. The coroutines' Tasks are dropped at the call: they start at once and
 * go on by themselves, holding the order through a shared pointer and the controller through a
 * QPointer. beginPrint() guards both print paths with the busy flag and opens the overlay, which
 * the path that got true closes again. The printed state is kept on the copy and written to the
 * list entry too.
 */
#include "ui/printsheetcontroller.h"

#include "core/appstate.h"
#include "localserver/documentoeletronico.h"
#include "localserver/printcontrol.h"
#include "localserver/printfunctions.h"
#include "localserver/printorder.h"
#include "ui/appui.h"

#include <QCoro/QCoroTimer>
#include <QPointer>

// Coroutines here await only named values (g++ 12 destroys temporaries of a co_await
// expression twice) and check the controller after every co_await.

namespace zelmo {

namespace {
const QString noFiscalRecordMessage = QStringLiteral("Falha ao obter registro do documento fiscal.");
const QString fiscalSentMessage = QStringLiteral("Impressão do espelho do pedido enviada com sucesso.");
const QString fiscalFailedMessage = QStringLiteral("Falha ao enviar a impressão do espelho do pedido.");
} // namespace

PrintSheetController::PrintSheetController(QObject *parent) : PageController(parent) {}

PrintSheetController::~PrintSheetController() = default;

QString PrintSheetController::orderId() const
{
    return m_order ? m_order->order_id : QString();
}

QString PrintSheetController::title() const
{
    return QStringLiteral("Impressão (Pedido ") + (m_order ? m_order->num_pedido : QString()) + QStringLiteral(")");
}

bool PrintSheetController::alreadyPrinted() const
{
    return m_order && m_order->alreadyPrinted;
}

bool PrintSheetController::offersFiscal() const
{
    return m_order && ui() && !m_order->doc_vinc.isEmpty() && state().operationType == QLatin1String("V");
}

OrderBase *PrintSheetController::listEntry(const QString &orderId) const
{
    MarketPlaceData &data = state().marketPlaceData;
    // The walk goes over pointers to the state's own lists, so the result can be written to. It
    // points into a list, so look it up again after a co_await instead of keeping it.
    for (QList<OrderBase> *list : {&data.acceptedOrders, &data.preparingOrders, &data.deliveredOrders, &data.finishedOrders})
        for (OrderBase &order : *list)
            if (order.order_id == orderId)
                return &order;
    return nullptr;
}

void PrintSheetController::openFor(const QString &orderId)
{
    if (!ui())
        return;
    const OrderBase *entry = listEntry(orderId);
    // Each opening makes a new copy, even for the same order, so the pointer itself tells one
    // opening from another in checkAlreadyPrinted().
    m_order = entry ? std::make_shared<OrderBase>(*entry) : nullptr;
    m_busy = false;
    emit changed();
    if (m_order) {
        QCoro::Task<void> check = checkAlreadyPrinted(m_order);
        Q_UNUSED(check);
    }
}

QCoro::Task<void> PrintSheetController::checkAlreadyPrinted(std::shared_ptr<OrderBase> order)
{
    QPointer<PrintSheetController> self(this);
    Context &ctx = context();
    m_checking = true;
    emit changed();
    const bool invoicing = ctx.state.operationType == QLatin1String("V");
    // With operation type "V" the print is looked up by order_id as COZINHA_IFOOD; with another
    // type, by doc_vinc as COZINHA.
    const QString key = invoicing ? order->order_id : order->doc_vinc;
    const QString kind = invoicing ? QStringLiteral("COZINHA_IFOOD") : QStringLiteral("COZINHA");
    const bool printed = co_await checkPrintStatus(ctx, key, kind);
    // A false answer keeps what this run knows: a print sent earlier still counts.
    if (printed) {
        // The shared copy can be written without the controller, but listEntry() is a member and
        // needs it alive.
        order->alreadyPrinted = true;
        if (self)
            if (OrderBase *entry = listEntry(order->order_id))
                entry->alreadyPrinted = true;
    }
    co_await QCoro::sleepFor(settle);
    // A sheet closed (or opened for another order) meanwhile is not redrawn.
    if (!self || m_order != order)
        co_return;
    m_checking = false;
    emit changed();
}

void PrintSheetController::printKitchen()
{
    QCoro::Task<void> run = print(QStringLiteral("COZINHA"));
    Q_UNUSED(run);
}

void PrintSheetController::printCopy()
{
    QCoro::Task<void> run = print(QStringLiteral("ESPELHO"));
    Q_UNUSED(run);
}

void PrintSheetController::printFiscal()
{
    QCoro::Task<void> run = printDocFiscal();
    Q_UNUSED(run);
}

bool PrintSheetController::beginPrint()
{
    // A refusal changes nothing and opens no overlay, so a caller that gets false must not close
    // one.
    if (!m_order || m_busy || !ui())
        return false;
    m_busy = true;
    emit changed();
    if (context().dialogs)
        context().dialogs->openOverlay(Dialogs::Overlay::Loading);
    return true;
}

QCoro::Task<void> PrintSheetController::print(QString kind)
{
    if (!beginPrint())
        co_return;
    QPointer<PrintSheetController> self(this);
    std::shared_ptr<OrderBase> order = m_order;
    Context &ctx = context();
    const bool sent = co_await Functions::printOrder(ctx, *order, kind);
    Q_UNUSED(sent);
    // The dialogs are reached through ctx, not the controller, so the overlay closes even when the
    // sheet was destroyed during the print.
    if (ctx.dialogs)
        ctx.dialogs->closeOverlay();
    // The order's own flag decides whether the list entry is marked, not the returned value.
    if (order->alreadyPrinted && self)
        if (OrderBase *entry = listEntry(order->order_id))
            entry->alreadyPrinted = true;
    co_await QCoro::sleepFor(settle);
    if (!self)
        co_return;
    m_busy = false;
    emit changed();
    emit closeRequested();
}

QCoro::Task<void> PrintSheetController::printDocFiscal()
{
    if (!beginPrint())
        co_return;
    QPointer<PrintSheetController> self(this);
    std::shared_ptr<OrderBase> order = m_order;
    Context &ctx = context();
    const CarrinhoNFE record = co_await getNFEFromDoc(ctx, order->doc_vinc);
    bool printed = false;
    QString message = noFiscalRecordMessage;
    // Without a record id nothing is sent, and the message stays the one for a missing record.
    if (record.id && !record.id->isEmpty()) {
        const QString port = ctx.state.selectedPrinterPort.value_or(QString());
        printed = co_await PrintFunctions::getImprimirDocumentoFiscal(ctx, port, *record.id);
        message = printed ? fiscalSentMessage : fiscalFailedMessage;
    }
    if (ctx.dialogs) {
        // The overlay closes only after the awaited warning returns.
        co_await ctx.dialogs->warning(message);
        ctx.dialogs->closeOverlay();
    }
    // A failure leaves the sheet open, to try again or print the order copy.
    if (printed)
        co_await QCoro::sleepFor(settle);
    // The warning may suspend as well as the pause, so this test is needed whether or not the
    // print succeeded.
    if (!self)
        co_return;
    m_busy = false;
    emit changed();
    if (printed)
        emit closeRequested();
}

} // namespace zelmo
