import QtQuick
import Zelmo
import Zelmo.Ui

// This workstation is not registered: its id (with a copy button) and "Cadastrar", which
// starts the registration. No way back; Enter registers.
RegistrationFrame {
    id: page

    objectName: "RegNotFound"
    // Wide enough for a Windows machine id (a GUID) and its copy button on one line.
    columnWidth: 520
    focus: true

    Keys.onReturnPressed: controller.startRegistration()
    Keys.onEnterPressed: controller.startRegistration()

    RegNotFoundController {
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
    Item { width: 1; height: 32 }
    AppText {
        objectName: "notFoundTitle"
        width: parent.width
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        text: "Dispositivo não cadastrado!"
        size: MyApp.fontSizeTitle + 4
        font.weight: Font.Bold
    }
    Item { width: 1; height: 24 }
    AppText {
        objectName: "deviceIdLabel"
        width: parent.width
        horizontalAlignment: Text.AlignHCenter
        text: "ID do dispositivo:"
        color: Theme.textGrey
    }
    Item { width: 1; height: 6 }
    Row {
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 4

        AppText {
            objectName: "deviceId"
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(implicitWidth, page.width - 48 - copyButton.width - 4)
            // The whole id, for support: wrapped, never cut.
            wrapMode: Text.WrapAnywhere
            text: controller.deviceId
            font.weight: Font.Medium
        }
        AppButton {
            id: copyButton

            objectName: "copyButton"
            anchors.verticalCenter: parent.verticalCenter
            height: 36
            sidePadding: 10
            radius: 9
            text: controller.copied ? "Copiado" : "Copiar"
            glyph: controller.copied ? "check" : "content_copy"
            textSize: MyApp.fontSizeBody - 1
            weight: Font.Medium
            fill: "transparent"
            textColor: controller.copied ? Theme.greenDark : Theme.red
            onClicked: controller.copyDeviceId()
        }
    }
    Item { width: 1; height: 32 }
    AppButton {
        objectName: "registerButton"
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(parent.width, 300)
        sidePadding: controller.buttonPadding
        text: "Cadastrar"
        fill: Theme.red
        onClicked: controller.startRegistration()
    }
}
