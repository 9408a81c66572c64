#pragma once
// The navigator port as the app shows it: the page stack of the window. Every change
// goes out as a signal to the one Connections block of Main.qml, which drives the
// PageStack; this object keeps the authoritative list of pages, so a flow that awaits a
// page's result gets it however the page goes away.

#include "core/ports.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

namespace zelmo {

class QmlNavigator : public QObject, public Navigator {
    Q_OBJECT
    QML_NAMED_ELEMENT(AppNavigator)
    QML_SINGLETON
    Q_PROPERTY(int depth READ depth NOTIFY stackChanged)
    Q_PROPERTY(QStringList pageNames READ pageNames NOTIFY stackChanged)

public:
    // The transitions as QML sees them.
    enum TransitionKind { SlideFromRightTransition, SlideFromLeftTransition, DefaultTransition };
    Q_ENUM(TransitionKind)

    // No default argument: Qt 6.4 makes a QML singleton with the default constructor when
    // there is one, and would not call create().
    explicit QmlNavigator(QObject *parent);
    // The QML singleton AppNavigator: the one of the current AppUi.
    static QmlNavigator *create(QQmlEngine *engine, QJSEngine *);

    void push(Page page, Transition transition = Transition::SlideFromRight) override;
    QCoro::Task<QVariant> pushForResult(Page page, Transition transition = Transition::SlideFromRight) override;
    void replaceAll(Page page, Transition transition = Transition::Default) override;
    void pop(QVariant result = {}) override;
    void openSheet(Page page) override;

    int depth() const { return int(m_stack.size()); }
    // Page names, bottom first (sheets included).
    QStringList pageNames() const;

    // Where the QML file of a page lives.
    Q_INVOKABLE static QUrl pageUrl(const QString &name);

    // Main.qml tells which item shows the page; if the item goes away while the page is
    // still listed (or never came), the page counts as closed without a result.
    Q_INVOKABLE void attach(int token, QObject *item);
    // A sheet closed by the user (a click outside it): closed without a result.
    Q_INVOKABLE void sheetDismissed(int token);
    // The back action of a page: closes the top page without a result.
    Q_INVOKABLE void back() { pop(); }

signals:
    void pushRequested(int token, const QUrl &url, const QVariantMap &properties, int transition);
    void replaceAllRequested(int token, const QUrl &url, const QVariantMap &properties, int transition);
    void popRequested(int transition);
    void sheetRequested(int token, const QUrl &url, const QVariantMap &properties);
    void sheetCloseRequested(int token);
    void stackChanged();
    // A page left the stack; `result` is what pop() handed over.
    void pageClosed(int token, const QVariant &result);

private:
    struct Entry {
        int token = 0;
        QString name;
        Transition transition = Transition::Default;
        bool sheet = false;
    };

    int open(const Page &page, Transition transition, bool sheet);
    void close(int token, const QVariant &result);
    int indexOf(int token) const;

    QList<Entry> m_stack;
    QSet<int> m_awaited;              // tokens a pushForResult waits for
    QHash<int, QVariant> m_results;   // results of awaited pages that have closed
    int m_nextToken = 1;
};

} // namespace zelmo
