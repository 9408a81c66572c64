import QtQuick
import Zelmo
import Zelmo.Ui

// The registration was created and waits for its activation: "Reiniciar" (or Enter) starts
// the app again. No way back.
RegistrationFrame {
    id: page

    objectName: "RegSuccess"
    columnWidth: 300
    focus: true

    Keys.onReturnPressed: controller.restart()
    Keys.onEnterPressed: controller.restart()

    RegSuccessController {
        id: controller
        ui: AppUi
    }

    Rectangle {
        anchors.horizontalCenter: parent.horizontalCenter
        width: 88
        height: 88
        radius: 44
        color: "#E3F4EA"
        Icon {
            anchors.centerIn: parent
            name: "check_circle"
            size: 52
            color: Theme.green
        }
    }
    Item { width: 1; height: 20 }
    AppText {
        objectName: "successTitle"
        width: parent.width
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        text: "Seu dispositivo foi pre cadastrado!"
        size: MyApp.fontSizeTitle + 2
        font.weight: Font.Bold
    }
    Item { width: 1; height: 12 }
    AppText {
        objectName: "successMessage"
        width: parent.width
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        lineHeight: 1.3
        text: "Acesse o sistema KAVRO para realizar a ativação do seu novo dispositivo;\nEm seguida clique em \"Reiniciar\" para continuar."
        color: Theme.textGrey
    }
    Item { width: 1; height: 24 }
    AppButton {
        objectName: "restartButton"
        width: parent.width
        sidePadding: controller.buttonPadding
        text: "Reiniciar"
        glyph: "refresh"
        fill: Theme.green
        onClicked: controller.restart()
    }
    Item { width: 1; height: 16 }
    Row {
        anchors.horizontalCenter: parent.horizontalCenter

        AppText {
            objectName: "helpLine"
            anchors.verticalCenter: parent.verticalCenter
            text: "Precisa de ajuda para ativar?  "
            size: MyApp.fontSizeBody - 1
            color: Theme.textGrey
        }
        Clickable {
            id: helpButton

            objectName: "helpButton"
            anchors.verticalCenter: parent.verticalCenter
            text: "Clique aqui"
            focusPolicy: Qt.TabFocus
            Accessible.name: text
            HoverHandler { cursorShape: Qt.PointingHandCursor }
            contentItem: AppText {
                Accessible.ignored: true
                text: helpButton.text
                size: MyApp.fontSizeBody - 1
                font.underline: true
                font.weight: Font.Medium
                color: Theme.red
            }
            onClicked: controller.openHelp()
        }
    }
}
