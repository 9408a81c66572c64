/*
 * Turns a warning or question into a DialogRequest, hands it out by signal and suspends the caller
 * until it is answered. Without a connected listener the request is dismissed at once, so the
 * caller is not left waiting. Overlays have no request, just a count of the open ones and signals
 * for each change.
 */
#include "ui/qmldialogs.h"

#include "core/log.h"
#include "ui/appui.h"
#include "ui/dialogrequest.h"

#include <QMetaMethod>
#include <QQmlEngine>

namespace zelmo {

QmlDialogs::QmlDialogs(QObject *parent) : QObject(parent) {}

QmlDialogs *QmlDialogs::create(QQmlEngine *, QJSEngine *)
{
    return appUiPart(&AppUi::dialogs);
}

DialogRequest *QmlDialogs::newRequest(const QString &title, const QString &message)
{
    auto *request = new DialogRequest(title, message, this);
    // The request travels to QML in a signal; C++ ownership keeps the garbage collector from
    // deleting it while a coroutine still awaits it.
    QQmlEngine::setObjectOwnership(request, QQmlEngine::CppOwnership);
    return request;
}

QCoro::Task<void> QmlDialogs::warning(QString message)
{
    DialogRequest *request = newRequest(QStringLiteral("Atenção"), message);
    if (isSignalConnected(QMetaMethod::fromSignal(&QmlDialogs::warningRequested))) {
        emit warningRequested(request);
    } else {
        // No window to show it in (headless run): nobody can answer, so do not wait.
        consoleLine(QStringLiteral("Atenção: ") + message);
        request->dismiss();
    }
    co_await request->result();
    // Deferred, because the request may still be running the code that resumed this coroutine.
    request->deleteLater();
}

QCoro::Task<std::optional<bool>> QmlDialogs::confirm(QString title, QString message)
{
    DialogRequest *request = newRequest(title, message);
    if (isSignalConnected(QMetaMethod::fromSignal(&QmlDialogs::confirmRequested)))
        emit confirmRequested(request);
    else
        request->dismiss();
    const std::optional<bool> answer = co_await request->result();
    request->deleteLater();
    co_return answer;
}

void QmlDialogs::openOverlay(Overlay overlay)
{
    const OverlayKind kind = overlay == Overlay::Loading             ? LoadingOverlay
                             : overlay == Overlay::FullScreenLoading ? FullScreenLoadingOverlay
                                                                      : BlockOverlay;
    ++m_overlayCount;
    emit overlayRequested(kind);
    emit overlaysChanged();
}

void QmlDialogs::closeOverlay()
{
    // A surplus close is ignored: after two opens, a third close leaves the count at 0 and emits
    // nothing.
    if (m_overlayCount == 0)
        return;
    --m_overlayCount;
    emit overlayCloseRequested();
    emit overlaysChanged();
}

} // namespace zelmo
