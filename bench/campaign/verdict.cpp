/*
 * Judges each iFood order against the rows, tickets and carts the sandbox's local server holds at
 * the end. compare first collects the orders with unacknowledged events, then has keptFor count
 * what is stored for each order and turns those counts into yes-or-no findings. The tallies
 * therefore count orders, not surplus rows, and one order can add to several of them. The two line
 * counters set how long a ticket or a cart has to be, each by its own rule. Nothing is changed in
 * the sandbox or at the staff desk.
 */
#include "campaign/verdict.h"

#include <QSet>

namespace zelmo::campaign {

using sandbox::IfoodEvent;
using sandbox::IfoodOrder;
using sandbox::Json;
using sandbox::textAt;

namespace {

bool zeroText(const QString &text)
{
    bool number = false;
    const double value = text.toDouble(&number);
    return text.isEmpty() || (number && value == 0.0);
}

// The order's lines (items and options) that are linked to a product with a price.
int linkedLines(const sandbox::LocalStore &local, const QString &orderId)
{
    int linked = 0;
    for (const Json &row : local.items.rows()) {
        if (textAt(row, "order_id") != orderId)
            continue;
        for (const Json &link : local.links.rows())
            if (textAt(link, "id_produto") == textAt(row, "item_code")) {
                // The first link with the line's code decides, and the search ends there even when
                // it adds nothing: with code "1001" but price "0" the line is not expected on a
                // ticket, whatever a later link says.
                linked += (!zeroText(textAt(link, "cod_prod")) && !zeroText(textAt(link, "vlr_preco_market"))) ? 1 : 0;
                break;
            }
    }
    return linked;
}

// The order's stored lines with a price and a code: their own, or for a line stored
// without one the code its product link gives. The sale cart is built from the lines as
// stored (the kitchen ticket from the product links).
int storedLinkedLines(const sandbox::LocalStore &local, const QString &orderId)
{
    int linked = 0;
    for (const Json &row : local.items.rows()) {
        // The price has to be the stored line's own; unlike the code, it is not looked up in the
        // link.
        if (textAt(row, "order_id") != orderId || zeroText(textAt(row, "vlr_preco_unitario")))
            continue;
        QString code = textAt(row, "cod_pdv");
        // A price of "25.90" with an empty cod_pdv still counts when the first matching link gives
        // "1001"; with no link the code stays empty and the line is left out.
        if (zeroText(code))
            for (const Json &link : local.links.rows())
                if (textAt(link, "id_produto") == textAt(row, "item_code")) {
                    code = textAt(link, "cod_prod");
                    break;
                }
        linked += zeroText(code) ? 0 : 1;
    }
    return linked;
}

// What the local server holds for one order. shortTickets and shortCarts are how many of the
// tickets and carts have too few lines; status and flgVinc stay empty when there is no row.
struct Kept {
    int rows = 0, lines = 0, payments = 0, tickets = 0, carts = 0;
    int shortTickets = 0, shortCarts = 0;
    QString status, flgVinc;
};

Kept keptFor(const sandbox::LocalStore &local, const IfoodOrder &order)
{
    const QString id = order.id();
    Kept kept;
    for (const Json &row : local.orders.rows())
        if (textAt(row, "order_id") == id) {
            ++kept.rows;
            // With duplicated rows the last one read supplies the status and flgVinc that compare
            // judges.
            kept.status = textAt(row, "order_status");
            kept.flgVinc = textAt(row, "flg_vinc");
        }
    for (const Json &row : local.items.rows())
        kept.lines += textAt(row, "order_id") == id ? 1 : 0;
    for (const Json &row : local.payments.rows())
        kept.payments += textAt(row, "order_id") == id ? 1 : 0;
    const int linked = linkedLines(local, id);
    for (const Json &ticket : local.tickets)
        if (textAt(ticket, "ORDER_ID") == id) {
            ++kept.tickets;
            // With three linked lines a ticket of two is short; one without a "lines" entry counts
            // as having none. The yardstick is the links as they stand at the end, not as they
            // were when the ticket was made.
            kept.shortTickets += int(ticket.value("lines", Json::array()).size()) < linked ? 1 : 0;
        }
    // A cart names its order by the order's number (display ids are never reused).
    const int sold = storedLinkedLines(local, id);
    for (const Json &cart : local.carts)
        if (textAt(cart.value("pedido", Json::object()), "numero") == order.displayId()) {
            ++kept.carts;
            kept.shortCarts += int(cart.value("itens", Json::array()).size()) < sold ? 1 : 0;
        }
    return kept;
}

} // namespace

// Reads the final state, so call it once the campaign has settled: an order still on its way
// counts as stuck. Orders without a plan are judged too, but stay out of both invoicing tallies.
Verdict compare(const sandbox::Sandbox &sandbox, const StaffDesk &staff)
{
    Verdict verdict;
    QSet<QString> pendingOrders;
    for (const IfoodEvent &event : sandbox.ifood.events)
        if (!event.acknowledged)
            pendingOrders.insert(event.orderId);
    for (const IfoodOrder &order : sandbox.ifood.orders) {
        ++verdict.orders;
        int expectedLines = 0;
        for (const Json &item : order.details["items"])
            expectedLines += 1 + int(item.value("options", Json::array()).size());
        const Kept kept = keptFor(sandbox.local, order);
        const bool whole = kept.rows == 1 && kept.lines == expectedLines && kept.payments == 1;
        // lost and doubled can both hold, for instance with two rows and no payment, and the order
        // then adds to both tallies.
        const bool lost = kept.rows == 0 || kept.lines < expectedLines || kept.payments == 0;
        const bool doubled = kept.rows > 1 || kept.lines > expectedLines || kept.payments > 1;
        // Needs a stored row; an order with none is already counted as lost and has no status to
        // compare.
        const bool wrongStatus = kept.rows > 0 && kept.status != order.status;
        const bool stuck = !order.finished() || wrongStatus;
        verdict.lost += lost ? 1 : 0;
        verdict.duplicatedRows += doubled ? 1 : 0;
        verdict.duplicatedTickets += kept.tickets > 1 ? 1 : 0;
        verdict.duplicatedNfe += kept.carts > 1 ? 1 : 0;
        // Limited to whole orders: everything was stored exactly once, yet an event is still open.
        // This alone does not put the order among the findings below.
        verdict.unacknowledgedButWritten += (whole && pendingOrders.contains(order.id())) ? 1 : 0;
        verdict.shortTickets += kept.shortTickets > 0 ? 1 : 0;
        verdict.shortCarts += kept.shortCarts > 0 ? 1 : 0;
        verdict.wrongStatus += wrongStatus ? 1 : 0;
        verdict.stuck += stuck ? 1 : 0;
        verdict.concluded += order.status == QLatin1String("CON") ? 1 : 0;
        verdict.cancelled += order.status == QLatin1String("CAN") ? 1 : 0;
        const OrderPlan *plan = staff.planOf(order.id());
        // Only a concluded order can be missing its invoice, so a cancelled "V" order is neither
        // invoiced nor notInvoiced.
        const bool invoicing = plan && plan->operationType == QLatin1String("V") && order.status == QLatin1String("CON");
        verdict.invoiced += (invoicing && kept.flgVinc == QLatin1String("V")) ? 1 : 0;
        const bool notInvoiced = invoicing && kept.flgVinc != QLatin1String("V");
        verdict.notInvoiced += notInvoiced ? 1 : 0;
        // An order dispatched without its invoice is listed too (not counted as a fault: the
        // staff give up invoicing after a few failed runs), so that --trace shows why.
        if (!(lost || doubled || stuck || notInvoiced || kept.tickets > 1 || kept.carts > 1 || kept.shortTickets
              || kept.shortCarts))
            continue;
        // Appended together with its text below, so both lists share their indexes.
        verdict.findingOrders << order.id();
        verdict.findings << QStringLiteral("%1 (%2, %3): iFood %4, local %5, rows %6, lines %7/%8, payments %9, "
                                               "tickets %10 (short %11), carts %12 (short %13), presses %14%15")
                                    .arg(order.id(), order.displayId(), plan ? plan->operationType : QStringLiteral("-"),
                                         order.status, kept.status)
                                    .arg(kept.rows)
                                    .arg(kept.lines)
                                    .arg(expectedLines)
                                    .arg(kept.payments)
                                    .arg(kept.tickets)
                                    .arg(kept.shortTickets)
                                    .arg(kept.carts)
                                    .arg(kept.shortCarts)
                                    .arg(plan ? plan->presses : 0)
                                    .arg(notInvoiced ? QStringLiteral(", dispatched without an invoice") : QString());
    }
    return verdict;
}

} // namespace zelmo::campaign
