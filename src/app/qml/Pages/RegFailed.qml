import QtQuick
import Zelmo
import Zelmo.Ui

// The registration could not be created: why, and "Tentar novamente" (or Enter), which
// starts over at RegNotFound. No way back.
RegistrationFrame {
    id: page

    property string message

    objectName: "RegFailed"
    showLogo: false
    columnWidth: 330
    focus: true

    Keys.onReturnPressed: controller.retry()
    Keys.onEnterPressed: controller.retry()

    RegFailedController {
        id: controller
        ui: AppUi
    }

    Rectangle {
        anchors.horizontalCenter: parent.horizontalCenter
        width: 88
        height: 88
        radius: 44
        color: Theme.redSoft
        Icon {
            anchors.centerIn: parent
            name: "error_outline"
            size: 52
            color: Theme.red
        }
    }
    Item { width: 1; height: 20 }
    AppText {
        objectName: "failedTitle"
        width: parent.width
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        text: "Não foi possível cadastro do dispositivo"
        size: MyApp.fontSizeTitle + 2
        font.weight: Font.Bold
    }
    Item { width: 1; height: 12 }
    AppText {
        objectName: "failedMessage"
        width: parent.width
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        lineHeight: 1.3
        text: page.message
        color: Theme.textGrey
    }
    Item { width: 1; height: 24 }
    AppButton {
        objectName: "retryButton"
        width: parent.width
        sidePadding: controller.buttonPadding
        text: "Tentar novamente"
        glyph: "refresh"
        fill: Theme.red
        onClicked: controller.retry()
    }
}
