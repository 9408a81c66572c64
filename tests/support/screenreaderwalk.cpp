#include "support/screenreaderwalk.h"

#include <QAccessible>
#include <QFont>
#include <QHash>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSet>

namespace zelmo::test {

namespace {

bool shown(const QQuickItem *item)
{
    for (const QQuickItem *at = item; at; at = at->parentItem()) {
        if (!at->isVisible() || at->opacity() <= 0.0)
            return false;
    }
    return true;
}

QString describe(const QQuickItem *item, const QString &extra = {})
{
    QString line = QStringLiteral("%1 \"%2\"").arg(QString::fromLatin1(item->metaObject()->className()), item->objectName());
    return extra.isEmpty() ? line : line + QLatin1Char(' ') + extra;
}

QString accessibleName(QQuickItem *item)
{
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(item);
    return accessible ? accessible->text(QAccessible::Name) : QString();
}

bool isControl(const QQuickItem *item)
{
    return item->inherits("QQuickAbstractButton") || item->inherits("QQuickTextInput")
           || item->inherits("QQuickTextEdit") || item->activeFocusOnTab();
}

// The accessibility tree under `node`: every object a screen reader reaches, with its role.
void collect(QAccessibleInterface *node, QHash<QObject *, QAccessible::Role> &reached, int depth = 0)
{
    if (!node || depth > 64)
        return;
    if (QObject *object = node->object())
        reached.insert(object, node->role());
    for (int i = 0; i < node->childCount(); ++i)
        collect(node->child(i), reached, depth + 1);
}

// A text inside a control that has a name: the control speaks for it.
bool insideNamedControl(QQuickItem *item, QQuickItem *root)
{
    for (QQuickItem *at = item->parentItem(); at && at != root->parentItem(); at = at->parentItem()) {
        if (isControl(at) && !accessibleName(at).trimmed().isEmpty())
            return true;
    }
    return false;
}

// Controls take their accessible role once a screen reader is active, as on a desktop with one.
void activateScreenReader()
{
    if (!QAccessible::isActive())
        QAccessible::setActive(true);
}

} // namespace

QStringList namelessControls(QQuickItem *root)
{
    activateScreenReader();
    QStringList unnamed;
    const QList<QQuickItem *> items = root->findChildren<QQuickItem *>();
    for (QQuickItem *item : items) {
        if (!shown(item) || !isControl(item))
            continue;
        // Qt withholds the name of a password edit by design (it is often bound to the
        // text); the static text beside the field says what it is.
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(item);
        if (accessible && accessible->state().passwordEdit)
            continue;
        if (accessibleName(item).trimmed().isEmpty())
            unnamed << describe(item);
    }
    return unnamed;
}

QStringList textsNotStatic(QQuickItem *root)
{
    activateScreenReader();
    // From the window down, as a reader walks it: the page's root item itself need not be
    // an accessible object.
    QHash<QObject *, QAccessible::Role> reached;
    collect(QAccessible::queryAccessibleInterface(root->window()), reached);

    QStringList missed;
    const QList<QQuickItem *> items = root->findChildren<QQuickItem *>();
    for (QQuickItem *item : items) {
        if (!item->inherits("QQuickText") || !shown(item))
            continue;
        const QString text = item->property("text").toString();
        if (text.trimmed().isEmpty())
            continue;
        if (item->property("font").value<QFont>().family() == QLatin1String("Material Icons"))
            continue;
        if (insideNamedControl(item, root))
            continue;
        if (!reached.contains(item))
            missed << describe(item, QStringLiteral("not reached: ") + text);
        else if (reached.value(item) != QAccessible::StaticText)
            missed << describe(item, QStringLiteral("role %1: ").arg(int(reached.value(item))) + text);
        else if (accessibleName(item) != text)
            missed << describe(item, QStringLiteral("named \"%1\": ").arg(accessibleName(item)) + text);
    }
    return missed;
}

} // namespace zelmo::test
