/*
 * Gives the order flows two scope guards, a logged step runner and small helpers for amounts and
 * order lists. The guards undo their effect in the destructor, so a coroutine that returns early
 * still restarts the countdown and closes its overlay. Numeric texts pass through realOf, on which
 * textIsZero and then lineLinked build.
 */
#include "workflow/flowsupport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace zelmo {

CountdownPause::CountdownPause(TabHooks hooks)
    : m_hooks(std::move(hooks))
{
    if (m_hooks.controllTimer)
        m_hooks.controllTimer(QStringLiteral("pause"));
}

CountdownPause::~CountdownPause()
{
    start();
}

void CountdownPause::start()
{
    if (m_started)
        return;
    // Set before the hook runs, so a nested call or the later destructor cannot start the
    // countdown twice.
    m_started = true;
    if (m_hooks.controllTimer)
        m_hooks.controllTimer(QStringLiteral("start"));
}

OverlayGuard::OverlayGuard(Dialogs *dialogs, Dialogs::Overlay overlay)
    : m_dialogs(dialogs)
{
    if (m_dialogs)
        m_dialogs->openOverlay(overlay);
}

OverlayGuard::~OverlayGuard()
{
    close();
}

void OverlayGuard::close()
{
    if (m_dialogs)
        m_dialogs->closeOverlay();
    // The null pointer doubles as the closed mark, which makes the destructor harmless after an
    // early close.
    m_dialogs = nullptr;
}

QCoro::Task<void> warn(Context &ctx, QString message)
{
    if (ctx.dialogs)
        co_await ctx.dialogs->warning(message);
}

QCoro::Task<bool> stepAtIfood(Context &ctx, QString announce, std::function<QCoro::Task<bool>()> action,
                              QString failureLine, QString message)
{
    co_await ctx.log(announce);
    const bool done = co_await action();
    if (done)
        co_return true;
    // Logged before the warning, which waits for the user.
    co_await ctx.log(failureLine);
    co_await warn(ctx, message);
    co_return false;
}

std::optional<double> realOf(const QString &text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

bool textIsZero(const QString &text)
{
    // Needed apart from the number test, because realOf gives none for empty text, and none means
    // not zero here.
    if (text.trimmed().isEmpty())
        return true;
    const auto value = realOf(text);
    return value && *value == 0.0;
}

bool lineLinked(const OrderItensBase &line)
{
    return !textIsZero(line.cod_pdv) && !textIsZero(line.vlr_preco_unitario);
}

QString fixedText(double value, int decimals)
{
    if (!std::isfinite(value) || decimals < 0)
        return QString();
    // The exact decimal digits of the binary value, well past the place that decides.
    char buffer[512];
    // The sign is left off until the end. The largest double has 309 whole digits, so the buffer
    // holds up to 171 decimals.
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals + 30, std::fabs(value));
    QByteArray digits(buffer);
    const qsizetype point = digits.indexOf('.');
    QByteArray whole = digits.left(point);
    QByteArray fraction = digits.mid(point + 1);
    const bool roundUp = fraction.at(decimals) >= '5';
    QByteArray kept = whole + fraction.left(decimals);
    if (roundUp) {
        // Carries through trailing nines: 9.996 with 2 decimals keeps "999", which becomes "000"
        // and then "1000", giving "10.00".
        qsizetype at = kept.size() - 1;
        while (at >= 0 && kept[at] == '9')
            kept[at--] = '0';
        if (at < 0)
            kept.prepend('1');
        else
            kept[at] = char(kept[at] + 1);
    }
    QString text = QString::fromLatin1(kept.left(kept.size() - decimals));
    if (decimals > 0)
        text += QLatin1Char('.') + QString::fromLatin1(kept.right(decimals));
    // Avoids a negative zero: -0.004 with 2 decimals gives "0.00".
    const bool allZero = std::all_of(kept.begin(), kept.end(), [](char c) { return c == '0'; });
    if (value < 0 && !allZero)
        text.prepend(QLatin1Char('-'));
    return text;
}

void replaceOrder(QList<OrderBase> &list, const OrderBase &order)
{
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (list[i].order_id == order.order_id) {
            QList<OrderBase> changed = list;
            changed[i] = order;
            list = std::move(changed);
            return;
        }
    }
}

QList<OrderBase> withoutOrder(const QList<OrderBase> &list, const QString &orderId)
{
    QList<OrderBase> kept;
    for (const OrderBase &record : list)
        if (record.order_id != orderId)
            kept.append(record);
    return kept;
}

std::chrono::milliseconds scaled(const Context &ctx, std::chrono::milliseconds duration)
{
    // At a scale of 0.01, 1000 ms becomes 10 ms; a product below half a millisecond becomes 0.
    return std::chrono::milliseconds(qRound64(double(duration.count()) * ctx.http.timeScale()));
}

} // namespace zelmo
