import QtQuick
import Zelmo
import Zelmo.Ui

// The shop's CNPJ under its mask, checked once complete; "Enviar Cadastro" (or Enter)
// registers the workstation. The back arrow (or Escape) returns to the name.
RegistrationFrame {
    id: page

    objectName: "RegByCNPJPage"
    title: "Registrar dispositivo"
    focus: true

    onBackClicked: controller.back()
    Keys.onEscapePressed: controller.back()
    Keys.onBackPressed: controller.back()

    function send() {
        if (!controller.canSend)
            return
        page.forceActiveFocus()
        controller.send()
    }

    RegByCnpjController {
        id: controller
        ui: AppUi
    }

    AppText {
        objectName: "deviceNameLabel"
        width: parent.width
        text: "Nome do dispositivo:"
        color: Theme.textGrey
    }
    Item { width: 1; height: 6 }
    AppTextField {
        objectName: "deviceNameField"
        width: parent.width
        enabled: false
        text: controller.deviceName
        description: "Nome do dispositivo"
    }
    Item { width: 1; height: 24 }
    AppText {
        objectName: "cnpjHint"
        width: parent.width
        wrapMode: Text.Wrap
        text: "Informe o CNPJ da loja e clique em \"Enviar Cadastro\", em seguida, acesse o sistema KAVRO para ativar o cadastro."
        color: Theme.textGrey
        lineHeight: 1.2
    }
    Item { width: 1; height: 14 }
    AppTextField {
        id: cnpjField

        objectName: "cnpjField"
        width: parent.width
        focus: true
        placeholderText: "00.000.000/0000-00"
        description: "CNPJ da loja"
        inputMethodHints: Qt.ImhDigitsOnly
        focusColor: controller.cnpjState === RegByCnpjController.Valid ? Theme.green
                  : controller.cnpjState === RegByCnpjController.Invalid ? Theme.red : Theme.muted

        // Every change goes through the controller, which keeps the digits (at most 14)
        // under the mask; the field then shows its text, the cursor after the same digits.
        onTextEdited: {
            const typed = text
            const before = controller.cnpjText
            const digitsBefore = typed.slice(0, cursorPosition).replace(/[^0-9]/g, "").length
            const cursorBefore = cursorPosition - (typed.length - before.length)
            controller.cnpjText = typed
            if (typed === controller.cnpjText)
                return
            const refused = controller.cnpjText === before && typed.replace(/[^0-9]/g, "").length > 14
            text = controller.cnpjText
            cursorPosition = refused ? Math.max(0, Math.min(cursorBefore, text.length))
                                     : controller.cursorAfterDigits(digitsBefore)
        }
        onAccepted: page.send()
    }
    // The verdict keeps its place while there is none, so that nothing below moves.
    Item {
        width: parent.width
        height: verdict.implicitHeight

        AppText {
            id: verdict

            objectName: "cnpjVerdict"
            width: parent.width
            topPadding: 6
            visible: controller.cnpjState !== RegByCnpjController.Incomplete
            text: controller.cnpjState === RegByCnpjController.Valid ? "CNPJ Válido." : "CNPJ Inválido."
            size: MyApp.fontSizeBody - 1
            font.weight: Font.Medium
            color: controller.cnpjState === RegByCnpjController.Valid ? Theme.green : Theme.red
        }
    }
    Item { width: 1; height: 20 }
    AppButton {
        objectName: "sendButton"
        width: parent.width
        sidePadding: controller.buttonPadding
        enabled: controller.canSend
        text: "Enviar Cadastro"
        fill: enabled ? Theme.red : "#D5DADF"
        onClicked: page.send()
    }
}
