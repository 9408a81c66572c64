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
            host.show(host.dialog("WarningDialog"), { request: request })
        }
        function onConfirmRequested(request) {
            host.show(host.dialog("ConfirmDialog"), { request: request })
        }
        function onOverlayRequested(kind) {
            const name = kind === AppDialogs.LoadingOverlay ? "LoadingDialog"
                       : kind === AppDialogs.FullScreenLoadingOverlay ? "FullScreenLoadingDialog"
                       : "BlockScreenDialog"
            const popup = host.show(host.dialog(name), {})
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

    // Each kind of dialog is read when it is first asked for, not with the window: most
    // starts and most shifts never show some of them.
    property var components: ({})
    function dialog(name) {
        if (!components[name])
            components[name] = Qt.createComponent(Qt.resolvedUrl("../Dialogs/" + name + ".qml"))
        return components[name]
    }
}
