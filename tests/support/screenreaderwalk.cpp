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

bool isGlyph(const QQuickItem *item)
{
    return item->property("font").value<QFont>().family() == QLatin1String("Zelmo Icons");
}

// Something a person operates: a button, switch or slider (by the role it gives screen
// readers), a text input, or anything the keyboard reaches by Tab.
bool isControl(QQuickItem *item)
{
    if (item->inherits("QQuickTextInput") || item->inherits("QQuickTextEdit") || item->activeFocusOnTab())
        return true;
    const QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(item);
    if (!accessible)
        return false;
    switch (accessible->role()) {
    case QAccessible::Button:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::Slider:
    case QAccessible::PageTab:
    case QAccessible::Link:
        return true;
    default:
        return false;
    }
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

// A text inside a control that has a name, or among a text field's own decorations (a mark
// before its text): the control speaks for it.
bool insideNamedControl(QQuickItem *item, const QSet<QQuickItem *> &under)
{
    for (QQuickItem *at = item->parentItem(); at && under.contains(at); at = at->parentItem()) {
        if (isControl(at) && !accessibleName(at).trimmed().isEmpty())
            return true;
        auto *input = at->property("inputItem").value<QQuickItem *>();
        if (input && isControl(input) && !accessibleName(input).trimmed().isEmpty())
            return true;
    }
    return false;
}

// The items of the screen: its visual tree (list delegates included) and its objects (the
// popups it declares show their items over the window, outside the screen's own tree).
QList<QQuickItem *> itemsUnder(QQuickItem *root)
{
    QList<QQuickItem *> items;
    QSet<QQuickItem *> seen;
    QList<QQuickItem *> pending{root};
    pending << root->findChildren<QQuickItem *>();
    while (!pending.isEmpty()) {
        QQuickItem *item = pending.takeFirst();
        if (seen.contains(item))
            continue;
        seen.insert(item);
        items << item;
        pending << item->childItems();
    }
    return items;
}

} // namespace

ScreenReaderWalk walkScreen(QQuickItem *root)
{
    // Controls take their accessible role and name once a reader is active.
    if (!QAccessible::isActive())
        QAccessible::setActive(true);
    ScreenReaderWalk walk;
    if (!root)
        return walk;
    const QList<QQuickItem *> items = itemsUnder(root);
    const QSet<QQuickItem *> under(items.cbegin(), items.cend());

    // From the window down, as a reader walks it: the screen's root item itself need not be
    // an accessible object.
    QHash<QObject *, QAccessible::Role> reached;
    if (root->window())
        collect(QAccessible::queryAccessibleInterface(root->window()), reached);

    for (QQuickItem *item : items) {
        if (!shown(item))
            continue;
        if (isControl(item)) {
            ++walk.controls;
            QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(item);
            if (!(accessible && accessible->state().passwordEdit) && accessibleName(item).trimmed().isEmpty())
                walk.nameless << describe(item);
            continue;
        }
        if (!item->inherits("QQuickText"))
            continue;
        const QString text = item->property("text").toString();
        if (text.trimmed().isEmpty())
            continue;
        if (isGlyph(item)) {
            // An icon's name shapes to one glyph about as wide as the font is high; each
            // letter of a name that does not is as wide as that on its own.
            const double size = item->property("font").value<QFont>().pixelSize();
            if (item->property("contentWidth").toDouble() > 1.5 * size)
                walk.missingIcons << describe(item, text);
            continue;
        }
        if (insideNamedControl(item, under))
            continue;
        if (!reached.contains(item))
            walk.notStatic << describe(item, QStringLiteral("not reached: ") + text);
        else if (reached.value(item) != QAccessible::StaticText)
            walk.notStatic << describe(item, QStringLiteral("role %1: ").arg(int(reached.value(item))) + text);
        else if (!accessibleName(item).contains(text.trimmed()))
            walk.notStatic << describe(item, QStringLiteral("named \"%1\": ").arg(accessibleName(item)) + text);
    }
    return walk;
}

QStringList wordsUnder(const QQuickItem *item)
{
    QStringList words;
    if (!item || !item->isVisible())
        return words;
    if (item->inherits("QQuickText") && !isGlyph(item)) {
        const QString text = item->property("text").toString();
        if (!text.isEmpty())
            words << text;
    }
    for (const QQuickItem *child : item->childItems())
        words << wordsUnder(child);
    return words;
}

} // namespace zelmo::test
