/*
 * Picks one failure at random and either queues it in the sandbox or carries it out at once.
 * injectOne draws a kind and hands it to intakeFault or flowFault, which fill in the Fault by
 * reference, with transportFault supplying lateness or a dropped connection. A filled-in service
 * marks a Fault to be queued; token expiry and cancellations act on the sandbox directly and are
 * tallied in m_other. The draws share one generator, so repeating a schedule takes the same seed
 * and the same sequence of calls.
 */
#include "campaign/faultschedule.h"

namespace zelmo::campaign {

using sandbox::Fault;

namespace {

const QString local = QStringLiteral("/datasnap/rest/TZelmoFood");

// The intake's writes; the first four are upserts, the remote log is a plain append.
const QStringList intakeWrites = {local + "/func_PostMarketplacePedidos/", local + "/func_PostMarketplacePedidosPgto",
                                  local + "/func_PostMarketplacePedidosItens", local + "/func_PostMarketplaceProdutos",
                                  local + "/func_GetMarketplacePedidos/", local + "/savelogapi"};
// Order matters: the unreadable-body case draws index 0 or 1 alone, which leaves the
// acknowledgment out.
const QStringList ifoodPaths = {"/order/v1.0/events:polling", "/order/v1.0/orders/", "/order/v1.0/events/acknowledgment"};

// What the staff's flows ask of the local server. The first five change something there.
const QStringList flowLocalPaths = {local + "/func_InserirComanda/",        local + "/func_ReceberPedido/",
                                    local + "/func_PostMarketplacePedidos/", local + "/func_ImprimePedidoMarketplace/",
                                    local + "/func_imprimirCozinhaDoc/",     local + "/func_GetMarketplacePedidosItens/",
                                    local + "/func_GetMarketplaceProdutos/", local + "/func_ConsultarPedido/",
                                    local + "/func_GetMarketplacePedidos/",  local + "/func_ImprimeDanfeNfeDocumento/"};
// Must match the number of changing paths at the head of flowLocalPaths: the flows' transport
// faults draw index 0 to flowWrites - 1, here 0 to 4.
constexpr int flowWrites = 5;
const QStringList ifoodActions = {"confirm", "startPreparation", "readyToPickup", "dispatch"};

} // namespace

FaultSchedule::FaultSchedule(sandbox::Sandbox &sandbox, quint32 seed, double timeScale)
    : m_sandbox(sandbox)
    , m_timeScale(timeScale)
    , m_random(seed)
{
}

bool FaultSchedule::injectOne(const QStringList &placed, const QStringList &open)
{
    Fault fault;
    // Only a starting value: transportFault replaces it with a count that suits the way the
    // connection fails.
    fault.count = between(1, 3);
    // Twenty equally likely kinds: 0 to 11 go to the intake, 12 to 19 reach flowFault as 0 to 7
    // (17 arrives as 5). Several case labels on one branch are its weight, so a late or dropped
    // intake write (2 to 4) comes up three times in twenty.
    const int kind = between(0, 19);
    const bool placedOne = kind < 12 ? intakeFault(fault, kind, placed) : flowFault(fault, kind - 12, open);
    // An expired token or a cancellation has already happened by now and left the service empty;
    // there is no request to wait for, so nothing is queued.
    if (placedOne && !fault.service.isEmpty())
        m_sandbox.faults.add(fault);
    return placedOne;
}

void FaultSchedule::transportFault(Fault &fault, bool afterWorkAllowed)
{
    // The deadline shrinks with the campaign's clock. With a time scale of 0.1 it is 1000 ms, and
    // the late answer below comes after 1400 to 1900 ms.
    const int deadlineMs = int(10000 * m_timeScale);
    // between includes both ends, so without afterWorkAllowed the draw is 0 or 1 and the drop
    // after the work cannot come up.
    switch (between(0, afterWorkAllowed ? 2 : 1)) {
    case 0:   // the work is done, the answer comes after the deadline
        fault.delayMs = deadlineMs + 400 + between(0, deadlineMs / 2);
        fault.count = 1;
        break;
    case 1:   // dropped before the work (Qt resends twice: drop them all)
        fault.drop = true;
        fault.count = 3;
        break;
    default:   // the work is done, then the connection drops (and the request is resent)
        fault.dropAfterWork = true;
        fault.count = 1;
        break;
    }
}

bool FaultSchedule::intakeFault(Fault &fault, int kind, const QStringList &placed)
{
    switch (kind) {
    case 0:
    case 1:
        fault.service = "local";
        fault.pathPrefix = intakeWrites.at(between(0, int(intakeWrites.size()) - 1));
        fault.status = 500;
        return true;
    case 2:
    case 3:
    case 4:
        fault.service = "local";
        // Upserts only: here the write may be done although its answer is lost, so the same write
        // can arrive again, and the appending log is kept out of that.
        fault.pathPrefix = intakeWrites.at(between(0, 3));
        transportFault(fault, true);
        return true;
    case 5:
        fault.service = "ifood";
        fault.pathPrefix = ifoodPaths.at(between(0, 2));
        fault.status = 401;
        return true;
    case 6:
        fault.service = "ifood";
        fault.pathPrefix = ifoodPaths.at(between(0, 2));
        fault.status = QList<int>{500, 502, 503}.at(between(0, 2));
        return true;
    case 7:
    case 8:
        fault.service = "ifood";
        fault.pathPrefix = ifoodPaths.at(between(0, 2));
        transportFault(fault, false);
        return true;
    case 9:   // unreadable bodies
        if (chance(50)) {
            fault.service = "ifood";
            fault.pathPrefix = ifoodPaths.at(between(0, 1));
            fault.body = "{\"id\": \"corte";
        } else {
            fault.service = "local";
            fault.pathPrefix = intakeWrites.at(between(0, 3));
            fault.body = "<html>Service Unavailable</html>";
        }
        // The status says success, so only parsing the body can reveal the failure.
        fault.status = 200;
        fault.hasBody = true;
        return true;
    case 10:
        m_sandbox.ifood.expireTokens();
        ++m_other;
        return true;
    default: {
        if (placed.isEmpty())
            return false;
        // `placed` also holds finished orders, so the draw may hit one that can no longer be
        // cancelled.
        const QString id = placed.at(between(0, int(placed.size()) - 1));
        const QString refused = m_sandbox.cancelOrder(id, chance(50) ? "CONSUMER" : "CONSUMER_VIA_OPERATION");
        // A non-empty answer is the refusal. The caller then gets false and m_other stays as it
        // was, since nothing took effect.
        if (!refused.isEmpty())
            return false;
        ++m_other;
        return true;
    }
    }
}

bool FaultSchedule::flowFault(Fault &fault, int kind, const QStringList &open)
{
    switch (kind) {
    case 0:
    case 1:
        fault.service = "local";
        fault.pathPrefix = flowLocalPaths.at(between(0, int(flowLocalPaths.size()) - 1));
        fault.status = 500;
        return true;
    case 2:
    case 3:
        fault.service = "local";
        fault.pathPrefix = flowLocalPaths.at(between(0, flowWrites - 1));
        transportFault(fault, true);
        return true;
    case 4:   // unreadable bodies
        fault.service = "local";
        fault.pathPrefix = flowLocalPaths.at(between(0, int(flowLocalPaths.size()) - 1));
        fault.status = 200;
        fault.body = "<html>Service Unavailable</html>";
        fault.hasBody = true;
        return true;
    default: {   // iFood refuses or loses one action of an open order
        if (open.isEmpty())
            return false;
        fault.service = "ifood";
        const QString id = open.at(between(0, int(open.size()) - 1));
        // The order's id and the action are both in the path, so the fault is aimed at one button
        // of one order, such as its dispatch.
        fault.pathPrefix = "/order/v1.0/orders/" + id + "/" + ifoodActions.at(between(0, 3));
        // Kinds 5, 6 and 7 land here: one in three is an error status, the other two are transport
        // faults.
        if (kind == 5)
            fault.status = QList<int>{401, 500, 502, 503}.at(between(0, 3));
        else
            transportFault(fault, true);
        return true;
    }
    }
}

} // namespace zelmo::campaign
