import QtQuick
import Zelmo
import Zelmo.Ui

// Shows what flows ask of AppDialogs: warnings, confirmations and the waiting overlays.
// Each popup answers its request however it closes.
Item {
    id: host

    property var overlays: []

    function show(component, properties) {
        const popup = component.createObject(host, properties)
        if (!popup) {
            console.warn("dialog not created:", component.errorString())
            if (properties && properties.request)
                properties.request.dismiss()
            return null
        }
        popup.open()
        return popup
    }

    Connections {
        target: AppDialogs

        function onWarningRequested(request) {
            host.show(warningDialog, { request: request })
        }
        function onConfirmRequested(request) {
            host.show(confirmDialog, { request: request })
        }
        function onOverlayRequested(kind) {
            const component = kind === AppDialogs.LoadingOverlay ? loadingDialog
                            : kind === AppDialogs.FullScreenLoadingOverlay ? fullScreenLoadingDialog
                            : blockScreenDialog
            const popup = host.show(component, {})
            host.overlays = host.overlays.concat([popup])
        }
        function onOverlayCloseRequested() {
            const list = host.overlays.slice()
            const popup = list.pop()
            host.overlays = list
            if (popup)
                popup.close()
        }
    }

    Component { id: warningDialog; WarningDialog {} }
    Component { id: confirmDialog; ConfirmDialog {} }
    Component { id: loadingDialog; LoadingDialog {} }
    Component { id: fullScreenLoadingDialog; FullScreenLoadingDialog {} }
    Component { id: blockScreenDialog; BlockScreenDialog {} }
}
