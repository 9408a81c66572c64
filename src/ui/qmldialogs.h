#pragma once
// The dialogs port as the app shows it: each request goes to the dialog host of the
// window (DialogHost.qml), which opens the popup and answers the request when the popup
// closes, whichever way it closes.

#include "core/ports.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

namespace zelmo {

class DialogRequest;

class QmlDialogs : public QObject, public Dialogs {
    Q_OBJECT
    QML_NAMED_ELEMENT(AppDialogs)
    QML_SINGLETON
    Q_PROPERTY(int overlayCount READ overlayCount NOTIFY overlaysChanged)

public:
    // The overlay kinds as QML sees them.
    enum OverlayKind { LoadingOverlay, FullScreenLoadingOverlay, BlockOverlay };
    Q_ENUM(OverlayKind)

    // No default argument: Qt 6.4 makes a QML singleton with the default constructor when
    // there is one, and would not call create().
    explicit QmlDialogs(QObject *parent);
    // The QML singleton AppDialogs: the one of the current AppUi.
    static QmlDialogs *create(QQmlEngine *engine, QJSEngine *);

    QCoro::Task<void> warning(QString message) override;
    QCoro::Task<std::optional<bool>> confirm(QString title, QString message) override;
    void openOverlay(Overlay overlay) override;
    void closeOverlay() override;

    int overlayCount() const { return m_overlayCount; }

signals:
    // Handled by the window's dialog host; the request is answered when the popup closes.
    void warningRequested(zelmo::DialogRequest *request);
    void confirmRequested(zelmo::DialogRequest *request);
    void overlayRequested(int kind);
    void overlayCloseRequested();
    void overlaysChanged();

private:
    DialogRequest *newRequest(const QString &title, const QString &message);

    int m_overlayCount = 0;
};

} // namespace zelmo
