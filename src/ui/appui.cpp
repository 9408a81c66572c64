/*
 * Keeps the current AppUi in a file-level pointer, where QML's singleton factory finds it, and
 * lends its dialogs and navigator to the context for as long as it lives.
 */
#include "ui/appui.h"

#include "core/log.h"

#include <QQmlEngine>

namespace zelmo {

namespace {
AppUi *current = nullptr;
}

AppUi::AppUi(Context &context, QObject *parent)
    : QObject(parent), m_context(context), m_myApp(context.state), m_dialogs(nullptr), m_navigator(nullptr)
{
    if (current)
        qCWarning(lcApp) << "a second AppUi replaces the first one for QML";
    current = this;
    m_context.dialogs = &m_dialogs;
    m_context.navigator = &m_navigator;
}

AppUi::~AppUi()
{
    // Each pointer is cleared only while it still refers to this object, so a replaced AppUi
    // destroyed later leaves its successor's in place.
    if (current == this)
        current = nullptr;
    if (m_context.dialogs == &m_dialogs)
        m_context.dialogs = nullptr;
    if (m_context.navigator == &m_navigator)
        m_context.navigator = nullptr;
}

AppUi *AppUi::instance()
{
    return current;
}

AppUi *AppUi::create(QQmlEngine *, QJSEngine *)
{
    if (current)
        keepCppOwnership(current);
    return current;
}

void keepCppOwnership(QObject *object)
{
    QJSEngine::setObjectOwnership(object, QJSEngine::CppOwnership);
}

} // namespace zelmo
