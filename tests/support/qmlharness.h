#pragma once
// Offscreen QML for UI tests: the app's window (Main.qml) with its page stack and dialog
// host, loaded from the built-in modules as the app loads it (loadMainWindow), driven
// through the real AppUi. Finds items by objectName (pages, popups), clicks them, presses
// keys, reads texts and saves the window as a PNG.

#include "core/context.h"
#include "ui/appui.h"

#include <QPointF>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStringList>
#include <memory>
#include <utility>

namespace zelmo::test {

class QmlHarness {
public:
    // The context must outlive the harness; its dialogs and navigator become the app's.
    explicit QmlHarness(Context &context);
    ~QmlHarness();

    AppUi &ui() { return *m_ui; }
    QQmlApplicationEngine &engine() { return *m_engine; }
    QQuickWindow *window() const { return m_window; }

    // Loads Main.qml and shows the window offscreen at this size; false when QML failed.
    bool loadMain(QSize size = {1280, 720});
    // Opens the window as the app does at start (openAppWindow): brought up, on the start-up
    // screen, or on the page that shows `settingsError`. False when QML failed.
    bool openApp(const QString &settingsError = {});
    // Makes this page the only one (without a transition when the stack was empty).
    QQuickItem *showPage(const QString &name, const QVariantMap &properties = {});
    // Waits until no page transition runs (pages take no input while they slide).
    bool waitForPages(int timeoutMs = 3000);

    // The visible item with this objectName, in pages and popups; nullptr when none.
    QQuickItem *find(const QString &objectName) const;
    // Any object (visible or not, items or controllers) with this objectName.
    QObject *findObject(const QString &objectName) const;
    // The open popup (dialog, overlay, sheet) with this objectName; nullptr when none.
    QObject *findPopup(const QString &objectName) const;
    // A visible item or an open popup with this objectName.
    bool isShown(const QString &objectName) const { return find(objectName) || findPopup(objectName); }
    // The "text" property of the item (empty when there is no such item).
    QString text(const QString &objectName) const;
    // Texts of every visible Text item under the item or popup, in tree order.
    QStringList texts(const QString &objectName) const;

    // Clicks the centre of the visible item; false when it is not shown.
    bool click(const QString &objectName);
    void clickAt(QPointF windowPoint);
    void pressKey(Qt::Key key);
    // Types ASCII text into the item with the keyboard focus, one key at a time.
    void typeText(const QString &text);
    bool grab(const QString &pngFile) const;

    // QML warnings and errors seen since the harness was made.
    QStringList qmlWarnings() const { return m_warnings; }
    // The warnings seen so far, forgotten (for a test that expects some).
    QStringList takeQmlWarnings() { return std::exchange(m_warnings, {}); }

private:
    std::unique_ptr<AppUi> m_ui;
    std::unique_ptr<QQmlApplicationEngine> m_engine;
    QQuickWindow *m_window = nullptr;
    QStringList m_warnings;
};

} // namespace zelmo::test
