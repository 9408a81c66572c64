/*
 * Keeps the list of open pages and asks the window by signal to carry out each change. open()
 * gives every page a new token, the opening signals carry it, and close() uses it to drop the
 * entry and deliver a result to a waiting pushForResult(). The same page can be reported closed
 * more than once, so close() accepts tokens it no longer knows.
 */
#include "ui/qmlnavigator.h"

#include "core/log.h"
#include "core/textforms.h"
#include "ui/appui.h"
#include "ui/qmlmodule.h"

#include <QCoro/QCoroSignal>
#include <algorithm>

namespace zelmo {

namespace {

int kindOf(Navigator::Transition transition)
{
    switch (transition) {
    case Navigator::Transition::SlideFromRight:
        return QmlNavigator::SlideFromRightTransition;
    case Navigator::Transition::SlideFromLeft:
        return QmlNavigator::SlideFromLeftTransition;
    case Navigator::Transition::Default:
        break;
    }
    return QmlNavigator::DefaultTransition;
}

} // namespace

QmlNavigator::QmlNavigator(QObject *parent) : QObject(parent) {}

QmlNavigator *QmlNavigator::create(QQmlEngine *, QJSEngine *)
{
    return appUiPart(&AppUi::navigator);
}

QStringList QmlNavigator::pageNames() const
{
    QStringList names;
    for (const Entry &entry : m_stack)
        names << entry.name;
    return names;
}

// The name becomes part of a path, so slashes and dots are refused: "ErrorPage" passes, "../Main"
// gives an empty URL.
QUrl QmlNavigator::pageUrl(const QString &name)
{
    // Page names are the program's own ("ErrorPage"); anything else is not a page.
    if (name.isEmpty() || !isAsciiLetter(name.front())
        || !std::all_of(name.begin(), name.end(), [](QChar c) { return isAsciiLetterOrDigit(c) || c == u'_'; }))
        return {};
    return QUrl(appQmlRoot + QStringLiteral("Pages/%1.qml").arg(name));
}

int QmlNavigator::indexOf(int token) const
{
    for (int i = 0; i < m_stack.size(); ++i) {
        if (m_stack.at(i).token == token)
            return i;
    }
    return -1;
}

int QmlNavigator::open(const Page &page, Transition transition, bool sheet)
{
    const int token = m_nextToken++;
    m_stack.append({token, page.name, transition, sheet});
    emit stackChanged();
    return token;
}

void QmlNavigator::close(int token, const QVariant &result)
{
    const int index = indexOf(token);
    if (index >= 0) {
        m_stack.removeAt(index);
        emit stackChanged();
    }
    // Separate from the list lookup, because replaceAll() has already emptied the list when it
    // closes the old pages. remove() succeeds once per token, so a later close cannot deliver a
    // second result.
    if (m_awaited.remove(token)) {
        // Stored before the signal, since the waiting coroutine looks here when it wakes.
        m_results.insert(token, result);
        emit pageClosed(token, result);
    }
}

void QmlNavigator::push(Page page, Transition transition)
{
    const int token = open(page, transition, false);
    emit pushRequested(token, pageUrl(page.name), page.properties, kindOf(transition));
}

QCoro::Task<QVariant> QmlNavigator::pushForResult(Page page, Transition transition)
{
    // Registered before push(), because a page that fails to load can close during that call, and
    // close() keeps results for awaited tokens only.
    const int token = m_nextToken;   // the token push() is about to give
    m_awaited.insert(token);
    push(std::move(page), transition);
    // pageClosed also fires for other awaited pages, hence the loop; a page already closed needs
    // no wait.
    while (!m_results.contains(token))
        co_await qCoro(this, &QmlNavigator::pageClosed);
    co_return m_results.take(token);
}

void QmlNavigator::replaceAll(Page page, Transition transition)
{
    const QList<Entry> gone = m_stack;
    m_stack.clear();
    const int token = open(page, transition, false);
    emit replaceAllRequested(token, pageUrl(page.name), page.properties, kindOf(transition));
    // Closed last, so that a flow resumed here finds the new page already on the stack.
    for (const Entry &entry : gone)
        close(entry.token, {});
}

void QmlNavigator::pop(QVariant result)
{
    // The first page stays: there is nothing to go back to.
    if (m_stack.size() < 2)
        return;
    // Copied, because close() removes the entry.
    const Entry top = m_stack.last();
    if (top.sheet)
        emit sheetCloseRequested(top.token);
    else
        emit popRequested(kindOf(top.transition));
    close(top.token, result);
}

void QmlNavigator::openSheet(Page page)
{
    const int token = open(page, Transition::Default, true);
    emit sheetRequested(token, pageUrl(page.name), page.properties);
}

void QmlNavigator::attach(int token, QObject *item)
{
    if (!item) {
        // An unknown token gives index -1, for which value() returns a default entry with an empty
        // name.
        consoleLine(QStringLiteral("Tela não encontrada: %1").arg(m_stack.value(indexOf(token)).name));
        close(token, {});
        return;
    }
    // After a normal pop() the token is already gone, so the item's destruction changes nothing.
    connect(item, &QObject::destroyed, this, [this, token] { close(token, {}); });
}

void QmlNavigator::sheetDismissed(int token)
{
    if (indexOf(token) >= 0)
        close(token, {});
}

} // namespace zelmo
