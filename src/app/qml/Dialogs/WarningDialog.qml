import QtQuick
import Zelmo
import Zelmo.Ui

// "Atenção" with one button: only "Entendi" closes it (not Escape, not a click outside).
AppPopup {
    id: dialog

    required property DialogRequest request

    objectName: "warningDialog"
    anchors.centerIn: parent
    width: Math.min(400, parent.width - 48)
    padding: 28
    topPadding: 32
    closePolicy: AppPopup.NoAutoClose

    scrim: Theme.alertScrim

    enter: ParallelAnimation {
        NumberAnimation { target: dialog; property: "opacity"; from: 0; to: 1; duration: 160 }
        NumberAnimation { target: dialog; property: "scale"; from: 0.94; to: 1; duration: 200; easing.type: Easing.OutCubic }
    }
    exit: NumberAnimation { target: dialog; property: "opacity"; from: 1; to: 0; duration: 120 }

    background: Item {
        SoftShadow { anchors.fill: parent; radius: 24 }
        Rectangle {
            anchors.fill: parent
            radius: 24
            color: Theme.surface
        }
    }

    contentItem: Column {
        spacing: 0

        Rectangle {
            width: 64
            height: 64
            radius: 32
            color: Theme.orangeSoft
            anchors.horizontalCenter: parent.horizontalCenter
            Icon {
                anchors.centerIn: parent
                name: "warning_amber"
                size: 32
                color: Theme.orange
            }
        }
        Item { width: 1; height: 18 }
        AppText {
            objectName: "warningTitle"
            width: dialog.availableWidth
            horizontalAlignment: Text.AlignHCenter
            text: "Atenção"
            size: MyApp.fontSizeTitle + 2
            font.weight: Font.Bold
        }
        Item { width: 1; height: 10 }
        AppText {
            objectName: "warningMessage"
            width: dialog.availableWidth
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            lineHeight: 1.4
            text: dialog.request ? dialog.request.message : ""
            color: "#3D444C"
        }
        Item { width: 1; height: 26 }
        AppButton {
            objectName: "warningOk"
            width: dialog.availableWidth
            height: 46
            text: "Entendi"
            textSize: 15
            fill: Theme.red
            onClicked: {
                dialog.request.respond(true)
                dialog.close()
            }
        }
    }

    onClosed: {
        if (request && !request.finished)
            request.dismiss()
        destroy()
    }
    Component.onDestruction: {
        if (request && !request.finished)
            request.dismiss()
    }
}
