import QtQuick
import Zelmo
import Zelmo.Ui

// The workstation's name: no special characters. "Próximo" (or Enter) goes on to the
// CNPJ; the back arrow (or Escape) returns to RegNotFound.
RegistrationFrame {
    id: page

    objectName: "RegNamingDevice"
    title: "Registrar dispositivo"
    focus: true

    onBackClicked: controller.back()
    Keys.onEscapePressed: controller.back()
    Keys.onBackPressed: controller.back()

    function proceed() {
        if (!controller.canProceed)
            return
        page.forceActiveFocus()
        controller.proceed()
    }

    RegNamingDeviceController {
        id: controller
        ui: AppUi
    }

    AppText {
        objectName: "namingHint"
        // Wider than the field, so that the first sentence keeps to one line.
        width: Math.min(480, page.width - 48)
        anchors.horizontalCenter: parent.horizontalCenter
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        text: "Informe um nome para identificação do dispositivo\ne clique em \"Próximo\" para continuar."
        color: Theme.textGrey
    }
    Item { width: 1; height: 24 }
    AppTextField {
        id: nameField

        objectName: "nameField"
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(300, parent.width)
        focus: true
        placeholderText: "Nome do dispositivo"
        // Virtual keyboards start each sentence with a capital letter.
        inputMethodHints: Qt.ImhNone
        focusColor: controller.specialCharacter ? Theme.red : Theme.blueGrey
        onTextChanged: controller.name = text
        onAccepted: page.proceed()
    }
    // The line keeps its place while empty, so that nothing below moves.
    Item {
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(300, parent.width)
        height: warning.implicitHeight

        AppText {
            id: warning

            objectName: "specialCharacterWarning"
            width: parent.width
            topPadding: 6
            visible: controller.specialCharacter
            text: "Não use caracteres especiais."
            size: MyApp.fontSizeBody - 1
            color: Theme.red
        }
    }
    Item { width: 1; height: 18 }
    AppButton {
        objectName: "nextButton"
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(300, parent.width)
        sidePadding: controller.buttonPadding
        enabled: controller.canProceed
        text: "Próximo"
        fill: enabled ? Theme.red : "#D5DADF"
        onClicked: page.proceed()
    }
}
