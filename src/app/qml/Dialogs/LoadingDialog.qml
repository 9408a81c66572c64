import QtQuick
import Zelmo
import Zelmo.Ui

// A panel rising from the bottom edge while work runs; only its caller closes it.
AppPopup {
    id: panel

    objectName: "loadingDialog"
    x: 0
    y: parent.height - height
    width: parent.width
    padding: 0
    closePolicy: AppPopup.NoAutoClose

    enter: NumberAnimation { target: panel; property: "y"; from: panel.parent.height; to: panel.parent.height - panel.height; duration: 260; easing.type: Easing.OutCubic }
    exit: NumberAnimation { target: panel; property: "y"; to: panel.parent.height; duration: 200; easing.type: Easing.InCubic }

    background: Item {
        SoftShadow { anchors.fill: parent; radius: 25; spread: 10; strength: 0.08; offsetY: -2 }
        Rectangle {
            anchors.fill: parent
            radius: 25
            color: Theme.surface
        }
        // Square bottom corners: only the top ones are rounded.
        Rectangle {
            anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
            height: 25
            color: Theme.surface
        }
    }

    contentItem: Item {
        implicitHeight: column.implicitHeight + 56

        Column {
            id: column
            anchors.centerIn: parent
            spacing: 10

            Rectangle {
                width: 64
                height: 64
                radius: 32
                color: Theme.redSoft
                anchors.horizontalCenter: parent.horizontalCenter
                Spinner {
                    anchors.centerIn: parent
                    width: 34
                    height: 34
                    lineWidth: 3.5
                    color: Theme.red
                    trackColor: "transparent"
                }
            }
            Item { width: 1; height: 4 }
            AppText {
                objectName: "loadingTitle"
                anchors.horizontalCenter: parent.horizontalCenter
                text: "Aguarde..."
                size: 16
                font.weight: Font.Bold
            }
            AppText {
                anchors.horizontalCenter: parent.horizontalCenter
                text: "Estamos processando sua solicitação"
                size: 13
                color: Theme.muted
            }
        }
    }

    onClosed: destroy()
}
