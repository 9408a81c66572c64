#pragma once
// A ring and an arc over it, painted: the spinner's turning arc and the acceptance ring's
// time left. Painted in C++ instead of a QML Canvas, whose script runs for each repaint and
// whose drawing context costs the start-up screen its first use.

#include <QColor>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace zelmo {

class ArcItem : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    // The arc's colour and the ring's behind it (transparent: no ring).
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY appearanceChanged)
    Q_PROPERTY(QColor trackColor READ trackColor WRITE setTrackColor NOTIFY appearanceChanged)
    Q_PROPERTY(qreal lineWidth READ lineWidth WRITE setLineWidth NOTIFY appearanceChanged)
    // Where the arc starts, in degrees clockwise from twelve o'clock, and how far it runs
    // clockwise (0 to 360).
    Q_PROPERTY(qreal startAngle READ startAngle WRITE setStartAngle NOTIFY appearanceChanged)
    Q_PROPERTY(qreal spanAngle READ spanAngle WRITE setSpanAngle NOTIFY appearanceChanged)

public:
    explicit ArcItem(QQuickItem *parent = nullptr);

    QColor color() const { return m_color; }
    void setColor(const QColor &color);
    QColor trackColor() const { return m_trackColor; }
    void setTrackColor(const QColor &color);
    qreal lineWidth() const { return m_lineWidth; }
    void setLineWidth(qreal width);
    qreal startAngle() const { return m_startAngle; }
    void setStartAngle(qreal degrees);
    qreal spanAngle() const { return m_spanAngle; }
    void setSpanAngle(qreal degrees);

    void paint(QPainter *painter) override;

signals:
    void appearanceChanged();

private:
    template <typename T>
    void change(T &field, const T &value);

    QColor m_color{Qt::black};
    QColor m_trackColor{Qt::transparent};
    qreal m_lineWidth = 3;
    qreal m_startAngle = 0;
    qreal m_spanAngle = 0;
};

} // namespace zelmo
