/*
 * Loads the application's QML window inside a test program and reports what it shows. The harness
 * builds an AppUi on the caller's context and a QML engine; loadMain or openApp then sets the
 * window, and until one of them has done so the lookups find nothing. Lookups by objectName feed
 * the text readers, while page changes go through the navigator and then wait for the page stack
 * to settle. Warnings from the engine gather in one list from construction on.
 */
#include "support/qmlharness.h"

#include "ui/appfonts.h"
#include "ui/qmlmodule.h"

#include <QDeadlineTimer>
#include <QQmlExtensionPlugin>
// Only the waits, which QtCore and QtGui carry: the input the harness sends is in
// qmlharnessinput.cpp, so that a program that only loads and shows screens (the counter's
// benchmark) does not load the test library.
#include <QtCore/qtestsupport_core.h>
#include <QtGui/qtestsupport_gui.h>

// Statically linked QML plugins need an explicit reference, or the linker may drop the code that
// registers their types.
Q_IMPORT_QML_PLUGIN(ZelmoPlugin)
Q_IMPORT_QML_PLUGIN(ZelmoUiPlugin)

namespace zelmo::test {

namespace {

// isVisible() already covers hidden ancestors, but opacity() is the item's own value: an item at
// opacity 1 inside a parent at 0 still counts as shown.
bool shown(const QQuickItem *item)
{
    return item && item->isVisible() && item->window() && item->opacity() > 0;
}

// Depth-first over visual children, parent before child. An invisible item cuts off its whole
// subtree, while a match at opacity 0 is passed over and its children are still searched.
QQuickItem *findShown(QQuickItem *item, const QString &objectName)
{
    if (!item || !item->isVisible())
        return nullptr;
    if (item->objectName() == objectName && shown(item))
        return item;
    const auto children = item->childItems();
    for (QQuickItem *child : children) {
        if (QQuickItem *found = findShown(child, objectName))
            return found;
    }
    return nullptr;
}

void collectTexts(const QQuickItem *item, QStringList &out)
{
    if (!item || !item->isVisible())
        return;
    // Matching by class name avoids Qt's private headers. Types derived from Text count too; text
    // input items do not, as they have another base class.
    if (item->inherits("QQuickText")) {
        const QString text = item->property("text").toString();
        if (!text.isEmpty())
            out << text;
    }
    for (const QQuickItem *child : item->childItems())
        collectTexts(child, out);
}

} // namespace

QmlHarness::QmlHarness(Context &context)
    : m_ui(std::make_unique<AppUi>(context)), m_engine(std::make_unique<QQmlApplicationEngine>())
{
    m_ui->myApp().setFontFamily(loadAppFonts());
    setDefaultAppFont(m_ui->myApp().fontFamily());
    // The connection has no context object to end it, but the engine is reset in the destructor's
    // body, while m_warnings is still alive, so warnings raised during teardown have somewhere to
    // go.
    QObject::connect(m_engine.get(), &QQmlEngine::warnings, [this](const QList<QQmlError> &warnings) {
        for (const QQmlError &warning : warnings)
            m_warnings << warning.toString();
    });
}

QmlHarness::~QmlHarness()
{
    // The engine takes the window with it, before the AppUi its QML uses goes.
    m_window = nullptr;
    m_engine.reset();
}

bool QmlHarness::loadMain(QSize size)
{
    m_window = loadMainWindow(*m_engine);
    if (!m_window)
        return false;
    m_window->resize(size);
    m_window->show();
    // Qt Quick gives an item active focus only when its window has focus, and typed keys go to the
    // item with active focus.
    m_window->requestActivate();
    return QTest::qWaitForWindowExposed(m_window);
}

bool QmlHarness::openApp(const QString &settingsError)
{
    m_window = openAppWindow(*m_ui, *m_engine, settingsError);
    return m_window && QTest::qWaitForWindowExposed(m_window);
}

QQuickItem *QmlHarness::showPage(const QString &name, const QVariantMap &properties)
{
    m_ui->navigator().replaceAll(Page{name, properties});
    // A page fades in over the one it replaces: it is found once it shows.
    waitForPages();
    return find(name);
}

bool QmlHarness::waitForPages(int timeoutMs)
{
    QObject *stack = findObject(QStringLiteral("pageStack"));
    if (!stack)
        return false;
    QDeadlineTimer deadline(timeoutMs);
    // qWait runs the event loop, so the transition can advance between the 10 ms polls. The
    // property is read once more after the loop, so the result reflects the final state even when
    // the deadline has passed.
    while (stack->property("busy").toBool() && !deadline.hasExpired())
        QTest::qWait(10);
    return !stack->property("busy").toBool();
}

QObject *QmlHarness::findObject(const QString &objectName) const
{
    return m_window ? m_window->findChild<QObject *>(objectName) : nullptr;
}

QQuickItem *QmlHarness::find(const QString &objectName) const
{
    if (!m_window)
        return nullptr;
    // Several objects may share a name, for instance an outgoing and an incoming page; the first
    // one shown wins, so a lookup in mid-transition can return the old page.
    const auto items = m_window->findChildren<QQuickItem *>(objectName);
    for (QQuickItem *item : items) {
        if (shown(item))
            return item;
    }
    // Popups show their items over the window, outside their screen: walk the visual tree too.
    return findShown(m_window->contentItem(), objectName);
}

QObject *QmlHarness::findPopup(const QString &objectName) const
{
    if (!m_window)
        return nullptr;
    const auto objects = m_window->findChildren<QObject *>(objectName);
    for (QObject *object : objects) {
        // An object without these properties yields an invalid QVariant, which reads as false, so
        // ordinary objects of the same name are skipped.
        if (object->property("isPopupLayer").toBool() && object->property("visible").toBool())
            return object;
    }
    return nullptr;
}

QString QmlHarness::text(const QString &objectName) const
{
    const QQuickItem *item = find(objectName);
    return item ? item->property("text").toString() : QString();
}

QStringList QmlHarness::texts(const QString &objectName) const
{
    QStringList out;
    // An item takes precedence over a popup of the same name. The popup is held as a plain
    // QObject, so its texts are read from contentItem; without that property the pointer is null
    // and the list stays empty.
    if (QQuickItem *item = find(objectName))
        collectTexts(item, out);
    else if (QObject *popup = findPopup(objectName))
        collectTexts(popup->property("contentItem").value<QQuickItem *>(), out);
    return out;
}

bool QmlHarness::grab(const QString &pngFile) const
{
    return m_window && m_window->grabWindow().save(pngFile);
}

} // namespace zelmo::test
