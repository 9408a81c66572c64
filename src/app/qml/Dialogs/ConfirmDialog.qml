import QtQuick
import Zelmo
import Zelmo.Ui

// A yes/no question: "Sim" answers true, "Cancelar" false; Escape or a click outside
// close it without an answer.
AppPopup {
    id: dialog

    required property DialogRequest request

    objectName: "confirmDialog"
    anchors.centerIn: parent
    width: Math.min(380, parent.width - 48)
    padding: 24
    topPadding: 28
    bottomPadding: 16
    closePolicy: AppPopup.CloseOnEscape | AppPopup.CloseOnPressOutside

    scrim: Theme.alertScrim

    enter: ParallelAnimation {
        NumberAnimation { target: dialog; property: "opacity"; from: 0; to: 1; duration: 160 }
        NumberAnimation { target: dialog; property: "scale"; from: 0.94; to: 1; duration: 200; easing.type: Easing.OutCubic }
    }
    exit: NumberAnimation { target: dialog; property: "opacity"; from: 1; to: 0; duration: 120 }

    background: Rectangle {
        radius: 15
        color: Theme.surface
    }

    contentItem: Column {
        spacing: 0

        AppText {
            objectName: "confirmTitle"
            width: dialog.availableWidth
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: dialog.request ? dialog.request.title : ""
            size: MyApp.fontSizeTitle
            font.weight: Font.Medium
        }
        Item { width: 1; height: 10 }
        AppText {
            objectName: "confirmMessage"
            width: dialog.availableWidth
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            lineHeight: 1.3
            text: dialog.request ? dialog.request.message : ""
            color: Theme.textGrey
        }
        Item { width: 1; height: 22 }
        AppButton {
            objectName: "confirmYes"
            width: dialog.availableWidth
            height: 36
            text: "Sim"
            textSize: 14
            fill: "transparent"
            textColor: Theme.green
            onClicked: {
                dialog.request.respond(true)
                dialog.close()
            }
        }
        Item { width: 1; height: 12 }
        AppButton {
            objectName: "confirmNo"
            width: dialog.availableWidth
            height: 36
            text: "Cancelar"
            textSize: 14
            fill: "transparent"
            textColor: Theme.muted
            onClicked: {
                dialog.request.respond(false)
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
