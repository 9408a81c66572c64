import QtQuick
import Zelmo
import Zelmo.Ui

// The link sheet of an order line without a valid product code: the code to use, and
// whether iFood's catalog gets it too. On the desktop it takes the window's height and is
// closed only by its own controls (or Escape).
AppPopup {
    id: sheet

    objectName: "externalCodeSheet"
    x: 0
    y: parent ? parent.height - height : 0
    width: parent ? parent.width : 0
    height: parent ? (isDesktop ? parent.height : parent.height - 30) : 0
    padding: 0
    closePolicy: isDesktop ? AppPopup.CloseOnEscape : AppPopup.CloseOnEscape | AppPopup.CloseOnPressOutside

    readonly property bool isDesktop: controller.desktop

    function openFor(orderId, line) {
        controller.reset(orderId, line)
        codeField.text = ""
        open()
        codeField.forceActiveFocus()
    }
    function pop() {
        const hadFocus = codeField.activeFocus
        codeField.focus = false
        controller.pop(hadFocus)
    }

    ExternalCodeController {
        id: controller
        objectName: "externalCodeController"
        ui: AppUi
        onCloseRequested: sheet.close()
    }

    scrim: Theme.scrim

    enter: NumberAnimation { target: sheet; property: "y"; from: sheet.parent.height; to: sheet.parent.height - sheet.height; duration: 260; easing.type: Easing.OutCubic }
    exit: NumberAnimation { target: sheet; property: "y"; to: sheet.parent.height; duration: 200; easing.type: Easing.InCubic }

    background: Rectangle { color: "#F4F5F6"; radius: 20 }

    contentItem: Flickable {
        contentHeight: body.implicitHeight + 40
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        Column {
            id: body
            x: Math.max(16, (parent.width - 720) / 2)
            y: 12
            width: Math.min(parent.width - 32, 720)
            spacing: 16

            Row {
                width: parent.width
                spacing: 8
                AppButton {
                    objectName: "externalCodeDown"
                    width: 44; height: 44; radius: 22
                    sidePadding: 0
                    glyph: "keyboard_arrow_down"
                    fill: "transparent"
                    textColor: Theme.ink
                    description: "Fechar"
                    onClicked: sheet.pop()
                }
                AppText {
                    objectName: "externalCodeTitle"
                    width: parent.width - 60
                    anchors.verticalCenter: parent.verticalCenter
                    text: controller.line.descricao || ""
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    size: MyApp.fontSizeTitle
                    font.weight: Font.Bold
                }
            }

            DetailsCard {
                width: parent.width
                Row {
                    spacing: 12
                    Icon { name: "error"; color: "#C62828"; anchors.verticalCenter: parent.verticalCenter }
                    Column {
                        AppText { text: controller.line.descricao || ""; font.weight: Font.DemiBold }
                        Row {
                            spacing: 6
                            Icon { name: "link_off"; size: 16; color: "#C62828"; anchors.verticalCenter: parent.verticalCenter }
                            AppText { text: "Produto não vinculado"; color: "#C62828"; size: MyApp.fontSizeBody - 2 }
                        }
                    }
                }
            }

            DetailsCard {
                width: parent.width
                Item {
                    width: parent.width
                    height: toggleColumn.implicitHeight
                    Column {
                        id: toggleColumn
                        anchors { left: parent.left; right: ifoodSwitch.left; rightMargin: 12 }
                        AppText { text: "Atualizar cadastro no iFood"; font.weight: Font.DemiBold }
                        AppText {
                            width: parent.width
                            wrapMode: Text.WordWrap
                            text: "Ativar essa opção atualizará o código PDV do produto também no cadastro do iFood."
                            color: Theme.textGrey
                            size: MyApp.fontSizeBody - 2
                        }
                    }
                    AppSwitch {
                        id: ifoodSwitch
                        objectName: "updateIfoodSwitch"
                        anchors { right: parent.right; verticalCenter: parent.verticalCenter }
                        checked: controller.updateIfood
                        onToggled: controller.updateIfood = checked
                        Accessible.name: "Atualizar cadastro no iFood"
                    }
                }
            }

            Rectangle {
                width: parent.width
                height: bannerRow.implicitHeight + 20
                radius: 12
                color: "#FFF4E5"
                Row {
                    id: bannerRow
                    x: 12; y: 10
                    spacing: 8
                    Icon { name: "info"; color: "#E8710A" }
                    AppText { width: body.width - 60; wrapMode: Text.WordWrap; text: "Código PDV inexistente ou incorreto no Portal do Parceiro iFood." }
                }
            }

            AppText { text: "Informe o Código PDV correto"; font.weight: Font.DemiBold }

            AppTextField {
                id: codeField
                objectName: "codPdvField"
                width: parent.width
                placeholderText: "Cód. PDV"
                inputMethodHints: Qt.ImhDigitsOnly
                leftPadding: 56
                font.pixelSize: MyApp.fontSizeBody + 2
                description: "Cód. PDV"
                onTextEdited: {
                    controller.code = text
                    if (text !== controller.code)
                        text = controller.code
                }
                Keys.onReturnPressed: controller.submit()
                Keys.onEnterPressed: controller.submit()
                Column {
                    // The "COD. / PDV" mark before the field's text.
                    x: 14
                    anchors.verticalCenter: parent.verticalCenter
                    AppText { text: "COD."; size: 12; color: Theme.muted; font.weight: Font.Bold; Accessible.ignored: true }
                    AppText { text: "PDV"; size: 12; color: Theme.muted; font.weight: Font.Bold; Accessible.ignored: true }
                }
            }

            AppButton {
                objectName: "linkInfo"
                text: "Clique aqui para mais informações"
                fill: "transparent"
                textColor: "#1565C0"
                sidePadding: 0
                onClicked: infoDialog.open()
            }

            Row {
                objectName: "externalCodeButtons"
                anchors.right: controller.desktop ? parent.right : undefined
                width: controller.desktop ? Math.min(400, parent.width) : parent.width
                spacing: 12
                AppButton {
                    objectName: "externalCodeCancel"
                    width: (parent.width - parent.spacing) / 2
                    text: "CANCELAR"
                    glyph: "close"
                    fill: "#ECEEF0"
                    textColor: Theme.ink
                    onClicked: sheet.pop()
                }
                AppButton {
                    objectName: "externalCodeConfirm"
                    width: (parent.width - parent.spacing) / 2
                    text: "CONFIRMAR"
                    glyph: "check"
                    enabled: controller.submitEnabled
                    fill: enabled ? "#38604F" : "#A9B5B0"
                    onClicked: controller.submit()
                }
            }
        }
    }

    LinkInfoDialog { id: infoDialog }
}
