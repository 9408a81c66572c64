import QtQuick
import Zelmo
import Zelmo.Ui

// This workstation is registered but waits for its activation: the pending record and
// "Reiniciar" (or Enter), which starts the app again. No way back.
RegistrationFrame {
    id: page

    objectName: "RegPreRegistered"
    focus: true

    Keys.onReturnPressed: controller.restart()
    Keys.onEnterPressed: controller.restart()

    RegPreRegisteredController {
        id: controller
        ui: AppUi
    }

    Image {
        objectName: "appLogo"
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(parent.width, 260)
        height: width * sourceSize.height / sourceSize.width
        source: Theme.image("zelmoforifoodColored")
        fillMode: Image.PreserveAspectFit
        smooth: true
        mipmap: true
    }
    Item { width: 1; height: 28 }
    AppText {
        objectName: "preRegisteredTitle"
        width: parent.width
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        text: "Dispositivo já cadastrado!"
        size: MyApp.fontSizeTitle + 4
        font.weight: Font.Bold
    }
    Item { width: 1; height: 10 }
    AppText {
        objectName: "preRegisteredMessage"
        width: parent.width
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        lineHeight: 1.3
        text: "Este dispositivo já foi cadastrado e está pendente. É necessário realizar a ativação."
        color: Theme.textGrey
    }
    Item { width: 1; height: 20 }
    Rectangle {
        objectName: "deviceInfoBox"
        width: parent.width
        height: box.implicitHeight
        radius: 12
        color: Theme.surface
        border.color: "#D5DDD8"
        border.width: 1

        Column {
            id: box

            x: 18
            width: parent.width - 36
            topPadding: 14
            bottomPadding: 14
            spacing: 10

            AppText {
                text: "Informações do dispositivo:"
                font.weight: Font.DemiBold
            }
            InfoRow { objectName: "cnpjRow"; label: "CNPJ Loja:"; value: controller.cnpj }
            InfoRow { objectName: "descriptionRow"; label: "Nome do dispositivo:"; value: controller.description }
            InfoRow { objectName: "tokenRow"; label: "ID do dispositivo:"; value: controller.token }
        }
    }
    Item { width: 1; height: 20 }
    AppText {
        objectName: "activateHint"
        width: parent.width
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        text: "Acesse o sistema KAVRO e faça a ativação do dispositivo. Em seguida clique em \"Reiniciar\"."
        color: Theme.textGrey
    }
    Item { width: 1; height: 24 }
    AppButton {
        objectName: "restartButton"
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(parent.width, 300)
        sidePadding: controller.buttonPadding
        text: "Reiniciar"
        glyph: "refresh"
        fill: Theme.green
        onClicked: controller.restart()
    }

    // A label and, under it, its value in grey.
    component InfoRow: Column {
        property string label
        property string value
        width: parent.width
        spacing: 2
        AppText {
            text: parent.label
            size: MyApp.fontSizeBody - 1
            font.weight: Font.Medium
        }
        AppText {
            width: parent.width
            wrapMode: Text.WrapAnywhere
            text: parent.value
            size: MyApp.fontSizeBody - 1
            color: Theme.textGrey
        }
    }
}
