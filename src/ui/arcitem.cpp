/*
 * Paints a full ring and a round-capped arc along the same circle. The setters limit values that
 * have a range and pass them to change(), which stores them, signals and schedules the repaint;
 * paint() relies on those limits.
 */
#include "ui/arcitem.h"

#include <QPainter>
#include <QPen>
#include <algorithm>
#include <cmath>

namespace zelmo {

ArcItem::ArcItem(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

template <typename T>
void ArcItem::change(T &field, const T &value)
{
    // A binding that yields the same value again costs neither a signal nor a repaint.
    if (field == value)
        return;
    field = value;
    emit appearanceChanged();
    update();
}

void ArcItem::setColor(const QColor &color)
{
    change(m_color, color);
}

void ArcItem::setTrackColor(const QColor &color)
{
    change(m_trackColor, color);
}

void ArcItem::setLineWidth(qreal width)
{
    change(m_lineWidth, std::max<qreal>(0, width));
}

void ArcItem::setStartAngle(qreal degrees)
{
    change(m_startAngle, degrees);
}

void ArcItem::setSpanAngle(qreal degrees)
{
    change(m_spanAngle, std::clamp<qreal>(degrees, 0, 360));
}

void ArcItem::paint(QPainter *painter)
{
    // The line runs along a circle inside the item: its outer edge touches the item's sides.
    const qreal side = std::min(width(), height());
    if (side <= m_lineWidth || m_lineWidth <= 0)
        return;
    // A pen is centred on its path, hence half a width of inset. An item of 40 by 60 with line
    // width 4 gives a circle of 36 at (2, 12).
    const qreal inset = m_lineWidth / 2;
    const QRectF circle((width() - side) / 2 + inset, (height() - side) / 2 + inset, side - m_lineWidth, side - m_lineWidth);
    painter->setRenderHint(QPainter::Antialiasing);
    if (m_trackColor.alpha() > 0) {
        painter->setPen(QPen(m_trackColor, m_lineWidth));
        painter->drawEllipse(circle);
    }
    if (m_spanAngle <= 0 || m_color.alpha() == 0)
        return;
    QPen pen(m_color, m_lineWidth);
    pen.setCapStyle(Qt::RoundCap);
    painter->setPen(pen);
    // QPainter counts sixteenths of a degree, from three o'clock, anticlockwise.
    const int start = int(std::lround((90 - m_startAngle) * 16));
    // Negative spans run clockwise: startAngle 0 and spanAngle 90 give 1440 and -1440, from twelve
    // to three o'clock.
    const int span = -int(std::lround(m_spanAngle * 16));
    painter->drawArc(circle, start, span);
}

} // namespace zelmo
