// The mouse and keyboard input the harness sends to its window (Qt's test library).

#include "support/qmlharness.h"

#include <QTest>

namespace zelmo::test {

bool QmlHarness::click(const QString &objectName)
{
    const QQuickItem *item = find(objectName);
    if (!item)
        return false;
    clickAt(item->mapToScene(QPointF(item->width() / 2, item->height() / 2)));
    return true;
}

void QmlHarness::clickAt(QPointF windowPoint)
{
    QTest::mouseClick(m_window, Qt::LeftButton, {}, windowPoint.toPoint());
}

void QmlHarness::pressKey(Qt::Key key)
{
    QTest::keyClick(m_window, key);
}

void QmlHarness::typeText(const QString &text)
{
    // Qt 6.4 has no QTest::keyClicks for a QWindow.
    for (const QChar c : text)
        QTest::keyClick(m_window, c.toLatin1());
}

} // namespace zelmo::test
