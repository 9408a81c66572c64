/*
 * Walks the visible item tree depth first and applies a visitor to each item; one public function
 * collects the controls without a name, the other counts the controls. Both share the same walk
 * and the same test for a control, so their results cover the same items.
 */
#include "support/accessibilitywalk.h"

#include <QQuickItem>

namespace zelmo::test {

namespace {

bool isControl(const QQuickItem *item)
{
    // inherits() compares class names along the meta-object chain, so derived controls match
    // without including Qt's private headers.
    return item->inherits("QQuickAbstractButton") || item->inherits("QQuickTextInput")
           || item->inherits("QQuickSlider") || item->inherits("QQuickTextEdit");
}

// Accessible.name as QML set it: the attached object is a child of the item.
QString accessibleName(const QQuickItem *item)
{
    for (const QObject *child : item->children()) {
        if (qstrcmp(child->metaObject()->className(), "QQuickAccessibleAttached") == 0)
            return child->property("name").toString();
    }
    return {};
}

template <typename Visit>
void walk(const QQuickItem *item, const Visit &visit)
{
    // An invisible item ends the walk for its whole subtree.
    if (!item || !item->isVisible())
        return;
    visit(item);
    for (const QQuickItem *child : item->childItems())
        walk(child, visit);
}

} // namespace

QStringList unnamedControls(const QQuickItem *root)
{
    QStringList out;
    walk(root, [&out](const QQuickItem *item) {
        if (isControl(item) && accessibleName(item).trimmed().isEmpty())
            out << (item->objectName().isEmpty() ? QString::fromLatin1(item->metaObject()->className()) : item->objectName());
    });
    return out;
}

int countControls(const QQuickItem *root)
{
    int count = 0;
    walk(root, [&count](const QQuickItem *item) { count += isControl(item) ? 1 : 0; });
    return count;
}

} // namespace zelmo::test
