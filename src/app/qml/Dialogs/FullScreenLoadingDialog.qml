import QtQuick
import Zelmo
import Zelmo.Ui

// White over the whole window while the device is registered; only its caller closes it.
AppPopup {
    id: cover

    objectName: "fullScreenLoadingDialog"
    x: 0
    y: 0
    width: parent.width
    height: parent.height
    padding: 0
    closePolicy: AppPopup.NoAutoClose

    enter: NumberAnimation { target: cover; property: "opacity"; from: 0; to: 1; duration: 180 }
    exit: NumberAnimation { target: cover; property: "opacity"; from: 1; to: 0; duration: 150 }

    background: Rectangle { color: Theme.surface }

    contentItem: Item {
        Column {
            anchors.centerIn: parent
            width: Math.min(parent.width - 48, 480)
            spacing: 18

            ThreeDotWave {
                size: 36
                color: Theme.red
                anchors.horizontalCenter: parent.horizontalCenter
            }
            AppText {
                objectName: "fullScreenLoadingTitle"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: "Registrando dispositivo,\nAguarde..."
                size: MyApp.fontSizeTitle
                font.weight: Font.DemiBold
                lineHeight: 1.2
            }
            AppText {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: "Isso pode demorar um pouco."
                color: Theme.textGrey
            }
        }
    }

    onClosed: destroy()
}
