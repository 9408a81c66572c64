#include "workflow/orderstatus.h"

#include "localserver/orderreads.h"

#include <QStringList>

// Coroutines here await only named values (g++ 12 destroys temporaries of a co_await
// expression twice).

namespace zelmo {

namespace {

bool ends(const QString &code)
{
    return code == QLatin1String("CON") || code == QLatin1String("CAN");
}

// The stage's place in an order's life; the two ends share the last place; -1 for a
// status outside the stages.
int stageOf(const QString &code)
{
    static const QStringList stages = {QStringLiteral("PLC"), QStringLiteral("CFM"), QStringLiteral("PRS"),
                                       QStringLiteral("RTP"), QStringLiteral("DSP")};
    if (ends(code))
        return int(stages.size());
    return int(stages.indexOf(code));
}

} // namespace

bool movesBack(const QString &stored, const QString &next)
{
    if (stored == next)
        return false;
    const int from = stageOf(stored);
    const int to = stageOf(next);
    if (from < 0 || to < 0)
        return false;
    return ends(stored) || to < from;
}

QCoro::Task<StatusWrite> statusWriteFor(Context &ctx, QString orderId, QString next)
{
    const std::optional<QString> stored = co_await GetOrders::getOrderStatus(ctx, orderId);
    if (!stored) {
        const QString line = QStringLiteral("Falha ao consultar o pedido ") + orderId + QStringLiteral(" na Base Local");
        co_await ctx.log(line);
        co_return StatusWrite::Unknown;
    }
    if (!movesBack(*stored, next))
        co_return StatusWrite::Write;
    const QString line = QStringLiteral("Pedido ") + orderId + QStringLiteral(" já está em ") + *stored
                         + QStringLiteral(" na Base Local: status ") + next + QStringLiteral(" não gravado");
    co_await ctx.log(line);
    co_return StatusWrite::Keep;
}

} // namespace zelmo
